#pragma once
// The objects the windows are views of: the run flags, the host, the generator,
// the working images with their history and the drawing settings. One Program
// lives as long as the windows; tests build their own.
#include <memory>

#include "app/QtHost.h"
#include "core/Random.h"
#include "core/RunState.h"
#include "engine/DrawingParameters.h"
#include "engine/SilentMode.h"
#include "engine/StateCodec.h"
#include "engine/WorkingImages.h"

namespace vm {

struct Program {
    explicit Program(std::unique_ptr<StateCodec> codec = MakeDefaultStateCodec())
        : Codec(std::move(codec)), Images(*Codec) {}

    RunState State;
    QtHost Host;
    Random Rng;
    std::unique_ptr<StateCodec> Codec;
    WorkingImages Images;
    DrawingParameters Parameters;
    // The 256 x 256 tile of the current texture number (the main window's Image4).
    Bitmap24 TextureTile{256, 256};
    // The 1280 x 512 sheet of the ten paper textures (Form4ImageList1), when there is one.
    const Bitmap24* TextureSheet = nullptr;
    // Stock pictures and paint textures the effects read.
    HeadlessResources Resources;
    // The watercolour and impasto tables, loaded on the parameters window's first activation.
    PaintTextures Textures;
};

// The program's stock resources and the built-in start-up pictures of both panels.
void LoadStartupPictures(Program& program);

}  // namespace vm
