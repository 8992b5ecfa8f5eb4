#pragma once
// Geometric operations: two bilinear stretches (a precise one in 16.16 fixed point
// for visible resizing, a fast one in 17.15 for the preview and the pencil
// strokes), a turn by whole degrees onto an enlarged white canvas, and quarter
// turns. Every routine refuses images, source or result, of 32,768 pixels or more
// per row (ImageLimitError) and 32-bit position overflows (OverflowError) before
// writing.
#include "core/Bitmap24.h"
#include "core/Progress.h"

namespace vm {

// The destination's size is the target size. Equal sizes give a plain copy.
// An empty destination is left alone; an empty source with a non-empty target
// raises ImageLimitError.
void StretchBilinear(const Bitmap24& source, Bitmap24& destination);

// StretchBilinear that leaves the destination's pixels in columns holeLeft ..
// holeRight - 1 of rows holeTop .. holeBottom - 1 as they are: for a picture that is
// covered there anyway. Every other pixel is exactly StretchBilinear's.
void StretchBilinearAround(const Bitmap24& source, Bitmap24& destination, int holeLeft, int holeTop,
                           int holeRight, int holeBottom);

// As StretchBilinear in coarser fixed point, without the copy shortcut.
void StretchBilinearFast(const Bitmap24& source, Bitmap24& destination);

// The size the destination of a turn by `angle` whole degrees gets: |Round(W cos)| +
// |Round(H sin)| - 2 by |Round(W sin)| + |Round(H cos)| - 2, at least 0 by 0.
struct RotatedSize {
    int Width = 0, Height = 0;
};
RotatedSize RotatedSizeFor(int width, int height, int angle);

// Turns the source by `angle` degrees (positive is counter-clockwise on screen)
// about its centre onto a destination of RotatedSizeFor; pixels from outside the
// source are white. Rows are computed from the bottom up, with progress (pass 1 of
// 3 for angles >= 1, pass 3 of 3 otherwise), the preview progress line and event
// processing every 10th row, and a stop poll every row: a stopped turn leaves the
// rows below the current one complete and the rest as the resizing left them.
void RotateByAngle(const Bitmap24& source, Bitmap24& destination, int angle,
                   ProgressSink& progress);

// One row's poll of RotateByAngle, for callers that turn a picture in parts: events on
// every 10th row, the stop poll, the progress report (pass 1 of 3 for angles >= 1, pass
// 3 of 3 otherwise) and the preview progress line. False when the user stopped the turn.
bool PollRotationRow(ProgressSink& progress, int row, int rows, int angle);

// The pixels of RotateByAngle's destination in columns left .. right - 1 and rows
// top .. bottom - 1, written into `out` with (left, top) at (outX, outY); clipped to the
// destination and to `out`, whose other pixels are left alone. No progress, events or
// polls. Turning only the part that is needed saves the work and memory of the rest.
void RotateRectByAngle(const Bitmap24& source, int angle, int left, int top, int right, int bottom,
                       Bitmap24& out, int outX, int outY);

// The same picture without progress or preview line; events every 10th row while
// the drawing-parameters window is hidden, a stop poll every row.
void RotateByAngleQuiet(const Bitmap24& source, Bitmap24& destination, int angle,
                        ProgressSink& progress);

// A quarter turn into a destination of height x width: counter-clockwise for
// direction < 1, clockwise otherwise.
void RotateQuarter(int direction, const Bitmap24& source, Bitmap24& destination);

// A quarter turn in place: clockwise for 90, counter-clockwise for any other angle.
void RotateQuarterInPlace(Bitmap24& image, int angle);

}  // namespace vm
