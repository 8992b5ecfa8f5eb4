/*
 * Checks DrawingParameters: the selected row, the style code it maps to, the per-style slot values
 * and the finishing options. Heading rows keep the previous style code, and values stored out of
 * range are clamped when a row is selected. CurrentParameters is indexed by style code, then slot,
 * so each style keeps its own values across row changes. Some styles tie slots together, and
 * texture choices switch texture finishing on.
 */
#include "engine/DrawingParameters.h"

#include <gtest/gtest.h>

#include "core/Errors.h"

namespace vm {
namespace {

TEST(DrawingParameters, StartsAtRowOneWithFactoryValues) {
    DrawingParameters p;
    EXPECT_EQ(p.SelectedRow(), 1);
    EXPECT_EQ(p.StyleCode(), 0);
    EXPECT_EQ(p.CurrentParameters(), p.DefaultParameters());
    // Row 1 is style code 0, and these are its five factory slot values.
    EXPECT_EQ(p.Slots(), (ParameterSet{25, 100, 80, 160, 25}));
    EXPECT_EQ(p.StyleBoxText(), "Pencil sketch 1");
}

TEST(DrawingParameters, SelectingRow34KeepsTheFactoryValuesOf14) {
    DrawingParameters p;
    p.SelectRow(34);
    EXPECT_EQ(p.StyleCode(), 14);
    EXPECT_EQ(p.Slots(), (ParameterSet{200, 10, 60, 160, 70}));
    p.SelectRow(7);  // a heading, chosen by a file or the keyboard
    EXPECT_EQ(p.StyleCode(), 14);
    // Row 35 is rejected with IndexError, and the selection stays on row 7.
    EXPECT_THROW(p.SelectRow(35), IndexError);
    EXPECT_EQ(p.SelectedRow(), 7);
}

TEST(DrawingParameters, StoredValueOutsideItsRangeIsClampedWhenShown) {
    DrawingParameters p;
    // Writes the stored table directly, bypassing the range checks of SetSlot.
    p.CurrentParameters()[0][0] = 300;  // as read from a parameter file
    p.CurrentParameters()[0][2] = -4;
    // Clamping happens when the row is selected: 300 becomes 255 and -4 becomes 0.
    p.SelectRow(1);
    EXPECT_EQ(p.CurrentParameters()[0][0], 255);
    EXPECT_EQ(p.CurrentParameters()[0][2], 0);
}

TEST(DrawingParameters, EachStyleKeepsItsOwnSlotValues) {
    DrawingParameters p;
    p.SelectRow(11);  // StyleCode 4
    p.SetSlot(1, 200);
    p.SelectRow(13);  // StyleCode 6: slot 1 is 1..10
    EXPECT_EQ(p.StyleCode(), 6);
    // Style 6 shows its own slot 1 value, while style 4's 200 stays stored under index 4.
    EXPECT_EQ(p.Slot(1), 5);
    EXPECT_EQ(p.CurrentParameters()[4][1], 200);
}

TEST(DrawingParameters, MinimumSizeNeverAboveMaximumForSquaresAndCircles) {
    for (int row : {22, 23}) {  // StyleCode 10 and 11
        DrawingParameters p;
        p.SelectRow(row);
        // Lowering the maximum below the minimum of 15 drags the minimum down to 10.
        p.SetSlot(4, 10);  // slot 4 below slot 3 (15): slot 3 follows
        EXPECT_EQ(p.Slot(3), 10);
        p.SetSlot(3, 50);  // slot 3 above slot 4: pulled back to it
        EXPECT_EQ(p.Slot(3), 10);
        p.SetSlot(4, 90);
        EXPECT_EQ(p.Slot(3), 10);
        EXPECT_EQ(p.Slot(4), 90);
    }
    DrawingParameters p;
    // Row 30 is style code 12, whose slot 3 keeps 128 when slot 4 drops.
    p.SelectRow(30);  // StyleCode 12 has no such rule
    p.SetSlot(4, 10);
    EXPECT_EQ(p.Slot(3), 128);
}

TEST(DrawingParameters, StrokeSizeRuleOf15) {
    DrawingParameters p;
    p.SelectRow(17);  // StyleCode 15
    p.SetSlot(0, 200);
    p.SetSlot(1, 50);
    // The rule reports true when it changes something: slot 0 (200) is above slot 1 (50), so slot
    // 0 becomes 50. The second call finds nothing to change and returns false.
    EXPECT_TRUE(p.ApplyStrokeSizeRule());
    EXPECT_EQ(p.Slot(0), 50);
    EXPECT_FALSE(p.ApplyStrokeSizeRule());
    p.SelectRow(11);
    p.SetSlot(0, 200);
    p.SetSlot(1, 50);
    // Row 11 is style code 4, for which the rule changes nothing.
    EXPECT_FALSE(p.ApplyStrokeSizeRule());
    EXPECT_EQ(p.Slot(0), 200);
}

TEST(DrawingParameters, ResetOneSlotAndAll) {
    DrawingParameters p;
    p.SelectRow(17);  // StyleCode 15
    for (int slot = 0; slot < kSlotCount; ++slot) p.SetSlot(slot, 99);
    // Only slot 2 returns to style 15's factory 50; the others keep 99.
    p.ResetSlot(2);
    EXPECT_EQ(p.Slots(), (ParameterSet{99, 99, 50, 99, 99}));
    p.SelectRow(1);
    p.SetSlot(0, 1);
    // Restores every style's factory values and keeps the selected row.
    p.ResetAll();
    EXPECT_EQ(p.CurrentParameters(), p.DefaultParameters());
    EXPECT_EQ(p.SelectedRow(), 1);
}

TEST(DrawingParameters, StyleCodeWithoutStyleStoresNothing) {
    DrawingParameters p;
    // Code 29 has no row. The selection stays on row 1, SetSlot stores nothing and Slots throws.
    p.SelectStyleCode(29);
    EXPECT_EQ(p.StyleCode(), 29);
    EXPECT_EQ(p.SelectedRow(), 1);
    p.SetSlot(0, 7);
    EXPECT_EQ(p.CurrentParameters(), p.DefaultParameters());
    EXPECT_THROW(p.Slots(), IndexError);
    p.SelectStyleCode(26);
    // Selecting a code that has a row moves the selection to it: code 26 is row 28.
    EXPECT_EQ(p.SelectedRow(), 28);
}

TEST(DrawingParameters, TextureChoices) {
    DrawingParameters p;
    EXPECT_EQ(p.Finishing().EffectiveTextureIndex(), 0);
    EXPECT_FALSE(p.Finishing().Texture);
    // Choosing a texture also switches texture finishing on.
    p.ChooseTexture(7);
    EXPECT_TRUE(p.Finishing().Texture);
    EXPECT_EQ(p.Finishing().TextureIndex, 7);
    p.Finishing().Texture = false;
    // Choosing a strength switches texture back on. In the options, strength 2 gives 256, and a
    // stored -1 gives 64.
    p.ChooseTextureStrength(2);
    EXPECT_TRUE(p.Finishing().Texture);
    EXPECT_EQ(MakeFinishingOptions(p.Finishing(), nullptr).TextureStrength, 256);
    p.Finishing().TextureStrength = -1;
    EXPECT_EQ(MakeFinishingOptions(p.Finishing(), nullptr).TextureStrength, 64);
}

TEST(DrawingParameters, TextureTileSevenIsColumnTwoRowOne) {
    Bitmap24 sheet(1280, 512);
    // Red holds the tile column, green the tile row and blue the x position inside the tile, so a
    // cut tile shows where it came from.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1280; ++x)
            sheet.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(x / 256), static_cast<uint8_t>(y / 256),
                               static_cast<uint8_t>(x % 256)});
    const Bitmap24 tile = CutTextureTile(sheet, 7);
    ASSERT_EQ(tile.Width(), 256);
    ASSERT_EQ(tile.Height(), 256);
    // Tile 7 is column 2, row 1. Blue running from 0 to 255 shows that the whole tile width was
    // taken.
    EXPECT_EQ(tile.Pixel(0, 0), (Rgb{2, 1, 0}));
    EXPECT_EQ(tile.Pixel(255, 255), (Rgb{2, 1, 255}));
}

}  // namespace
}  // namespace vm
