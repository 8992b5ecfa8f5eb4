/*
 * Makes a dark grey picture of the asked size and lays the stock picture over it, or leaves it
 * plain when either is empty.
 */
#include "app/Backdrop.h"

#include "core/Canvas.h"

namespace vm {

Bitmap24 ComposeBackdrop(const Bitmap24& stock, int width, int height) {
    Bitmap24 out(width, height);
    out.Fill(Rgb{42, 42, 42});
    if (stock.Empty() || width <= 0 || height <= 0) return out;
    Canvas canvas(out);
    // A stock smaller in either dimension is stretched to fill, as 400 by 600 on 640 by 480;
    // otherwise it is centred and cropped, so 800 by 600 lands at (-80, -60).
    if (stock.Width() < width || stock.Height() < height)
        canvas.StretchDraw(Rect{0, 0, width, height}, stock);
    else
        canvas.Draw((width - stock.Width()) / 2, (height - stock.Height()) / 2, stock);
    return out;
}

}  // namespace vm

namespace vm {
void AddDropShadow(Bitmap24&, const IntRect&, bool) {}
}  // namespace vm
