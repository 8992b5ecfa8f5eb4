/*
 * Checks the English string table by line number. It covers the table's name and count, a few
 * fixed lines, and that no line is empty. Reading before index 0 or past index 236 throws
 * IndexError. A second test builds tables by hand to show the length rule.
 */
#include <gtest/gtest.h>

#include "core/Errors.h"
#include "i18n/StringTable.h"

namespace vm {
namespace {

TEST(EnglishTable, LinesByNumber) {
    const StringTable& en = EnglishTable();
    EXPECT_EQ(en.Name(), "English");
    EXPECT_EQ(en.Count(), kStringTableLines);
    EXPECT_EQ(en.Line(0), "File");
    EXPECT_EQ(en.Line(2), "Save the drawing as\xE2\x80\xA6");  // an ellipsis character
    EXPECT_EQ(en.Line(49), "Color blending ");                 // trailing space kept
    EXPECT_EQ(en.Line(106), "Frame, texture and text only");
    EXPECT_EQ(en.Line(114), "Vellumaire parameter files (*.vmp)|*.vmp");
    EXPECT_EQ(en.Line(166), "A file with this name already exists. Do you wish to overwrite it?");
    EXPECT_EQ(en.Line(236), "Invert colors");
    for (int n = 0; n < kStringTableLines; ++n) EXPECT_FALSE(en.Line(n).empty()) << n;
    EXPECT_THROW(en.Line(237), IndexError);
    EXPECT_THROW(en.Line(-1), IndexError);
}

// 236 lines are too few, so construction throws. 238 are kept and counted, yet Line still refuses
// index 237, so lookups are bounded by the standard range rather than by Count.
TEST(StringTable, ShortTablesAreRefusedAndExtraLinesIgnored) {
    EXPECT_THROW(StringTable("Short", std::vector<std::string>(236, "x")), IndexError);
    const StringTable polish("Polish", std::vector<std::string>(238, "x"));
    EXPECT_EQ(polish.Count(), 238);
    EXPECT_THROW(polish.Line(237), IndexError);
}

}  // namespace
}  // namespace vm
