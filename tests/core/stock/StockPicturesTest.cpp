#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/PaperTexture.h"
#include "core/StockPictures.h"

namespace vm {
namespace {

const StockPictures& Store() {
    return StockPictures::Shared();
}

double MeanRed(const Bitmap24& image, int left, int top, int width, int height) {
    int64_t sum = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) sum += image.Pixel(x, y).r;
    return static_cast<double>(sum) / (static_cast<double>(width) * height);
}

// The light test of the frame routines: colour number red + 256 green + 65536 blue
// of at least 13,824,000.
bool Light(Rgb c) {
    return c.r + 256 * c.g + 65536 * c.b >= 13824000;
}

// The PNG colour type from the IHDR chunk: 0 grey, 2 RGB.
int PngColourType(std::span<const uint8_t> png) {
    return png.size() > 25 ? png[25] : -1;
}

TEST(StockPictures, EveryPictureHasItsSizeAndKind) {
    for (const StockPictureInfo& info : kStockPictureTable) {
        SCOPED_TRACE(info.file);
        const Bitmap24& image = Store().Get(info.id);
        EXPECT_EQ(image.Width(), info.width);
        EXPECT_EQ(image.Height(), info.height);
        EXPECT_EQ(PngColourType(StockPictures::EncodedPng(info.id)),
                  info.kind == StockKind::Grey ? 0 : 2);
        if (info.kind == StockKind::Grey) {
            for (int y = 0; y < image.Height(); ++y)
                for (int x = 0; x < image.Width(); ++x) {
                    const Rgb p = image.Pixel(x, y);
                    ASSERT_TRUE(p.r == p.g && p.g == p.b) << x << ", " << y;
                }
        }
        const std::vector<uint8_t>& alpha = Store().Alpha(info.id);
        if (info.alpha) {
            EXPECT_EQ(alpha.size(), static_cast<size_t>(info.width) * info.height);
            EXPECT_EQ(PngColourType(StockPictures::EncodedAlphaPng(info.id)), 0);
        } else {
            EXPECT_TRUE(alpha.empty());
            EXPECT_TRUE(StockPictures::EncodedAlphaPng(info.id).empty());
        }
    }
}

TEST(StockPictures, DecodesOnceAndHandsOutTheSameImage) {
    const Bitmap24& a = Store().Get(StockPicture::PencilGrain);
    const Bitmap24& b = StockPictures::Shared().Get(StockPicture::PencilGrain);
    EXPECT_EQ(&a, &b);
    StockPictures own;  // a second store decodes the same bytes to the same picture
    EXPECT_EQ(own.Get(StockPicture::PencilGrain), a);
}

TEST(StockPictures, PaperTextureTilesAreCutFromTheSheet) {
    const Bitmap24& sheet = Store().Get(StockPicture::Form4ImageList1);
    const Bitmap24 tile = Store().PaperTexture(7);  // column 2, row 1
    ASSERT_EQ(tile.Width(), 256);
    ASSERT_EQ(tile.Height(), 256);
    for (int y = 0; y < 256; y += 17)
        for (int x = 0; x < 256; x += 13)
            EXPECT_EQ(tile.Pixel(x, y), sheet.Pixel(512 + x, 256 + y));
    EXPECT_THROW(Store().PaperTexture(10), IndexError);
    EXPECT_THROW(Store().PaperTexture(-1), IndexError);
    EXPECT_THROW(CutTile(sheet, 1100, 0, 256, 256), IndexError);
}

TEST(StockPictures, PaperTexturesAreMidToLightAndTile) {
    for (int t = 0; t < kPaperTextureCount; ++t) {
        SCOPED_TRACE(t);
        const Bitmap24 tile = Store().PaperTexture(t);
        // The texture rules add s and take away about s x value / 128: a mean a little
        // above 128 keeps a picture's brightness and lets white paper show the grain.
        const double mean = MeanRed(tile, 0, 0, 256, 256);
        EXPECT_GT(mean, 135);
        EXPECT_LT(mean, 175);
        // The finishing rule repeats columns 0..254 and rows 0..254: the step across the
        // seam is like the steps inside, and column and row 255 repeat column and row 0.
        double inside = 0, seam = 0;
        for (int y = 0; y < 255; ++y) {
            inside += std::abs(tile.Pixel(127, y).r - tile.Pixel(128, y).r);
            seam += std::abs(tile.Pixel(254, y).r - tile.Pixel(0, y).r);
            EXPECT_EQ(tile.Pixel(255, y), tile.Pixel(0, y));
            EXPECT_EQ(tile.Pixel(y, 255), tile.Pixel(y, 0));
        }
        EXPECT_LT(seam, 2 * inside + 255);
    }
}

// Tiles are repeated side by side by the styles: no visible seam across their edges.
void ExpectSeamless(const Bitmap24& sheet, int left, int top, int w, int h) {
    auto columnStep = [&](int a, int b) {
        double s = 0;
        for (int y = 0; y < h; ++y)
            s += std::abs(sheet.Pixel(left + a, top + y).r - sheet.Pixel(left + b, top + y).r);
        return s / h;
    };
    auto rowStep = [&](int a, int b) {
        double s = 0;
        for (int x = 0; x < w; ++x)
            s += std::abs(sheet.Pixel(left + x, top + a).r - sheet.Pixel(left + x, top + b).r);
        return s / w;
    };
    // The step across the seam is one that also occurs inside the tile.
    auto high = [](std::vector<double> steps) {
        std::sort(steps.begin(), steps.end());
        return steps[steps.size() * 95 / 100];
    };
    std::vector<double> columns, rows;
    for (int x = 0; x + 1 < w; ++x) columns.push_back(columnStep(x, x + 1));
    for (int y = 0; y + 1 < h; ++y) rows.push_back(rowStep(y, y + 1));
    EXPECT_LE(columnStep(w - 1, 0), high(columns) + 3);
    EXPECT_LE(rowStep(h - 1, 0), high(rows) + 3);
}

TEST(StockPictures, HatchingTilesRunFromDarkToLight) {
    const Bitmap24& atlas = Store().Get(StockPicture::PenInkAtlas);
    double previous = -1;
    for (int k = 0; k < kHatchTileCount; ++k) {
        SCOPED_TRACE(k);
        const int left = (k % 3) * kHatchTileWidth, top = (k / 3) * kHatchTileHeight;
        const double mean = MeanRed(atlas, left, top, kHatchTileWidth, kHatchTileHeight);
        EXPECT_GT(mean, previous + 10);
        previous = mean;
        ExpectSeamless(atlas, left, top, kHatchTileWidth, kHatchTileHeight);
    }
    EXPECT_LT(MeanRed(atlas, 0, 0, 100, 200), 64);       // dense cross-hatching
    EXPECT_GT(MeanRed(atlas, 200, 400, 100, 200), 215);  // a few faint strokes
}

TEST(StockPictures, PencilShadingTilesRunFromDarkToLight) {
    const Bitmap24& atlas = Store().Get(StockPicture::RepositoryPencilImageList);
    double previous = -1;
    for (int k = 0; k < kShadingTileCount; ++k) {
        SCOPED_TRACE(k);
        const int left = (k % 5) * kShadingTileWidth, top = (k / 5) * kShadingTileHeight;
        const double mean = MeanRed(atlas, left, top, kShadingTileWidth, kShadingTileHeight);
        EXPECT_GT(mean, previous + 10);
        previous = mean;
        ExpectSeamless(atlas, left, top, kShadingTileWidth, kShadingTileHeight);
    }
    EXPECT_LT(MeanRed(atlas, 0, 0, 256, 205), 80);
    EXPECT_GT(MeanRed(atlas, 1024, 205, 256, 205), 230);  // almost white paper
}

TEST(StockPictures, PencilGrainIsARampFromNearBlackToWhite) {
    const Bitmap24& grain = Store().Get(StockPicture::PencilGrain);
    // Column 2 v of the rows the filter reads (1..164) holds a tone around v.
    for (int v = 0; v < 256; v += 15) {
        SCOPED_TRACE(v);
        EXPECT_NEAR(MeanRed(grain, 2 * v, 1, 1, 164), v, 22);
    }
    EXPECT_LT(MeanRed(grain, 0, 0, 16, 166), 20);
    EXPECT_GT(MeanRed(grain, 496, 0, 16, 166), 235);
    // The hatching shows: mid-tone columns are far from flat.
    int dark = 0, light = 0;
    for (int y = 1; y < 165; ++y) {
        dark += grain.Pixel(256, y).r < 100;
        light += grain.Pixel(256, y).r > 156;
    }
    EXPECT_GT(dark, 10);
    EXPECT_GT(light, 10);
}

// The frame routines' search for the opening, literally.
struct Opening {
    int a = 0, c = 0, d = 0, f = 0;
};
Opening FindOpening(const Bitmap24& frame) {
    const int W = frame.Width(), H = frame.Height(), y0 = H / 2, x0 = W / 2;
    Opening o;
    for (int x = W / 4; Light(frame.Pixel(x, y0)) && x > 0; --x) o.a = x;
    for (int x = W - W / 4; Light(frame.Pixel(x, y0)) && x < W - 1; ++x) o.c = W - x - 3;
    for (int y = H / 4; Light(frame.Pixel(x0, y)) && y > 0; --y) o.d = y;
    for (int y = H - H / 4; Light(frame.Pixel(x0, y)) && y < H - 1; ++y) o.f = H - y - 3;
    return o;
}

TEST(StockPictures, FramesAreLandscapeWithALightOpening) {
    for (const StockPictureInfo& info : kStockPictureTable) {
        if (info.id < StockPicture::FrameA || info.id > StockPicture::FrameN) continue;
        SCOPED_TRACE(info.file);
        const Bitmap24& frame = Store().Get(info.id);
        const int W = frame.Width(), H = frame.Height();
        EXPECT_GT(W, H);
        EXPECT_TRUE(Light(frame.Pixel(W / 2, H / 2)));
        EXPECT_EQ(frame.Pixel(W / 2, H / 2), kWhite);
        const Opening o = FindOpening(frame);
        for (int t : {o.a, o.c, o.d, o.f}) EXPECT_GT(t, 10);
        EXPECT_LT(o.a, W / 4);
        EXPECT_LT(o.c, W / 4);
        EXPECT_LT(o.d, H / 4);
        EXPECT_LT(o.f, H / 4);
        // The opening is light throughout, and the frame itself never is: the outer
        // ring and the ring just outside the opening.
        for (int y = o.d; y < H - o.f - 3; y += 7)
            for (int x = o.a; x < W - o.c - 3; x += 7) ASSERT_TRUE(Light(frame.Pixel(x, y)));
        for (int x = 0; x < W; ++x) {
            ASSERT_FALSE(Light(frame.Pixel(x, 0)));
            ASSERT_FALSE(Light(frame.Pixel(x, H - 1)));
        }
        for (int y = 0; y < H; ++y) {
            ASSERT_FALSE(Light(frame.Pixel(0, y)));
            ASSERT_FALSE(Light(frame.Pixel(W - 1, y)));
        }
        EXPECT_FALSE(Light(frame.Pixel(o.a - 1, H / 2)));
        EXPECT_FALSE(Light(frame.Pixel(W / 2, o.d - 1)));
    }
}

TEST(StockPictures, FrameNumbersChooseTheirPictures) {
    const StockPicture realistic[12] = {
        StockPicture::FrameA, StockPicture::FrameB, StockPicture::FrameC, StockPicture::FrameD,
        StockPicture::FrameE, StockPicture::FrameF, StockPicture::FrameG, StockPicture::FrameJ,
        StockPicture::FrameK, StockPicture::FrameL, StockPicture::FrameM, StockPicture::FrameN};
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(StockPictures::RealisticFrame(n), realistic[n - 1]);
    const StockPicture coloured[5] = {StockPicture::FrameA, StockPicture::FrameB,
                                      StockPicture::FrameH, StockPicture::FrameF,
                                      StockPicture::FrameG};
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(StockPictures::ColouredFrame(n), coloured[n - 1]);
    for (int n : {0, -3, 13, 1000})
        EXPECT_EQ(StockPictures::RealisticFrame(n), StockPicture::FrameA);
    for (int n : {0, 6, -1}) EXPECT_EQ(StockPictures::ColouredFrame(n), StockPicture::FrameA);
}

constexpr int kWatercolourMeanOfStock = 187;
constexpr int kImpastoMeanOfStock = 150;

TEST(StockPictures, PaintTextureMeansFromTheCommittedTextures) {
    const Bitmap24& watercolour = Store().Get(StockPicture::WatercolourTexture);
    const Bitmap24& impasto = Store().Get(StockPicture::ImpastoTexture);
    PaintTextures tables;
    LoadPaintTextures(tables, watercolour, impasto);
    // The literal definition: the sum of the red values div 786,432.
    int64_t ws = 0, is = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            ws += watercolour.Pixel(x, y).r;
            is += impasto.Pixel(x, y).r;
        }
    EXPECT_EQ(tables.WatercolourMean, ws / 786432);
    EXPECT_EQ(tables.ImpastoMean, is / 786432);
    // The values of the committed pictures; a changed picture shows here first.
    EXPECT_EQ(tables.WatercolourMean, kWatercolourMeanOfStock);
    EXPECT_EQ(tables.ImpastoMean, kImpastoMeanOfStock);
    // Looked up modulo 1023 and 767: the last column and row repeat the first.
    for (int y = 0; y < 768; y += 5) EXPECT_EQ(watercolour.Pixel(1023, y), watercolour.Pixel(0, y));
    for (int x = 0; x < 1024; x += 5) EXPECT_EQ(impasto.Pixel(x, 767), impasto.Pixel(x, 0));
}

