#pragma once
// The frame routines: a realistic or coloured frame taken from a stock picture and
// scaled around the picture, the horizontal triptych on a coloured ground, and the
// shading of a panel's top and left edges. Free routines on Bitmap24 images.
#include <string_view>

#include "core/Bitmap24.h"

namespace vm {

class StockPictures;

// The colour shift of the coloured frames: added to every channel of the frame
// picture, each limited to 0..255 (the three sliders, -255..255 each).
struct ColourShift {
    int Red = 0, Green = 0, Blue = 0;
};

// Whether a pixel of a frame picture belongs to its light opening: its colour number
// red + 256 x green + 65536 x blue is at least 13,824,000.
bool IsLightFramePixel(Rgb c);

// Where the opening of a frame picture lies: the left thickness a, the right value c,
// the top thickness d and the bottom value f, found by walking outwards from a quarter
// of the way in along the middle row and column.
struct FrameOpening {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;  // a, c, d, f
};
FrameOpening FindFrameOpening(const Bitmap24& frame);

// Puts the picture into the frame picture: the frame is turned by a quarter when the
// picture is portrait and the frame landscape, scaled so that its opening takes the
// picture, and the picture drawn over the opening. On return picture holds the framed
// picture. A scaled frame that would lose its last row or column keeps one.
void FramePicture(Bitmap24& picture, const Bitmap24& frame, const ColourShift* shift);

// The realistic frame of number n (1..12; any other number takes frame A).
void AddFrame(Bitmap24& picture, int n, const StockPictures& stock);
// The coloured frame of number n (1..5; any other number takes frame A), its colours
// shifted first.
void AddColorFrame(Bitmap24& picture, int n, const ColourShift& shift, const StockPictures& stock);

// Three panels of the picture side by side, `panelDistance` apart, on a ground of
// `fill` with margin div 2 around them; the last row and the last w mod 3 columns of
// the picture are not shown. The result is at least one pixel wide.
void MakeTriptych(Bitmap24& picture, int margin, int panelDistance, Rgb fill);

// Darkens the top and left edges of the rectangle (right and bottom exclusive,
// clipped to the image) by up to 80, fading to nothing 11 pixels in.
void ShadePanelEdges(Bitmap24& image, int left, int top, int bottom, int right);

// The edge shading of the realistic and coloured frames: the picture's top and left
// edges darkened as ShadePanelEdges does, then its top-left 10 x 10 corner blurred
// (white where a smaller picture does not reach).
void ShadeFrameEdges(Bitmap24& image);

// True when every character is a decimal digit; the empty text counts as a number.
bool IsNumber(std::string_view text);

}  // namespace vm
