// The page arithmetic of the print preview and of printing, on pages of a 600 dpi
// printer (A4 printable area 4961 x 7016 dots) and a 96 dpi screen, so ax = ay = 6.
#include "engine/PrintLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace vm {
namespace {

PrintPage A4(bool landscape, int dpi = 600) {
    PrintPage page;
    page.Width = landscape ? 7016 : 4961;
    page.Height = landscape ? 4961 : 7016;
    page.PrinterDpiX = page.PrinterDpiY = dpi;
    return page;
}

PrintSettings Settings(bool landscape, int scale, int x = 0, int y = 0) {
    PrintSettings settings;
    settings.Landscape = landscape;
    settings.Scale = scale;
    settings.OffsetX = x;
    settings.OffsetY = y;
    return settings;
}

TEST(PrintLayout, ResolutionFactors) {
    struct Case {
        int printerDpi, screenDpi, factor;
    };
    // A printer coarser than the screen, and a screen without a resolution, give 1.
    const Case cases[] = {{600, 96, 6}, {300, 96, 3}, {1200, 96, 12}, {72, 96, 1}, {600, 0, 600}};
    for (const Case& c : cases) {
        PrintPage page;
        page.PrinterDpiX = page.PrinterDpiY = c.printerDpi;
        page.ScreenDpiX = page.ScreenDpiY = c.screenDpi;
        EXPECT_EQ(ResolutionFactorX(page), c.factor) << c.printerDpi << " / " << c.screenDpi;
        EXPECT_EQ(ResolutionFactorY(page), c.factor);
    }
}

TEST(PrintLayout, FullPageScale) {
    struct Case {
        bool landscape;
        int width, height, scale;
    };
    const Case cases[] = {
        // 7016 x 100 div (6 x 3000) - 5: the width decides for a picture wider than high.
        {true, 3000, 2000, 33},
        // Higher than wide: the height decides (7016 x 100 div (6 x 3000) - 5).
        {false, 2000, 3000, 33},
        // Square: the width (4961 x 100 div 6000 - 5).
        {false, 1000, 1000, 77},
        // Kept within the scale control's range.
        {false, 10, 10, 1000},
        {false, 30000, 100, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FullPageScale(A4(c.landscape), c.width, c.height), c.scale)
            << c.width << " x " << c.height;
}

TEST(PrintLayout, PreviewPageSize) {
    EXPECT_EQ(PreviewPageSize(A4(false), false), (PageSize{130, 183}));  // r = 141
    EXPECT_EQ(PreviewPageSize(A4(true), true), (PageSize{185, 130}));    // r = 70
    EXPECT_EQ(PreviewPageSize(PrintPage{}, false), PageSize{});
    // A page a hundred times wider than high would divide by r = 0.
    PrintPage strip = A4(true);
    strip.Height = 50;
    EXPECT_EQ(PreviewPageSize(strip, true), (PageSize{13000, 130}));
}

TEST(PrintLayout, PictureOnThePreviewAndOnThePage) {
    struct Case {
        const char* what;
        PrintSettings settings;
        PageRect preview, printed;
    };
    // A 1000 x 500 picture on the portrait page: kx = 496, ky = 1403; printed at
    // 6 x 1000 x 94 % = 5640 by 2820 dots.
    const Case cases[] = {
        {"centred at 100 %", Settings(false, 100), {-13, 52, 156, 78}, {-339, 2098, 5640, 2820}},
        // +10 preview pixels right is 4961 x 100 x 10 div 130 div 100 = 381 dots; -10 up is
        // -38338 div 100 = -383 (division truncates toward zero).
        {"moved right and up",
         Settings(false, 100, 10, -10),
         {-3, 42, 156, 78},
         {42, 1715, 5640, 2820}},
        {"scale 5, centred", Settings(false, 5), {61, 90, 7, 3}, {2339, 3437, 282, 141}},
        // Landscape: page picture 185 x 130, kx = 701, ky = 992.
        {"landscape at 50 %", Settings(true, 50), {53, 45, 78, 39}, {2098, 1775, 2820, 1410}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PrintPage page = A4(c.settings.Landscape);
        EXPECT_EQ(PreviewPictureRect(page, c.settings, 1000, 500), c.preview);
        EXPECT_EQ(PrintedPictureRect(page, c.settings, 1000, 500), c.printed);
    }
}

TEST(PrintLayout, EmptyPageAndPictureGiveNoArea) {
    EXPECT_EQ(PreviewPictureRect(PrintPage{}, Settings(false, 100), 100, 100), PageRect{});
    EXPECT_EQ(PrintedPictureRect(PrintPage{}, Settings(false, 100), 100, 100), PageRect{});
    // A picture without pixels is not divided by.
    EXPECT_EQ(PreviewPictureRect(A4(false), Settings(false, 100), 0, 0), (PageRect{65, 91, 0, 0}));
    EXPECT_EQ(PrintedPictureRect(A4(false), Settings(false, 100), 0, 0),
              (PageRect{2480, 3508, 0, 0}));
}

TEST(PrintLayout, PlacementFixesScaleAndOffsets) {
    struct Case {
        PrintPlacement placement;
        int scale, x, y;
    };
    const Case cases[] = {{PrintPlacement::FullPage, 33, 0, 0},
                          {PrintPlacement::Centre, 250, 0, 0},
                          {PrintPlacement::UserDefined, 250, 12, -7}};
    for (const Case& c : cases) {
        PrintSettings settings = Settings(true, 250, 12, -7);
        settings.Placement = c.placement;
        ApplyPlacement(settings, A4(true), 3000, 2000);
        EXPECT_EQ(settings.Scale, c.scale);
        EXPECT_EQ(settings.OffsetX, c.x);
        EXPECT_EQ(settings.OffsetY, c.y);
    }
}

TEST(PrintLayout, ScaleText) {
    struct Case {
        const char* text;
        bool number;
        int scale;
    };
    const Case cases[] = {
        {"250%", true, 250},  {"250", true, 250},
        {" 40 % ", true, 40}, {"+50", true, 50},
        {"3", true, 5},       {"5000%", true, 1000},
        {"-7", true, 5},      {"99999999999", true, 1000},
        {"abc", false, 77},   {"", false, 77},
        {"%", false, 77},     {"12a", false, 77},
        {"1 2", false, 77},
    };
    for (const Case& c : cases) {
        int scale = 77;
        EXPECT_EQ(ParseScaleText(c.text, scale), c.number) << '"' << c.text << '"';
        EXPECT_EQ(scale, c.scale) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace vm
