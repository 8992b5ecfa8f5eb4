#pragma once
// A small raster canvas over a Bitmap24 with exact, documented pixels: lines
// leave out their end point, rectangles exclude their right column and bottom
// row, polygons fill by the even-odd rule, flood fill is 4-connected.
#include <span>

#include "core/Bitmap24.h"

namespace vm {

struct Point {
    int x = 0, y = 0;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

class Canvas {
  public:
    explicit Canvas(Bitmap24& image) : image_(image) {}

    Rgb PenColor = kBlack;
    int PenWidth = 1;
    Rgb BrushColor = kWhite;

    void MoveTo(int x, int y) { pos_ = {x, y}; }
    // A line from the pen position to (x, y), the end point left out; the pen moves there.
    void LineTo(int x, int y);
    Point PenPosition() const { return pos_; }

    void FillRect(const Rect& r, Rgb color);
    void FillRect(const Rect& r) { FillRect(r, BrushColor); }

    // Copies src's rectangle onto this image's rectangle: one to one when the sizes
    // match, a nearest-pixel stretch when they differ. Pixels that would come from
    // outside the source stay unchanged; writes outside this image are clipped.
    void CopyRect(const Rect& dst, const Bitmap24& src, const Rect& srcRect);
    // Draws the whole picture with its top-left corner at (x, y), clipped.
    void Draw(int x, int y, const Bitmap24& src);
    // Stretches the whole picture onto the rectangle (nearest pixel).
    void StretchDraw(const Rect& dst, const Bitmap24& src);

    // Filled polygon (BrushColor, even-odd rule) with a one-pixel outline in PenColor.
    void Polygon(std::span<const Point> points);

    // Ellipse in the box: filled with BrushColor when fill is true, outline of
    // PenWidth in PenColor over it.
    void Ellipse(const Rect& box, bool fill = true);
    // Only the inscribed filled ellipse in the given colour.
    void FillEllipse(const Rect& box, Rgb color);

    // Fills the 4-connected area of the seed's colour with the colour given.
    void FloodFill(int x, int y, Rgb color);

    Bitmap24& Image() { return image_; }

  private:
    void Plot(int x, int y, Rgb c) {
        if (image_.Contains(x, y)) image_.SetPixel(x, y, c);
    }
    void PlotPen(int x, int y);

    Bitmap24& image_;
    Point pos_;
};

// The nearest-pixel stretch of one axis: destination offset i reads source offset
// (i x source extent) div destination extent.
inline int StretchIndex(int i, int srcExtent, int dstExtent) {
    return static_cast<int>(static_cast<long long>(i) * srcExtent / dstExtent);
}

}  // namespace vm
