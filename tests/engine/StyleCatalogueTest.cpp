/*
 * Checks the style catalogue: the list of rows with their headings, the mapping between rows and
 * style codes, and the registry of run and preview methods. It also checks captions derived from a
 * string table and each slot's caption, visibility, range, tick and factory value. Further tests
 * cover which styles get extra controls and how the merge row rule moves a chosen row. An unknown
 * row or code either throws IndexError or yields null methods, and each test pins down which.
 */
#include "engine/StyleCatalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "core/Errors.h"

namespace vm {
namespace {

// There are six heading rows, and each returns style code 14; rows -1 and 35 lie outside the list
// and throw.
TEST(StyleCatalogue, HeadingRowsMapToStyleCode14) {
    const std::set<int> headings{0, 7, 10, 21, 29, 33};
    for (int row = 0; row < kRowCount; ++row) {
        EXPECT_EQ(IsHeadingRow(row), headings.count(row) == 1) << "row " << row;
        if (headings.count(row)) {
            EXPECT_EQ(StyleCodeForRow(row), 14) << "row " << row;
        }
    }
    EXPECT_THROW(StyleCodeForRow(-1), IndexError);
    EXPECT_THROW(StyleCodeForRow(35), IndexError);
}

// Heading rows are skipped, so code 14 is counted once, from row 34. The multiset catches a code
// given to two rows, and RowForStyleCode must invert StyleCodeForRow for every code.
TEST(StyleCatalogue, EveryStyleCodeHasExactlyOneStyleRow) {
    std::multiset<int> codes;
    for (int row = 0; row < kRowCount; ++row)
        if (!IsHeadingRow(row)) codes.insert(StyleCodeForRow(row));
    for (int code = 0; code < kStyleCount; ++code) {
        EXPECT_EQ(codes.count(code), 1u) << "code " << code;
        EXPECT_EQ(StyleCodeForRow(RowForStyleCode(code)), code);
    }
    // A few rows whose codes are out of order in the list.
    const std::pair<int, int> rowCode[] = {{4, 16},  {5, 23},  {6, 24},  {9, 21},  {16, 9},
                                           {17, 15}, {18, 20}, {19, 27}, {20, 28}, {28, 26},
                                           {31, 19}, {32, 13}, {34, 14}};
    for (auto [row, code] : rowCode) EXPECT_EQ(StyleCodeForRow(row), code) << "row " << row;
}

// The registry's rows are the codes in order, each with both methods or neither; codes
// outside 0..28 have none.
TEST(StyleCatalogue, RegistryRowsHoldTheirCodeAndBothMethodsOrNeither) {
    for (int code = 0; code < kStyleCount; ++code) {
        const StyleFacts& row = StyleFactsFor(code);
        EXPECT_EQ(row.Code, code);
        EXPECT_EQ(row.Run == nullptr, row.Preview == nullptr) << "code " << code;
        EXPECT_EQ(StyleMethodFor(code), row.Run);
        EXPECT_EQ(PreviewMethodFor(code), row.Preview);
    }
    // For a code just outside the range the method lookups return null while StyleFactsFor throws,
    // so callers must treat the two differently.
    for (int code : {-1, kStyleCount}) {
        EXPECT_EQ(StyleMethodFor(code), nullptr);
        EXPECT_EQ(PreviewMethodFor(code), nullptr);
        EXPECT_THROW(StyleFactsFor(code), IndexError);
    }
}

TEST(StyleCatalogue, EnglishCaptionsOfDerivedRows) {
    const StringTable& en = EnglishTable();
    EXPECT_EQ(RowCaption(0, en), "Pencil sketch effects");
    EXPECT_EQ(RowCaption(5, en), "Pencil sketch 4");
    EXPECT_EQ(RowCaption(6, en), "Pencil sketch 5");
    EXPECT_EQ(RowCaption(9, en), "Pen & Ink sketch 2");
    EXPECT_EQ(RowCaption(18, en), "Painting 8 (expressive brushstrokes)");
    EXPECT_EQ(RowCaption(19, en), "Painting 9 (watercolor)");
    EXPECT_EQ(RowCaption(20, en), "Painting 10 (brushstrokes)");
    EXPECT_EQ(RowCaption(27, en), "Emergence 2");
    EXPECT_EQ(RowCaption(28, en), "Linear halftoning");
    // Row 34's caption is its text padded with 53 spaces.
    EXPECT_EQ(RowCaption(34, en), "Frame, texture and text only" + std::string(53, ' '));
}

// A copy of the English table with a few lines replaced shows that derived captions are built from
// the table's own lines. Every "1" of "Aquarelle 1 (11)" becomes 9 for row 19, and every "7" of
// "Peinture 7 (77)" becomes 10 for row 20. The two-byte last character of "Plume é" becomes 2, and
// "Émergence" gains " 2".
TEST(StyleCatalogue, DerivedCaptionsFollowTheLanguage) {
    std::vector<std::string> lines(kStringTableLines);
    for (int i = 0; i < kStringTableLines; ++i) lines[i] = EnglishTable().Line(i);
    lines[82] = "Crayon 1";
    lines[87] = "Plume \xC3\xA9";  // ends in a two-byte character
    lines[89] = "Aquarelle 1 (11)";
    lines[95] = "Peinture 7 (77)";
    lines[206] = "\xC3\x89mergence";
    const StringTable table("Test", lines);
    EXPECT_EQ(RowCaption(5, table), "Crayon 4");
    EXPECT_EQ(RowCaption(9, table), "Plume 2");
    EXPECT_EQ(RowCaption(19, table), "Aquarelle 9 (99)");
    EXPECT_EQ(RowCaption(20, table), "Peinture 10 (1010)");
    EXPECT_EQ(RowCaption(27, table), "\xC3\x89mergence 2");
}

TEST(StyleCatalogue, SliderCaptionsIncludingHiddenSlots) {
    const SliderCaptionTable captions = BuildSliderCaptions(EnglishTable());
    // Hidden slots have an empty caption, except code 13's last two, which hold eight spaces; code
    // 3's slot 2 has a caption yet is hidden.
    for (int code : {1, 3, 5, 6, 7, 18}) EXPECT_EQ(captions[code][4], "") << "code " << code;
    for (int slot = 0; slot < kSlotCount; ++slot) EXPECT_EQ(captions[14][slot], "");
    for (int code : {21, 26}) {
        EXPECT_EQ(captions[code][3], "");
        EXPECT_EQ(captions[code][4], "");
    }
    EXPECT_EQ(captions[13][3], "        ");
    EXPECT_EQ(captions[13][4], "        ");
    EXPECT_EQ(captions[3][2], "Color intensity");
    EXPECT_FALSE(StyleFactsFor(3).Slots[2].Visible);
    EXPECT_EQ(captions[0][0], "Edge threshold");
    EXPECT_EQ(captions[4][0], "Color blending ");
    EXPECT_EQ(captions[13][1], "Multiplication");
    EXPECT_EQ(captions[26][1], "Angle");
    EXPECT_EQ(captions[28][4], "Saturation");
    EXPECT_EQ(captions[20][4], "Level of details");
}

TEST(StyleCatalogue, VisibilityFollowsTheCaptionColumns) {
    for (int slot = 0; slot < kSlotCount; ++slot)
        EXPECT_FALSE(StyleFactsFor(14).Slots[slot].Visible);
    const std::pair<int, int> hidden[] = {{1, 4},  {3, 2},  {3, 4},  {5, 4},  {6, 4},
                                          {7, 4},  {13, 3}, {13, 4}, {18, 4}, {21, 3},
                                          {21, 4}, {26, 3}, {26, 4}};
    int hiddenCount = 0;
    for (int code = 0; code < kStyleCount; ++code)
        for (int slot = 0; slot < kSlotCount; ++slot)
            hiddenCount += StyleFactsFor(code).Slots[slot].Visible ? 0 : 1;
    for (auto [code, slot] : hidden) EXPECT_FALSE(StyleFactsFor(code).Slots[slot].Visible);
    // The 13 listed slots plus all five of code 14 make 18, so no other slot of any code is
    // hidden.
    EXPECT_EQ(hiddenCount, 13 + 5);
}

TEST(StyleCatalogue, RangesAndTicks) {
    struct Case {
        int code, slot, minimum, maximum, tick;
    } cases[] = {
        {6, 1, 1, 10, 1},   {6, 0, 0, 255, 5}, {7, 0, 0, 10, 1},  {26, 1, 0, 360, 7},
        {26, 0, 0, 255, 5}, {0, 2, 0, 100, 5}, {0, 3, 0, 255, 5}, {15, 2, 0, 100, 5},
    };
    for (const Case& c : cases) {
        const SlotFacts& slot = StyleFactsFor(c.code).Slots[c.slot];
        EXPECT_EQ(slot.Minimum, c.minimum) << c.code << "/" << c.slot;
        EXPECT_EQ(slot.Maximum, c.maximum) << c.code << "/" << c.slot;
        EXPECT_EQ(slot.Tick, c.tick) << c.code << "/" << c.slot;
    }
    // ClampToSlot pins a value into the slot's range: 300 becomes 255, 0 becomes 1 where the
    // minimum is 1, 400 becomes 360 and -5 becomes 0.
    EXPECT_EQ(ClampToSlot(0, 0, 300), 255);
    EXPECT_EQ(ClampToSlot(6, 1, 0), 1);
    EXPECT_EQ(ClampToSlot(26, 1, 400), 360);
    EXPECT_EQ(ClampToSlot(0, 2, -5), 0);
}

TEST(StyleCatalogue, FactoryValuesLieInTheirRanges) {
    for (int code = 0; code < kStyleCount; ++code)
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const SlotFacts& facts = StyleFactsFor(code).Slots[slot];
            EXPECT_GE(facts.Factory, facts.Minimum) << code << "/" << slot;
            EXPECT_LE(facts.Factory, facts.Maximum) << code << "/" << slot;
        }
    EXPECT_EQ(FactoryParameters(13), (ParameterSet{127, 0, 50, 0, 0}));
    // Code 14's factory values are nonzero even though every one of its slots is hidden.
    EXPECT_EQ(FactoryParameters(14), (ParameterSet{200, 10, 60, 160, 70}));
    EXPECT_EQ(FactoryParameters(6), (ParameterSet{35, 5, 30, 140, 0}));
    EXPECT_EQ(FactoryParameters(28), (ParameterSet{50, 50, 50, 130, 130}));
    EXPECT_THROW(FactoryParameters(29), IndexError);
}

TEST(StyleCatalogue, ExtraControls) {
    for (int code = 0; code < kStyleCount; ++code) {
        const StyleFacts& facts = StyleFactsFor(code);
        EXPECT_EQ(facts.CustomBrushButtons, code == 15 || code == 20) << code;
        EXPECT_EQ(facts.DoubleSizeOption, code == 15) << code;
        // Shortcuts reach slot 2 for code 15 and slot 1 for codes 22 and 25; -1 means none for
        // every other code.
        const int maxSlot = code == 15 ? 2 : (code == 22 || code == 25) ? 1 : -1;
        EXPECT_EQ(facts.MaxShortcutSlot, maxSlot) << code;
    }
}

TEST(StyleCatalogue, MergeRowRule) {
    // MergeRowAvailable is true for (10, 20, 10, 20) and false when the second pair is swapped.
    EXPECT_TRUE(MergeRowAvailable(10, 20, 10, 20));
    EXPECT_FALSE(MergeRowAvailable(10, 20, 20, 10));
    EXPECT_EQ(ApplyMergeRowRule(32, true), 32);
    // When the rule is not met, row 32 moves to 34 on a plain choice and to 31 on the up key. Row
    // 31 and heading row 33 stay where they are.
    EXPECT_EQ(ApplyMergeRowRule(32, false), 34);
    EXPECT_EQ(ApplyMergeRowRule(32, false, RowChoice::UpKey), 31);
    EXPECT_EQ(ApplyMergeRowRule(31, false, RowChoice::UpKey), 31);
    EXPECT_EQ(ApplyMergeRowRule(33, false), 33);
}

}  // namespace
}  // namespace vm