TEST(StockPictures, OldPaperIsBlemishedPaperAroundGrey190) {
    const Bitmap24& paper = Store().Get(StockPicture::OldPaper);
    const double mean = MeanRed(paper, 0, 0, paper.Width(), paper.Height());
    EXPECT_NEAR(mean, 190, 4);
    int darker = 0, lighter = 0;
    for (int y = 0; y < paper.Height(); ++y)
        for (int x = 0; x < paper.Width(); ++x) {
            darker += paper.Pixel(x, y).r < 160;
            lighter += paper.Pixel(x, y).r > 210;
        }
    EXPECT_GT(darker, 1000);   // scratches, hairs, tide lines
    EXPECT_GT(lighter, 1000);  // foxing and specks
}

TEST(StockPictures, BrushTipsAreDarkShapesInsideTheTurningCircle) {
    const Bitmap24& sheet = Store().Get(StockPicture::Form1ImageList2);
    for (int k = 0; k < kBrushTipCount; ++k) {
        SCOPED_TRACE(k);
        const int left = (k % 5) * kBrushTipSide, top = (k / 5) * kBrushTipSide;
        int ink = 0, outside = 0;
        for (int y = 0; y < kBrushTipSide; ++y)
            for (int x = 0; x < kBrushTipSide; ++x) {
                if (sheet.Pixel(left + x, top + y).r >= 245) continue;
                ++ink;
                const double dx = x + 0.5 - 125, dy = y + 0.5 - 125;
                outside += dx * dx + dy * dy > 124.0 * 124.0;
            }
        // A tip is turned and cut back to its square: nothing may lie in the corners.
        EXPECT_EQ(outside, 0);
        EXPECT_GT(ink, 2500);
        EXPECT_LT(ink, 250 * 250 * 7 / 10);
    }
}

