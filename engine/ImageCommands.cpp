/*
 * Commands that change the source and result pictures directly. Each command that takes RunState
 * refuses to run while Busy is set. Rotation, negation and resize push no history, leaving that to
 * their callers; invert and automatic contrast push their own states.
 */
#include "engine/ImageCommands.h"

#include "core/ColourTone.h"
#include "core/Resample.h"
#include "engine/PictureLimits.h"

namespace vm {

namespace {

// The largest picture a resize makes: rows below 32,768 pixels, at most 15,001 rows
// (the row tables of the filters that read it afterwards).
constexpr int kMaxResizeWidth = 32767;
constexpr int kMaxResizeHeight = 15001;

}  // namespace

void RotateImages(WorkingImages& images, int angle) {
    RotateQuarterInPlace(images.Source, angle);
    RotateQuarterInPlace(images.Result, angle);
    // The remembered sizes follow the turned pictures; a quarter turn swaps width and height.
    images.RefreshSizes();
}

void NegativeImages(WorkingImages& images) {
    InvertImage(images.Source);
    InvertImage(images.Result);
}

bool InvertCommand(WorkingImages& images, RunState& state) {
    if (state.Busy) return false;
    NegativeImages(images);
    // Both sides are pushed, and the result keeps its style name in the history.
    images.SaveToHistory(kSourceSide);
    images.SaveToHistory(kResultSide, images.ResultStyleName);
    return true;
}

void AutoContrastPicture(Bitmap24& image) {
    EqualiseChannels(image, 0.2f);
    LocalContrast5(image, image, 20);
    BoostColours(image, image);
}

bool AutoContrastCommand(WorkingImages& images, RunState& state) {
    if (state.Busy) return false;
    state.Busy = true;
    // Busy is cleared even when a step throws, and the exception is passed on; the source is
    // pushed only after success.
    try {
        AutoContrastPicture(images.Source);
    } catch (...) {
        state.Busy = false;
        throw;
    }
    state.Busy = false;
    images.SaveToHistory(kSourceSide);
    return true;
}

std::string ResizeRefusal(int width, int height) {
    // The checks run in this order, so 40000 x 20000 reports only the width.
    if (width <= 1 || height <= 1)
        return "The new size must be at least 2 x 2 pixels; " + std::to_string(width) + " x " +
               std::to_string(height) + " is too small.";
    if (width > kMaxResizeWidth)
        return "Pictures can be at most " + WithThousands(kMaxResizeWidth) + " pixels wide; " +
               WithThousands(width) + " is too wide.";
    if (height > kMaxResizeHeight)
        return "Pictures can be at most " + WithThousands(kMaxResizeHeight) + " pixels high; " +
               WithThousands(height) + " is too high.";
    return {};
}

bool ResizeSource(WorkingImages& images, int width, int height) {
    if (width <= 1 || height <= 1) return false;
    // Both pictures are resampled before either is replaced, so a failure leaves both.
    Bitmap24 source = Bitmap24::ForOverwrite(width, height);
    StretchBilinear(images.Source, source);
    Bitmap24 result = Bitmap24::ForOverwrite(width, height);
    StretchBilinear(images.Result, result);
    // The pictures are replaced only after both resamples have finished.
    images.Source = std::move(source);
    images.Result = std::move(result);
    images.RefreshSizes();
    return true;
}

}  // namespace vm
