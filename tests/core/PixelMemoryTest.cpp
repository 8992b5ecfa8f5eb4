// The pixel memory of Bitmap24: large pictures on 2 MB aligned memory behave like any
// other (white when new, independent copies, resizing keeps the top-left), and a
// picture with no columns can be resized.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/Bitmap24.h"

namespace vm {
namespace {

TEST(PixelMemory, LargePicturesAreAlignedWhiteAndIndependent) {
    Bitmap24 large(2000, 1000);  // 6 MB: the huge-page path
    EXPECT_EQ(reinterpret_cast<uintptr_t>(large.Data()) % (uintptr_t{2} << 20), 0u);
    EXPECT_EQ(large.Pixel(1999, 999), kWhite);
    large.SetPixel(5, 7, Rgb{1, 2, 3});
    Bitmap24 copy = large;
    copy.SetPixel(5, 7, kBlack);
    EXPECT_EQ(large.Pixel(5, 7), (Rgb{1, 2, 3}));
    large.SetSize(10, 10);  // back to the ordinary heap
    EXPECT_EQ(large.Pixel(5, 7), (Rgb{1, 2, 3}));
    EXPECT_EQ(large.Pixel(9, 9), kWhite);
    copy.SetSize(3000, 1200);
    EXPECT_EQ(copy.Pixel(5, 7), kBlack);
    EXPECT_EQ(copy.Pixel(2999, 1199), kWhite);
}

TEST(PixelMemory, ResizingAPictureWithoutColumns) {
    Bitmap24 empty(0, 5);
    empty.SetSize(3, 2);
    EXPECT_EQ(empty, Bitmap24(3, 2));
}

}  // namespace
}  // namespace vm