TEST(StockPictures, StrokeStampsAndBrushes) {
    // PencilStroke: a line across almost the whole width at mid-height.
    const Bitmap24& stroke = Store().Get(StockPicture::PencilStroke);
    int covered = 0;
    for (int x = 0; x < 100; ++x)
        covered += std::min({stroke.Pixel(x, 49).r, stroke.Pixel(x, 50).r}) <= 240;
    EXPECT_GT(covered, 85);
    EXPECT_EQ(stroke.Pixel(50, 20), kWhite);
    // PencilStroke2: arched, its middle higher than its ends.
    const Bitmap24& arch = Store().Get(StockPicture::PencilStroke2);
    auto topOfStroke = [&](int x) {
        for (int y = 0; y < 100; ++y)
            if (arch.Pixel(x, y).r <= 240) return y;
        return 100;
    };
    EXPECT_LT(topOfStroke(50) + 3, topOfStroke(15));
    EXPECT_LT(topOfStroke(50) + 3, topOfStroke(85));
    // The pencil brush: strokes in the middle, nothing (red of 250 or more) in the corners.
    const Bitmap24& brush = Store().Get(StockPicture::PencilBrush);
    EXPECT_LT(MeanRed(brush, 200, 200, 100, 100), 200);
    for (Rgb c :
         {brush.Pixel(5, 5), brush.Pixel(494, 5), brush.Pixel(5, 494), brush.Pixel(494, 494)})
        EXPECT_GE(c.r, 250);
    // PaintBrush3D: opaque bristles with dark marks, transparent corners.
    const Bitmap24& b3 = Store().Get(StockPicture::PaintBrush3D);
    const std::vector<uint8_t>& alpha = Store().Alpha(StockPicture::PaintBrush3D);
    EXPECT_EQ(alpha[47 * 94 + 47], 255);
    EXPECT_EQ(alpha[0], 0);
    EXPECT_EQ(alpha[94 * 95 - 1], 0);
    EXPECT_LT(MeanRed(b3, 30, 30, 34, 34), 150);
    // The manual brush: dark where it paints, white at its edge.
    const Bitmap24& manual = Store().Get(StockPicture::ManualBrush);
    EXPECT_LT(manual.Pixel(100, 100).r, 60);
    EXPECT_EQ(manual.Pixel(0, 0), kWhite);
}

TEST(StockPictures, StartUpPicturesMatch) {
    const Bitmap24& source = Store().Get(StockPicture::StartupSource);
    const Bitmap24& result = Store().Get(StockPicture::StartupResult);
    EXPECT_EQ(source.Width(), result.Width());
    EXPECT_EQ(source.Height(), result.Height());
    EXPECT_FALSE(source == result);
}

}  // namespace
}  // namespace vm
