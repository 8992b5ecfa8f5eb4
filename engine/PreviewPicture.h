#pragma once
// What the drawing-parameters window draws into its 200 x 200 preview picture
// besides the computed result (which engine/Preview.h shows): the region as
// immediate feedback, intermediate pictures of the effects, the progress line and
// the copies of the source made when the window shows. Free of Qt.
#include "core/Bitmap24.h"

namespace vm {

// A black outline of the given pen width through the four corners (both ends included).
void Outline(Bitmap24& picture, int left, int top, int right, int bottom, int width = 1);

// The region stretched into (1, 1) .. (199, 199) of the picture and the outline
// through (0, 0) .. (199, 199): the feedback before a computation and while dragging.
void ShowRegionInPicture(Bitmap24& picture, const Bitmap24& region);

// ShowInPreview: an intermediate picture stretched into the rectangle (1, 1) ..
// (width - 1, height - 1) of the preview picture.
void StretchIntoPreview(Bitmap24& picture, const Bitmap24& image);

// The two progress lines of rows 198 and 199 from 0 to x.
void DrawPreviewProgressLine(Bitmap24& picture, int x);

// The source rectangle (x, y) .. (x + 199, y + 199) copied into (1, 1) .. (198, 198).
void CopyRegionToPicture(Bitmap24& picture, const Bitmap24& source, int x, int y);

// The first activation's picture: that copy and a black outline four pixels wide.
void ShowFirstRegion(Bitmap24& picture, const Bitmap24& source, int x, int y);

// The source's top-left 200 x 200 pixels copied into the picture (undo, redo, paste).
void CopySourceCorner(Bitmap24& picture, const Bitmap24& source);

}  // namespace vm
