/*
 * Builds the image a panel paints behind its picture and adds a drop shadow to it. The shadow
 * helpers all work the same way: clip a rectangle to the image, copy that part out, change the
 * copy, and copy it back. This way the brightness and blur filters only ever see pixels inside the
 * image. ShadowDepth sets the shadow depth d from the picture height.
 */
#include "engine/Backdrop.h"

#include <algorithm>

#include "core/Canvas.h"
#include "core/ColourTone.h"
#include "core/Neighbourhood.h"

namespace vm {

Bitmap24 ComposeBackdrop(const Bitmap24& stock, int width, int height) {
    Bitmap24 out(width, height);
    out.Fill(Rgb{42, 42, 42});
    if (stock.Empty() || width <= 0 || height <= 0) return out;
    Canvas canvas(out);
    // Stretching happens when either side of the stock is smaller than the area. Otherwise the
    // stock is centred and cropped: for example, 800 x 600 on a 640 x 480 area is drawn at (-80,
    // -60).
    if (stock.Width() < width || stock.Height() < height)
        canvas.StretchDraw(Rect{0, 0, width, height}, stock);
    else
        canvas.Draw((width - stock.Width()) / 2, (height - stock.Height()) / 2, stock);
    return out;
}

namespace {

// The part of the rectangle (left, top, width, height) inside the image, or an empty one.
Rect ClipTo(const Bitmap24& image, int left, int top, int width, int height) {
    // Rect holds left, top, right, bottom, with right and bottom exclusive. For example, left -5
    // and width 10 on an image 100 wide gives columns 0 to 5.
    Rect r{std::max(left, 0), std::max(top, 0), std::min(left + width, image.Width()),
           std::min(top + height, image.Height())};
    if (r.right <= r.left || r.bottom <= r.top) return {};
    return r;
}

Bitmap24 CopyOut(const Bitmap24& image, const Rect& r) {
    Bitmap24 part(r.Width(), r.Height());
    Canvas(part).CopyRect({0, 0, r.Width(), r.Height()}, image, r);
    return part;
}

void PutBack(Bitmap24& image, const Rect& r, const Bitmap24& part) {
    Canvas(image).CopyRect(r, part, {0, 0, part.Width(), part.Height()});
}

// Changes the brightness of the pixels of one clipped rectangle.
void Brighten(Bitmap24& image, int left, int top, int width, int height, int percent) {
    const Rect r = ClipTo(image, left, top, width, height);
    // The empty rectangle from ClipTo ends the call.
    if (r.Width() <= 0) return;
    Bitmap24 part = CopyOut(image, r);
    ChangeBrightness(part, percent);
    PutBack(image, r, part);
}

void Soften(Bitmap24& image, int left, int top, int width, int height) {
    const Rect r = ClipTo(image, left, top, width, height);
    if (r.Width() <= 0) return;
    Bitmap24 part = CopyOut(image, r);
    BoxBlur3(part);
    BoxBlur3(part);
    PutBack(image, r, part);
}

}  // namespace

void AddDropShadow(Bitmap24& backdrop, const IntRect& p, bool resultPanel) {
    const int d = ShadowDepth(p.height);
    const int right = p.left + p.width;
    const int bottom = p.top + p.height;
    // Row and column i lie i pixels out from the picture's edge. The percent starts at -35 next to
    // the picture and rises by 5 per step outward.
    for (int i = 0; i <= d; ++i) {
        // Shifting the start by i / 2 per step gives the shadow a slanted corner.
        const int step = resultPanel ? 0 : i / 2;
        const int percent = 5 * i - 35;
        // The row under the picture, both ends included.
        const int rowStart = p.left + 2 * d + step;
        Brighten(backdrop, rowStart, bottom + i, right + i - rowStart + 1, 1, percent);
        // The column right of the picture, both ends included.
        const int columnStart = p.top + 2 * d + step;
        // The column stops one row above bottom + i, so the corner pixel is changed only once, by
        // the row.
        Brighten(backdrop, right + i, columnStart, 1, bottom + i - 1 - columnStart + 1, percent);
    }
    Soften(backdrop, p.left, bottom, p.width, d);
    Soften(backdrop, right, p.top, d, p.height);
}

}  // namespace vm
