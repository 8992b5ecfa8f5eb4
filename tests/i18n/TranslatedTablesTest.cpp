/*
 * Checks every language's string table against the English one, line by line. Empty lines, a
 * trailing space and a closing ellipsis must match English, and the fixed parts in kShapes, which
 * the program reads or rewrites, must survive translation. Most lines must also differ from
 * English. A table built from too few or empty lines borrows those lines from a fallback table and
 * lists their indices. The language menu is also checked: each name, locale code and locale id
 * maps back to exactly one entry, and anything unknown answers English.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/Errors.h"
#include "i18n/Languages.h"
#include "i18n/StringTable.h"

namespace vm {
namespace {

bool EndsWith(const std::string& s, std::string_view end) {
    // The size check must come first: s.size() - end.size() is unsigned and would wrap for a short
    // s. An empty end always matches.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

size_t Occurrences(const std::string& s, std::string_view part) {
    size_t count = 0;
    // Each search resumes after the end of the previous match, so matches never overlap: "111"
    // holds "11" once.
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + part.size()))
        ++count;
    return count;
}

// Parts of lines that the program reads or builds on, so every language must keep them.
enum class Must { EndWith, StartWith, Contain, HoldOnce };
// One rule for one table line: Line is the index passed to StringTable::Line, How is the test, and
// Text is the part it looks for.
struct Shape {
    int Line;
    Must How;
    std::string_view Text;
};
constexpr Shape kShapes[] = {
    {82, Must::EndWith, "1"},               // list rows drop the last character and add "4" or "5"
    {87, Must::EndWith, "1"},               // ... and "2"
    {89, Must::HoldOnce, "1"},              // every "1" becomes "9"
    {95, Must::HoldOnce, "7"},              // every "7" becomes "10"
    {114, Must::EndWith, "(*.vmp)|*.vmp"},  // dialog filter: description|pattern
    {114, Must::HoldOnce, "|"},
    {183, Must::StartWith, "$1.50 - "},  // the donation amounts stay as they are
    {184, Must::StartWith, "$2.00 - "},
    {185, Must::StartWith, "$3.00 - "},
    {186, Must::StartWith, "$5.00 - "},
    {187, Must::StartWith, "$7.00 - "},
    {188, Must::StartWith, "$10 - "},
    {189, Must::StartWith, "$15 - "},
    {25, Must::Contain, "www.vellumaire.org"},
    {40, Must::Contain, "www.vellumaire.org"},
    {182, Must::Contain, "www.vellumaire.org"},
    {18, Must::Contain, "(ESC)"},         // the key's name
    {30, Must::EndWith, "\xE2\x80\x93"},  // an en dash
    {31, Must::Contain, "100"},
    {32, Must::EndWith, "+"},
};

bool Holds(const std::string& line, const Shape& shape) {
    // HoldOnce is stricter than Contain: a line with two "1"s contains "1" but fails HoldOnce.
    switch (shape.How) {
        case Must::EndWith:
            return EndsWith(line, shape.Text);
        case Must::StartWith:
            return line.starts_with(shape.Text);
        case Must::Contain:
            return Occurrences(line, shape.Text) > 0;
        case Must::HoldOnce:
            return Occurrences(line, shape.Text) == 1;
    }
    // Reached only for a How outside the four enumerators.
    return false;
}

TEST(TranslatedTables, EveryLanguageHasEveryLineInItsEnglishShape) {
    const StringTable& en = EnglishTable();
    for (const LanguageInfo& language : Languages()) {
        SCOPED_TRACE(language.Name);
        const StringTable& table = language.Table();
        EXPECT_EQ(table.Name(), language.Name);
        // Every line is the language's own; none is borrowed from English.
        EXPECT_EQ(table.FallbackLines(), std::vector<int>{});
        int sameAsEnglish = 0;
        for (int n = 0; n < kStringTableLines; ++n) {
            const std::string& line = table.Line(n);
            const std::string& english = en.Line(n);
            // Each translated line must be empty exactly where English is and end in a single
            // space exactly where English does. It must never end in two spaces. It must keep a
            // closing ellipsis in the same form as English, either the single character or three
            // dots.
            EXPECT_EQ(line.empty(), english.empty()) << n;
            EXPECT_EQ(EndsWith(line, " "), EndsWith(english, " ")) << n << " \"" << line << '"';
            EXPECT_FALSE(EndsWith(line, "  ")) << n;
            for (std::string_view ellipsis : {"\xE2\x80\xA6", "..."})
                EXPECT_TRUE(!EndsWith(english, ellipsis) || EndsWith(line, ellipsis)) << n;
            // The comparison adds 0 or 1.
            sameAsEnglish += line == english;
        }
        for (const Shape& shape : kShapes)
            EXPECT_TRUE(Holds(table.Line(shape.Line), shape))
                << shape.Line << " \"" << table.Line(shape.Line) << '"';
        // A table copied from English by mistake would pass everything above.
        if (language.Name != "English") {
            // The next test shows kStringTableLines is 237, so the bound is 23 and at most 22
            // lines may equal English. English is skipped because every one of its lines matches
            // itself.
            EXPECT_LT(sameAsEnglish, kStringTableLines / 10);
        }
    }
}

TEST(TranslatedTables, MissingAndEmptyLinesReadAsEnglish) {
    const StringTable& en = EnglishTable();
    const StringTable partial("Partial", {"Fichier", "", "Enregistrer le dessin sous\xE2\x80\xA6"},
                              en);
    EXPECT_EQ(partial.Count(), kStringTableLines);
    EXPECT_EQ(partial.Line(0), "Fichier");
    EXPECT_EQ(partial.Line(1), en.Line(1));  // empty
    EXPECT_EQ(partial.Line(2), "Enregistrer le dessin sous\xE2\x80\xA6");
    EXPECT_EQ(partial.Line(3), en.Line(3));  // missing
    EXPECT_EQ(partial.Line(236), en.Line(236));
    ASSERT_EQ(partial.FallbackLines().size(), kStringTableLines - 2u);
    EXPECT_EQ(partial.FallbackLines().front(), 1);
    EXPECT_EQ(partial.FallbackLines()[1], 3);
    // Reading stops at kStringTableLines whatever Count reports. The longer table below shows
    // this: it holds 238 lines, yet index 237 is refused.
    EXPECT_THROW(partial.Line(kStringTableLines), IndexError);

    // An extra line is kept but never read; nothing is borrowed from a full table.
    const StringTable longer("Longer", std::vector<std::string>(238, "x"), en);
    EXPECT_EQ(longer.Count(), 238);
    EXPECT_TRUE(longer.FallbackLines().empty());
    EXPECT_THROW(longer.Line(237), IndexError);
}

TEST(Languages, MenuOfTwentyThreeWithEnglishFirstAndArabicRightToLeft) {
    const std::vector<LanguageInfo>& languages = Languages();
    ASSERT_EQ(languages.size(), 23u);
    EXPECT_EQ(languages.front().Name, "English");
    std::vector<int> ids;
    for (const LanguageInfo& language : languages) {
        SCOPED_TRACE(language.Name);
        // FindLanguage must return a pointer to the very entry in the vector Languages() returns,
        // not to an equal copy.
        EXPECT_EQ(FindLanguage(language.Name), &language);
        EXPECT_EQ(language.RightToLeft, language.Name == "Arab");
        ASSERT_EQ(language.LocaleCodes.size(), 1u);
        EXPECT_EQ(LanguageForLocaleName(language.LocaleCodes[0]), language.Name);
        for (int id : language.LocaleIds) {
            // LanguageForLocaleId answers one language per id, so an id listed under two languages
            // would fail this check for one of them.
            EXPECT_EQ(LanguageForLocaleId(id), language.Name) << id;  // no id claimed twice
            ids.push_back(id);
        }
    }
    EXPECT_EQ(ids.size(), 74u);  // every identifier of the locale table
    EXPECT_EQ(FindLanguage("void"), nullptr);
    // Lookup matches the exact Name only, so another name for the language finds nothing. A
    // MenuCaption may differ from the Name, or equal it, as Serbian's does.
    EXPECT_EQ(FindLanguage("Korean"), nullptr);  // the LanguageName is "Hangul"
    EXPECT_EQ(FindLanguage("Hangul")->MenuCaption,
              "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4/"
              "\xEC\xA1\xB0\xEC\x84\xA0\xEB\xA7\x90");
    EXPECT_EQ(FindLanguage("Serbian")->MenuCaption, "Serbian");
    EXPECT_EQ(FindLanguage("Latvian")->MenuCaption, "Latvie\xC5\xA1u valoda");
}

TEST(Languages, LocalesChooseTheirLanguage) {
    struct IdCase {
        int Id;
        const char* Language;
    };
    // Ids of no listed language, including 0 and -1, answer English rather than failing.
    for (const IdCase& c : std::vector<IdCase>{{2058, "Spanish"},
                                               {8202, "Spanish"},
                                               {1036, "French"},
                                               {2055, "German"},
                                               {3098, "Serbian"},
                                               {1028, "Chinese"},
                                               {2052, "Chinese"},
                                               {2070, "Portuguese"},
                                               {9217, "Arab"},
                                               {1042, "Hangul"},
                                               {1033, "English"},
                                               {2057, "English"},
                                               {1081, "English"},  // Hindi: no table
                                               {0, "English"},
                                               {-1, "English"}})
        EXPECT_EQ(LanguageForLocaleId(c.Id), c.Language) << c.Id;
    struct NameCase {
        const char* Locale;
        const char* Language;
    };
    // A region, encoding or modifier after the code does not change the answer, as "de_AT.UTF-8"
    // and "sr_RS@latin" show. "C", "POSIX", the empty name and unknown codes answer English. So
    // does "french", even though it starts with the code "fr".
    for (const NameCase& c : std::vector<NameCase>{{"de_AT.UTF-8", "German"},
                                                   {"pt_BR", "Portuguese"},
                                                   {"sr_RS@latin", "Serbian"},
                                                   {"zh_TW.UTF-8", "Chinese"},
                                                   {"ko_KR.UTF-8", "Hangul"},
                                                   {"ar_EG", "Arab"},
                                                   {"fr", "French"},
                                                   {"en_GB", "English"},
                                                   {"C", "English"},
                                                   {"POSIX", "English"},
                                                   {"", "English"},
                                                   {"xx_YY", "English"},
                                                   {"french", "English"}})
        EXPECT_EQ(LanguageForLocaleName(c.Locale), c.Language) << c.Locale;
}

}  // namespace
}  // namespace vm
