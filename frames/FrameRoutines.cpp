/*
 * Frames a picture in a stock frame image, or lays it out as a three-panel triptych.
 * FindFrameOpening measures the frame's borders by walking outward through light pixels.
 * FramePicture uses those borders to stretch the frame, with scale factors in fixed point of
 * 1/20000, until its opening matches the picture's size, then draws the picture into it.
 * MakeTriptych and ShadeFrameEdges both darken edges through ShadePanelEdges. The routines share
 * no state, and FramePicture and MakeTriptych replace the caller's picture with a newly built
 * bitmap.
 */
#include "frames/FrameRoutines.h"

#include <algorithm>
#include <cstdint>

#include "core/Canvas.h"
#include "core/Errors.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"
#include "core/StockPictures.h"

namespace vm {

namespace {

// Scale factors are kept in units of 1/20000.
constexpr int64_t kScaleUnit = 20000;

// The sum is clamped, so 250 + 20 gives 255 and 10 - 30 gives 0.
uint8_t Shifted(int value, int shift) {
    return static_cast<uint8_t>(std::clamp(value + shift, 0, 255));
}

// Each pixel holds its bytes in blue, green, red order, so byte 0 takes the Blue shift.
void ApplyColourShift(Bitmap24& frame, const ColourShift& shift) {
    for (int y = 0; y < frame.Height(); ++y) {
        uint8_t* p = frame.Row(y);
        for (int x = 0; x < frame.Width(); ++x, p += 3) {
            p[0] = Shifted(p[0], shift.Blue);
            p[1] = Shifted(p[1], shift.Green);
            p[2] = Shifted(p[2], shift.Red);
        }
    }
}

// One pixel darkened by `amount` on every channel, not below 0.
void Darken(uint8_t* p, int amount) {
    // p[i] - amount is computed in int, so it can go negative before the max; a uint8_t
    // subtraction would wrap instead.
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::max(0, p[i] - amount));
}

}  // namespace

// Blue dominates the sum. Blue 211 passes whatever the other channels are. Blue 210 needs red +
// 256 x green of at least 61,440, so green 240 with red 0 just passes.
bool IsLightFramePixel(Rgb c) {
    return c.r + 256 * c.g + 65536 * c.b >= 13824000;
}

FrameOpening FindFrameOpening(const Bitmap24& frame) {
    const int w = frame.Width(), h = frame.Height();
    FrameOpening o;
    // An empty frame has no opening and gives all four values as 0.
    if (w == 0 || h == 0) return o;
    const int y0 = h / 2, x0 = w / 2;
    const auto light = [&](int x, int y) { return IsLightFramePixel(frame.Pixel(x, y)); };
    // Left ends as the last light column reached, and stays 0 if the start pixel is dark. For
    // example, w = 400 starts at x = 100; if columns 100 down to 40 are light and 39 is dark, Left
    // = 40.
    for (int x = w / 4; light(x, y0) && x > 0; --x) o.Left = x;
    // With w = 400, starting at 300 and light up to 359, Right = 400 - 359 - 3 = 38.
    for (int x = w - w / 4; x < w && light(x, y0) && x < w - 1; ++x) o.Right = w - x - 3;
    for (int y = h / 4; light(x0, y) && y > 0; --y) o.Top = y;
    for (int y = h - h / 4; y < h && light(x0, y) && y < h - 1; ++y) o.Bottom = h - y - 3;
    return o;
}

void FramePicture(Bitmap24& picture, const Bitmap24& stockFrame, const ColourShift* shift) {
    RequireRowWidth(picture);
    const int64_t w = picture.Width(), h = picture.Height();
    Bitmap24 frame = stockFrame;
    // The frame is rotated only for a portrait picture in a landscape frame; the reverse case is
    // not rotated.
    if (w < h && frame.Height() < frame.Width()) RotateQuarterInPlace(frame, 90);

    const FrameOpening o = FindFrameOpening(frame);
    const int64_t fw = frame.Width(), fh = frame.Height();
    const int64_t openW = fw - (o.Left + o.Right), openH = fh - (o.Top + o.Bottom);
    // This check runs before the divisions below, so a frame with no opening left fails here
    // instead of dividing by zero.
    if (openW <= 0 || openH <= 0) throw OverflowError("Division by zero");
    // For example, an 800-pixel-wide picture in a 400-pixel opening gives sx = 40000, which is a
    // scale of 2.
    const int64_t sx = w * kScaleUnit / openW;
    const int64_t sy = h * kScaleUnit / openH;
    if (shift && (shift->Red != 0 || shift->Green != 0 || shift->Blue != 0))
        ApplyColourShift(frame, *shift);

    // A picture much smaller than the opening would scale the frame to nothing; one
    // row and one column are kept so that the result stays a picture.
    const int64_t gw = std::max<int64_t>(1, fw * sx / kScaleUnit);
    const int64_t gh = std::max<int64_t>(1, fh * sy / kScaleUnit - 1);
    // The checks run in int64_t before allocation, so the int casts that follow cannot overflow.
    if (gw >= kMaxRowPixels || gh >= kMaxRowPixels)
        throw ImageLimitError("The framed picture is too large");
    Bitmap24 framed(static_cast<int>(gw), static_cast<int>(gh));
    const int left = static_cast<int>(o.Left * sx / kScaleUnit);
    const int top = static_cast<int>(o.Top * sy / kScaleUnit);
    // The picture covers its rectangle of the stretched frame: only the rest is stretched.
    StretchBilinearAround(frame, framed, left, top, left + picture.Width(), top + picture.Height());
    // The picture lands at the scaled left and top border, which is where the stretched opening
    // begins.
    Canvas(framed).Draw(left, top, picture);
    picture = std::move(framed);
}

