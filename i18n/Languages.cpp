/*
 * Holds the fixed list of built-in languages and maps a language name, a Windows locale identifier
 * or a POSIX locale name to one of its entries. Languages() builds the list on its first call and
 * keeps it. Every lookup walks that list in menu order, so the first matching entry wins. The two
 * locale lookups fall back to "English" when nothing matches, while FindLanguage returns null.
 * Each entry keeps only the address of its table function, so building the list builds no table.
 */
#include "i18n/Languages.h"

#include "i18n/Tables.h"

namespace vm {

const std::vector<LanguageInfo>& Languages() {
    // Built on the first call and kept for the rest of the program. English lists no locale
    // identifiers, so LanguageForLocaleId returns it only as its fallback.
    static const std::vector<LanguageInfo> languages = {
        {"English", "English", &EnglishTable, {}, {"en"}, false},
        {"French", "Français", &FrenchTable, {1036, 2060, 3084, 4108, 5132}, {"fr"}, false},
        {"German", "Deutsch", &GermanTable, {1031, 3079, 5127, 4103, 2055}, {"de"}, false},
        {"Italian", "Italiano", &ItalianTable, {1040, 2064}, {"it"}, false},
        {"Russian", "Русский", &RussianTable, {1049, 2073}, {"ru"}, false},
        {"Polish", "Polski", &PolishTable, {1045}, {"pl"}, false},
        {"Czech", "Český", &CzechTable, {1029}, {"cs"}, false},
        {"Finnish", "Suomen", &FinnishTable, {1035}, {"fi"}, false},
        {"Dutch", "Nederlands", &DutchTable, {1043, 2067}, {"nl"}, false},
        {"Romanian", "Română", &RomanianTable, {1048, 2072}, {"ro"}, false},
        {"Arab",
         "العربية",
         &ArabicTable,
         {1025, 5121, 15361, 3073, 2049, 11265, 13313, 12289, 4097, 6145, 8193, 16385, 10241, 7169,
          14337, 9217},
         {"ar"},
         true},
        {"Spanish",
         "Español",
         &SpanishTable,
         {3082,  1034,  11274, 16394, 13322, 9226,  5130,  7178,  12298, 17418, 4106,
          18442, 22538, 2058,  19466, 6154,  15370, 10250, 20490, 21514, 14346, 8202},
         {"es"},
         false},
        {"Afrikaans", "Afrikaans", &AfrikaansTable, {1078}, {"af"}, false},
        {"Swedish", "Svenska", &SwedishTable, {1053, 2077}, {"sv"}, false},
        {"Greek", "Ελληνικά", &GreekTable, {1032}, {"el"}, false},
        {"Latvian", "Latviešu valoda", &LatvianTable, {1062}, {"lv"}, false},
        {"Turkish", "Türkçe", &TurkishTable, {1055}, {"tr"}, false},
        {"Hungarian", "Magyar", &HungarianTable, {1038}, {"hu"}, false},
        {"Chinese", "中文", &ChineseTable, {2052, 1028}, {"zh"}, false},
        {"Serbian", "Serbian", &SerbianTable, {2074, 3098}, {"sr"}, false},
        {"Portuguese", "Português", &PortugueseTable, {1046, 2070}, {"pt"}, false},
        {"Japanese", "日本語", &JapaneseTable, {1041}, {"ja"}, false},
        {"Hangul", "한국어/조선말", &KoreanTable, {1042}, {"ko"}, false},
    };
    return languages;
}

const LanguageInfo* FindLanguage(std::string_view name) {
    // The match is exact and case-sensitive. The pointer returned points into the kept list, so it
    // stays valid for the rest of the program.
    for (const LanguageInfo& language : Languages())
        if (language.Name == name) return &language;
    return nullptr;
}

std::string LanguageForLocaleId(int id) {
    for (const LanguageInfo& language : Languages())
        for (int known : language.LocaleIds)
            if (known == id) return language.Name;
    return "English";
}

std::string LanguageForLocaleName(std::string_view locale) {
    // The code is cut at the first '_', '.' or '@', so "de_AT.UTF-8" gives "de", which is German.
    // "C" contains none of these, so find_first_of gives npos and the whole name stays. No entry
    // lists "C", so the result is "English", as it is for an empty name.
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    for (const LanguageInfo& language : Languages())
        for (const std::string& known : language.LocaleCodes)
            if (known == code) return language.Name;
    return "English";
}

}  // namespace vm
