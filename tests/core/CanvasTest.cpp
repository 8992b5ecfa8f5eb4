/*
 * Checks Canvas drawing on Bitmap24 pictures: lines that leave out their end point, wide pens,
 * half-open rectangles clipped at the edges, stretched and clipped copies, even-odd polygons,
 * ellipses and four-connected flood fill. Small pictures are compared as character grids built by
 * Picture, and untouched pixels show as '.' because a new Bitmap24 starts white. The fast CopyRect
 * is also compared byte for byte with a pixel-by-pixel reference copy on 400 random cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Canvas.h"

namespace vm {
namespace {

// '#' black, '.' white, 'r' red, 'b' blue, '?' anything else; one string per row.
std::vector<std::string> Picture(const Bitmap24& img) {
    std::vector<std::string> rows;
    for (int y = 0; y < img.Height(); ++y) {
        std::string row;
        for (int x = 0; x < img.Width(); ++x) {
            const Rgb c = img.Pixel(x, y);
            // The colours are written out here because kRed and kBlue are declared only below this
            // function.
            row += c == kBlack           ? '#'
                   : c == kWhite         ? '.'
                   : c == Rgb{255, 0, 0} ? 'r'
                   : c == Rgb{0, 0, 255} ? 'b'
                                         : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

TEST(Canvas, LineLeavesOutItsEndPoint) {
    Bitmap24 img(6, 4);
    Canvas c(img);
    c.MoveTo(0, 0);
    // The walk from (0, 0) to (5, 2) paints (0,0), (1,0), (2,1), (3,1) and (4,2) but not (5,2).
    // The pen still moves to the end point.
    c.LineTo(5, 2);
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                "##....",
                                "..##..",
                                "....#.",
                                "......",
                            }));
    EXPECT_EQ(c.PenPosition().x, 5);
    c.LineTo(5, 2);  // zero length: nothing
    EXPECT_EQ(img.Pixel(5, 2), kWhite);
}

TEST(Canvas, WidePenPaintsSquaresAroundTheWalk) {
    Bitmap24 img(6, 5);
    Canvas c(img);
    // A 3-pixel pen paints a 3x3 square around each walked pixel. The walk covers x = 1 to 3 on
    // row 2, since the end point is left out, which fills columns 0 to 4 on rows 1 to 3.
    c.PenWidth = 3;
    c.MoveTo(1, 2);
    c.LineTo(4, 2);
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                "......",
                                "#####.",
                                "#####.",
                                "#####.",
                                "......",
                            }));
}

TEST(Canvas, RectanglesExcludeRightAndBottom) {
    Bitmap24 img(4, 3);
    Canvas c(img);
    // Rectangles are {left, top, right, bottom} with right and bottom excluded, so {1, 0, 3, 2}
    // fills columns 1 and 2 of rows 0 and 1.
    c.FillRect({1, 0, 3, 2}, kRed);
    // After clipping, {-5, 2, 1, 9} covers only the pixel at (0, 2).
    c.FillRect({-5, 2, 1, 9}, kBlack);  // clipped
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                ".rr.",
                                ".rr.",
                                "#...",
                            }));
}

TEST(Canvas, CopiesOneToOneStretchAndClip) {
    Bitmap24 src(2, 2);
    src.SetPixel(0, 0, kBlack);
    src.SetPixel(1, 1, kRed);
    Bitmap24 img(5, 4);
    Canvas c(img);
    // A 4x4 target from a 2x2 source maps each source pixel onto a 2x2 block.
    c.CopyRect({0, 0, 4, 4}, src, {0, 0, 2, 2});  // doubled
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                "##...",
                                "##...",
                                "..rr.",
                                "..rr.",
                            }));
    Bitmap24 img2(3, 3);
    Canvas c2(img2);
    // Only the target pixel at (2, 2) lies inside the 3x3 picture, and it takes the black source
    // pixel at (0, 0).
    c2.Draw(2, 2, src);                            // only the top-left source pixel lands
    // Target (0, 0) takes source (1, 1), which is red. Target (1, 0) maps to source (2, 1), which
    // lies outside the 2x2 source, so that pixel stays white.
    c2.CopyRect({0, 0, 2, 1}, src, {1, 1, 3, 2});  // source column 2 lies outside: unchanged
    EXPECT_EQ(Picture(img2), (std::vector<std::string>{
                                 "r..",
                                 "...",
                                 "..#",
                             }));
    // An empty source extent takes the whole picture: a one-pixel picture is not lost.
    Bitmap24 dot(1, 1);
    dot.SetPixel(0, 0, kBlue);
    Bitmap24 img3(2, 1);
    Canvas c3(img3);
    c3.CopyRect({0, 0, 1, 1}, dot, {0, 0, 0, 0});
    EXPECT_EQ(Picture(img3), (std::vector<std::string>{"b."}));
}

// The copy as first written: every pixel found by the stretch rule and checked on both
// pictures. The fast copy must match it byte for byte.
void LiteralCopyRect(Bitmap24& image, const Rect& dst, const Bitmap24& src, Rect s) {
    // An empty or negative target does nothing. An empty source extent on an axis is widened to
    // the whole source on that axis. Each target pixel picks its source pixel through StretchIndex
    // and is written only if both points lie inside their pictures. For a copy within one picture,
    // the writes in row order can feed later reads, which the fast copy must reproduce.
    const int dw = dst.Width(), dh = dst.Height();
    if (dw <= 0 || dh <= 0) return;
    if (s.Width() <= 0) s.left = 0, s.right = src.Width();
    if (s.Height() <= 0) s.top = 0, s.bottom = src.Height();
    const int sw = s.Width(), sh = s.Height();
    if (sw <= 0 || sh <= 0) return;
    for (int j = 0; j < dh; ++j)
        for (int i = 0; i < dw; ++i) {
            const int tx = dst.left + i, ty = dst.top + j;
            const int sx = s.left + StretchIndex(i, sw, dw), sy = s.top + StretchIndex(j, sh, dh);
            if (image.Contains(tx, ty) && src.Contains(sx, sy))
                image.SetPixel(tx, ty, src.Pixel(sx, sy));
        }
}

// A linear congruential step fills each pixel from the high bytes of the seed. The seed is passed
// by reference, so successive pictures differ while the whole sequence repeats from run to run.
Bitmap24 Noise(int w, int h, uint32_t& seed) {
    Bitmap24 img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            img.SetPixel(x, y,
                         Rgb{static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16),
                             static_cast<uint8_t>(seed >> 8)});
        }
    return img;
}

// Stretches up and down, rectangles hanging over every edge of both pictures, and
// overlapping copies within one picture (read and written in the same order).
TEST(Canvas, CopyRectMatchesTheLiteralStretchOnRandomRectangles) {
    uint32_t seed = 7;
    auto draw = [&seed](int lo, int hi) {
        // Draws a value from lo to hi, both included, from a second congruential step on the same
        // shared seed.
        seed = seed * 22695477u + 1u;
        return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
    };
    for (int round = 0; round < 400; ++round) {
        const Bitmap24 src = Noise(draw(1, 40), draw(1, 40), seed);
        const Bitmap24 start = Noise(draw(1, 40), draw(1, 40), seed);
        const Rect dst{draw(-20, 30), draw(-20, 30), 0, 0};
        // Extents from -2 upward make zero and negative widths and heights occur, which the copy
        // must treat as no target, and in the source as the whole picture.
        const Rect d{dst.left, dst.top, dst.left + draw(-2, 60), dst.top + draw(-2, 60)};
        const Rect from{draw(-10, 30), draw(-10, 30), 0, 0};
        const Rect sr{from.left, from.top, from.left + draw(-2, 50), from.top + draw(-2, 50)};
        // Every fourth round copies a picture onto itself, so source and target can overlap.
        const bool self = round % 4 == 0;
        Bitmap24 fast = start, literal = start;
        if (self) {
            Canvas(fast).CopyRect(d, fast, sr);
            LiteralCopyRect(literal, d, literal, sr);
        } else {
            Canvas(fast).CopyRect(d, src, sr);
            LiteralCopyRect(literal, d, src, sr);
        }
        ASSERT_EQ(fast, literal) << "round " << round << ": " << d.left << "," << d.top << " "
                                 << d.Width() << "x" << d.Height() << " from " << sr.left << ","
                                 << sr.top << " " << sr.Width() << "x" << sr.Height()
                                 << (self ? " (same picture)" : "");
    }
}

TEST(Canvas, PolygonEvenOddWithOutline) {
    Bitmap24 img(7, 6);
    Canvas c(img);
    c.BrushColor = kRed;
    c.PenColor = kBlack;
    const Point tri[] = {{1, 1}, {5, 1}, {1, 5}};
    // Pixels are filled by the even-odd rule tested at their centres, then the outline is drawn
    // over them in the pen colour.
    c.Polygon(tri);
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                ".......",
                                ".#####.",
                                ".#r.#..",  // centres (1.5, 2.5), (2.5, 2.5) lie inside
                                ".#.#...",  // centre (2.5, 3.5) lies on the edge: outside
                                ".##....",
                                ".#.....",
                            }));
}

TEST(Canvas, EllipseFillAndOutline) {
    Bitmap24 img(6, 6);
    Canvas c(img);
    c.BrushColor = kRed;
    c.PenColor = kBlack;
    // The 6x6 box gives a filled disc with a black rim: corners stay white and rows 2 and 3 reach
    // both edges.
    c.Ellipse({0, 0, 6, 6});
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                ".####.",
                                "##rr##",
                                "#rrrr#",
                                "#rrrr#",
                                "##rr##",
                                ".####.",
                            }));
    // Outline in the fill colour with a one-pixel pen is the filled ellipse.
    Bitmap24 a(6, 6), b(6, 6);
    Canvas ca(a), cb(b);
    // With the pen in the brush colour, the one-pixel outline must add nothing beyond what
    // FillEllipse covers.
    ca.BrushColor = ca.PenColor = kBlue;
    ca.Ellipse({0, 0, 6, 6});
    cb.FillEllipse({0, 0, 6, 6}, kBlue);
    EXPECT_EQ(a, b);
}

TEST(Canvas, FloodFillIsFourConnected) {
    Bitmap24 img(5, 3);
    Canvas c(img);
    c.FillRect({2, 0, 3, 3}, kBlack);  // a wall
    img.SetPixel(1, 1, kBlack);
    img.SetPixel(3, 1, kBlack);
    img.SetPixel(4, 0, kBlack);
    img.SetPixel(2, 1, kWhite);  // a hole in the wall joins only diagonally... not at all
    // The fill spreads from (0, 0) only through left, right, up and down neighbours of the same
    // colour. The wall in column 2 and the black pixel at (1, 1) therefore keep the red inside the
    // left two columns. The white pixel at (2, 1) is boxed in by black on all four sides and stays
    // white.
    c.FloodFill(0, 0, kRed);
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                "rr#.#",
                                "r#.#.",
                                "rr#..",
                            }));
}

}  // namespace
}  // namespace vm
