#pragma once
// Everything an effect routine may use besides its images. No effect reads a
// window: the slot values, finishing options and brush arrive here.
#include <array>

#include "core/Bitmap24.h"
#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/PaperTexture.h"
#include "core/Progress.h"
#include "core/Random.h"

namespace vm {

class StockPictures;

// The soften-edges and texture options of the drawing-parameters window.
struct FinishingOptions {
    bool SoftenEdges = false;
    bool Texture = false;
    int TextureStrength = 128;  // 64, 128 or 256
    const Bitmap24* PaperTexture =
        nullptr;  // the chosen 256 x 256 paper; needed when Texture is on
};

// The manual brush the painting engines may use instead of the stock tip.
struct BrushState {
    bool UseCustomBrush = false;
    Bitmap24 CustomBrush;
};

struct EffectContext {
    Random& Rng;
    ProgressSink& Progress;
    std::array<int, 5> Slots{};  // slot order TrackBar1, TrackBar2, TrackBar5, TrackBar3, TrackBar4
    FinishingOptions Finishing;
    const BrushState* Brush = nullptr;
    const StockPictures* Stock = nullptr;
    const PaintTextures* Textures = nullptr;
    // Source size of the main window's current picture (some limits read it in the preview too).
    int SourceWidth = 0;
    int SourceHeight = 0;
    // The source's mean colour, which EnhanceLocalContrast and SelectiveContrast read.
    MeanColour SourceMeanColour;
    // The manual brush is painting: engines leave the preview picture alone.
    bool ManualBrushActive = false;

    RunState& State() { return Progress.State(); }
    Host& HostRef() { return Progress.HostRef(); }
    bool PreviewVisible() const { return Progress.HostRef().PreviewVisible(); }
    // Shows an intermediate stage in the preview when the drawing-parameters window is visible.
    void ShowInPreview(const Bitmap24& image) {
        if (HostRef().PreviewVisible()) HostRef().ShowInPreview(image);
    }
};

// Slot values within +-1,000,000 keep every product and sum the effects form from
// them within 32 bits; the sliders stay far inside. Larger ones raise OverflowError
// before anything is drawn.
inline void RequireModestSlots(const std::array<int, 5>& values) {
    for (int v : values)
        if (v > 1'000'000 || v < -1'000'000) throw OverflowError("Integer overflow");
}

}  // namespace vm