// A null shift leaves the frame's colours as they are.
void AddFrame(Bitmap24& picture, int n, const StockPictures& stock) {
    FramePicture(picture, stock.Get(StockPictures::RealisticFrame(n)), nullptr);
}

void AddColorFrame(Bitmap24& picture, int n, const ColourShift& shift, const StockPictures& stock) {
    FramePicture(picture, stock.Get(StockPictures::ColouredFrame(n)), &shift);
}

// For example, w = 301, h = 200, margin 20 and distance 10 give panels 100 wide (t) at x = 10, 120
// and 230, on a 340 x 220 ground.
void MakeTriptych(Bitmap24& picture, int margin, int panelDistance, Rgb fill) {
    RequireRowWidth(picture);
    const int64_t w = picture.Width(), h = picture.Height();
    const int64_t g = panelDistance, m = margin;
    const int64_t t = w / 3, s = m / 2;
    // qh < 0 catches a negative margin larger than the height.
    const int64_t qw = std::max<int64_t>(1, w + 2 * g + m - 1), qh = h + m;
    if (qw >= kMaxRowPixels || qh < 0 || qh >= kMaxRowPixels)
        throw ImageLimitError("The triptych is too large");
    Bitmap24 q(static_cast<int>(qw), static_cast<int>(qh));
    q.Fill(fill);
    Canvas canvas(q);
    for (int64_t k = 0; k < 3; ++k) {
        const int x = static_cast<int>(s + k * (t + g));
        const int left = static_cast<int>(k * t), pt = static_cast<int>(t);
        const int top = static_cast<int>(s), ph = static_cast<int>(h);
        canvas.CopyRect({x, top, x + pt, top + ph - 1}, picture, {left, 0, left + pt, ph - 1});
        ShadePanelEdges(q, x, top, top + ph, x + pt);
    }
    picture = std::move(q);
}

void ShadePanelEdges(Bitmap24& image, int left, int top, int bottom, int right) {
    // Only the top 11 rows and the left 11 columns of the rectangle change.
    const int x0 = std::max(left, 0), x1 = std::min(right, image.Width());
    const int y0 = std::max(top, 0), y1 = std::min(bottom, image.Height());
    for (int y = y0; y < y1; ++y) {
        const int dy = y - top;
        const int xEnd = dy <= 10 ? x1 : std::min(x1, left + 11);
        uint8_t* row = image.Row(y);
        for (int x = x0; x < xEnd; ++x) {
            const int dx = x - left;
            // Within the top 11 rows, pixels right of the diagonal fade by row; the rest fade by
            // column. For example, dy = 3, dx = 7 darkens by 56, and dx = dy = 0 darkens by 80.
            if (dy <= 10 && dy < dx)
                Darken(row + 3 * x, (10 - dy) * 8);
            else if (dx <= 10 && dy >= dx)
                Darken(row + 3 * x, (10 - dx) * 8);
        }
    }
}

void ShadeFrameEdges(Bitmap24& image) {
    ShadePanelEdges(image, 0, 0, image.Height(), image.Width());
    // The corner is blurred after the shading, so the blur softens the shaded corner too.
    Bitmap24 corner(10, 10);
    Canvas(corner).Draw(0, 0, image);
    BoxBlur3(corner);
    Canvas(image).Draw(0, 0, corner);
}

// Only the ASCII digits count, so "-5" and " 5" are not numbers.
bool IsNumber(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace vm
