#pragma once
// The document the windows are views of: the run flags, the generator, the working
// images with their history, the drawing parameters, the paper texture and the
// stock resources. It makes the sessions of the drawing run and of the live
// preview, so the main window, the drawing-parameters window and the silent mode
// wire a run the same way. Free of any window system: the window program keeps
// its host beside it.
#include <cstdint>
#include <memory>

#include "core/Bitmap24.h"
#include "core/Host.h"
#include "core/PaperTexture.h"
#include "core/Random.h"
#include "core/RunState.h"
#include "engine/DrawingParameters.h"
#include "engine/DrawingRun.h"
#include "engine/Preview.h"
#include "engine/ProgramLinks.h"
#include "engine/ProgramSettings.h"
#include "engine/SettingsFile.h"
#include "engine/SilentMode.h"
#include "engine/StateCodec.h"
#include "engine/WindowSide.h"
#include "engine/WorkingImages.h"

namespace vm {

struct Document {
    // Keeps its history with the given codec (the program's JPEG codec by default).
    explicit Document(std::unique_ptr<StateCodec> codec = MakeDefaultStateCodec());
    // Keeps its history with a codec that belongs to the caller and outlives the document.
    explicit Document(const StateCodec& codec);

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The codec the document owns; null when it borrows one.
    std::unique_ptr<StateCodec> OwnCodec;
    RunState State;
    Random Rng;
    WorkingImages Images;
    DrawingParameters Parameters;
    // Addresses of the help, donation, version and download pages (settings).
    ProgramLinks Links;
    // Window style, placement, language, folders and the update check (settings).
    ProgramSettings Settings;
    // The 256 x 256 tile of the current texture number (the main window's Image4).
    Bitmap24 TextureTile{256, 256};
    // The 1280 x 512 sheet of the ten paper textures (Form4ImageList1), when there is one.
    const Bitmap24* TextureSheet = nullptr;
    // Stock pictures, paint textures, frame and text finishers the runs read.
    HeadlessResources Resources;
    // The watercolour and impasto tables, loaded on the parameters window's first activation.
    PaintTextures Textures;

    // TextureTile becomes tile t (0..9) of the sheet; nothing changes without a sheet.
    void ChooseTextureTile(int t);
    // The paper a run or a preview reads: the tile, or none when there is no sheet.
    const Bitmap24* CurrentTextureTile() const { return TextureSheet ? &TextureTile : nullptr; }

    // What the settings file stores: Settings, the finishing settings and Links.
    SettingsModel StoredSettings() { return {Settings, Parameters.Finishing(), Links}; }

    // A drawing run on this document, reporting through host and window.
    DrawingSession MakeDrawingSession(Host& host, WindowSide& window);
    // A preview computation on this document, reporting through host.
    PreviewSession MakePreviewSession(Host& host);
};

// The program's stock resources, the texture sheet and the built-in start-up pictures
// of both panels (the history is left to the caller).
void LoadStartupPictures(Document& document);

}  // namespace vm
