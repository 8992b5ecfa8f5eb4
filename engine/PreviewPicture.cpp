/*
 * Paints a preview Bitmap24 through a Canvas with outlines, stretched or copied source regions and
 * a two-row progress line. The functions that start with SetSize, directly or through
 * CopyRegionToPicture, fix the picture at 200 x 200. Outline, StretchIntoPreview and
 * DrawPreviewProgressLine draw on the picture at whatever size it already has.
 */
#include "engine/PreviewPicture.h"

#include "core/Canvas.h"

namespace vm {

void Outline(Bitmap24& picture, int left, int top, int right, int bottom, int width) {
    Canvas canvas(picture);
    canvas.PenColor = kBlack;
    canvas.PenWidth = width;
    canvas.MoveTo(left, top);
    canvas.LineTo(right, top);
    canvas.LineTo(right, bottom);
    canvas.LineTo(left, bottom);
    canvas.LineTo(left, top);
}

void ShowRegionInPicture(Bitmap24& picture, const Bitmap24& region) {
    picture.SetSize(200, 200);
    // The one-pixel margin leaves rows and columns 0 and 199 for the outline. The outline is drawn
    // after the stretch so the region cannot cover it.
    Canvas(picture).StretchDraw({1, 1, 199, 199}, region);
    Outline(picture, 0, 0, 199, 199, 1);
}

void StretchIntoPreview(Bitmap24& picture, const Bitmap24& image) {
    // A picture under 3 pixels on a side leaves no inner rectangle, and an empty image has nothing
    // to stretch, so both cases draw nothing.
    if (image.Empty() || picture.Width() < 3 || picture.Height() < 3) return;
    Canvas(picture).StretchDraw({1, 1, picture.Width() - 1, picture.Height() - 1}, image);
}

void DrawPreviewProgressLine(Bitmap24& picture, int x) {
    Canvas canvas(picture);
    canvas.PenColor = Rgb{128, 190, 255};
    // In a 200-high picture, rows 198 and 199 are the bottom two, so the line runs along the
    // bottom edge and over the outline's bottom row.
    for (int row : {198, 199}) {
        canvas.MoveTo(0, row);
        canvas.LineTo(x, row);
    }
}

void CopyRegionToPicture(Bitmap24& picture, const Bitmap24& source, int x, int y) {
    picture.SetSize(200, 200);
    Canvas(picture).CopyRect({1, 1, 198, 198}, source, {x, y, x + 199, y + 199});
}

void ShowFirstRegion(Bitmap24& picture, const Bitmap24& source, int x, int y) {
    CopyRegionToPicture(picture, source, x, y);
    Outline(picture, 0, 0, 199, 199, 4);
}

void CopySourceCorner(Bitmap24& picture, const Bitmap24& source) {
    picture.SetSize(200, 200);
    Canvas(picture).CopyRect({0, 0, 200, 200}, source, {0, 0, 200, 200});
}

}  // namespace vm
