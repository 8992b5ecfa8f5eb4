#pragma once
// The commands of the main window that work directly on the two working pictures:
// quarter turns, inversion, the automatic contrast and sharpening, and the resize of
// both pictures. Each is refused while Busy is set (the run state says so) and pushes
// the history states the command defines; the windows only repaint afterwards.
#include <string>

#include "core/RunState.h"
#include "engine/WorkingImages.h"

namespace vm {

// Both pictures turn a quarter: clockwise for 90, counter-clockwise for -90. The
// remembered sizes follow; nothing is pushed (undo still shows the unturned states).
void RotateImages(WorkingImages& images, int angle);

// Both pictures inverted, without history pushes (the script runner pushes itself).
void NegativeImages(WorkingImages& images);

// "Invert colors": NegativeImages, then the source and the result pushed (the result
// keeps its style name). False, changing nothing, while Busy is set.
bool InvertCommand(WorkingImages& images, RunState& state);

// "Automatic contrast and sharpening" on the source only: EqualiseChannels (0.2),
// LocalContrast5 (20), BoostColours, then the source pushed. Busy is set while it works.
// False, changing nothing, while Busy is set.
bool AutoContrastCommand(WorkingImages& images, RunState& state);

// The steps of the automatic contrast on one picture.
void AutoContrastPicture(Bitmap24& image);

// "" when both pictures may be resampled to width x height; otherwise the message that
// says why not (too small, wider than a row may be, more rows than the row tables hold).
std::string ResizeRefusal(int width, int height);

// resizesource: both pictures resampled (StretchBilinear) to width x height from their
// own pixels and the remembered sizes updated. Sizes of 1 or less in either direction
// change nothing and give false. Nothing is pushed; the callers push.
bool ResizeSource(WorkingImages& images, int width, int height);

}  // namespace vm
