#pragma once
// Pictures, contexts and hosts shared by the sketch tests.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Bitmap24.h"
#include "core/ColourTone.h"
#include "core/EffectContext.h"
#include "core/Host.h"
#include "core/StockPictures.h"

namespace vm::testing {

// A photograph-like picture: flat blocks of colour with gentle gradients, a
// few hard edges and a little noise, so that both edge and flat paths run.
inline Bitmap24 PhotoLike(int width, int height, uint32_t seed) {
    Bitmap24 image(width, height);
    uint32_t s = seed * 2654435761u + 17;
    auto next = [&] {
        s = s * 1103515245u + 12345u;
        return s >> 8;
    };
    const int block = 3 + static_cast<int>(next() % 9);
    std::vector<Rgb> colours(64);
    for (Rgb& c : colours)
        c = Rgb{static_cast<uint8_t>(next()), static_cast<uint8_t>(next()),
                static_cast<uint8_t>(next())};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb base = colours[((x / block) * 7 + (y / block) * 3) % 64];
            const int noise = static_cast<int>(next() % 9) - 4;
            const int ramp = (x + y) % 16;
            auto channel = [&](int v) {
                return static_cast<uint8_t>(std::clamp(v + noise + ramp, 0, 255));
            };
            image.SetPixel(x, y, Rgb{channel(base.r), channel(base.g), channel(base.b)});
        }
    return image;
}

inline Bitmap24 Uniform(int width, int height, Rgb colour) {
    Bitmap24 image(width, height);
    image.Fill(colour);
    return image;
}

// A host whose behaviour the tests choose: preview visibility, and a hook that
// runs whenever the effect lets events through (to ask for a stop, say).
class ScriptedHost : public Host {
  public:
    void ProcessEvents() override {
        ++eventsProcessed;
        if (onEvents) onEvents();
    }
    bool PreviewVisible() const override { return previewVisible; }
    void RepaintResult() override { ++repaints; }
    void DrawIntoResult(const Bitmap24&) override { ++drawnIntoResult; }
    void RecentreImages() override { ++recentred; }
    void ShowProgress(const ProgressEvent& event) override { progress.push_back(event); }

    bool previewVisible = false;
    std::function<void()> onEvents;
    int eventsProcessed = 0, repaints = 0, recentred = 0, drawnIntoResult = 0;
    std::vector<ProgressEvent> progress;
};

// Everything an effect needs, with the generator at a known state.
struct Harness {
    explicit Harness(uint32_t seed = 4711) : rng(seed) {}

    EffectContext Context(std::array<int, 5> slots, FinishingOptions finishing = {}) {
        return EffectContext{.Rng = rng,
                             .Progress = sink,
                             .Slots = slots,
                             .Finishing = finishing,
                             .SourceMeanColour = meanColour};
    }

    RunState state;
    ScriptedHost host;
    ProgressSink sink{state, host};
    Random rng;
    MeanColour meanColour{120, 110, 90};  // what the local contrast of colour ink reads
};

inline const Bitmap24& PaperTile() {
    static const Bitmap24 tile = StockPictures::Shared().PaperTexture(3);
    return tile;
}

inline FinishingOptions SoftAndTextured(int strength = 128) {
    return FinishingOptions{.SoftenEdges = true,
                            .Texture = true,
                            .TextureStrength = strength,
                            .PaperTexture = &PaperTile()};
}

}  // namespace vm::testing
