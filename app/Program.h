#pragma once
// The window program's model: the engine's document and the host that lets the
// effects reach the Qt event loop and the windows. One Program lives as long as
// the windows; tests build their own.
#include <string>

#include "app/QtHost.h"
#include "app/QtTextRasteriser.h"
#include "engine/Document.h"
#include "engine/TextOverlay.h"

namespace vm {

struct Program : Document {
    using Document::Document;

    QtHost Host;
    // Where the settings file is read at start and written at close; empty for none
    // (tests, the screenshot mode).
    std::string SettingsPath;
    // The text step of the runs, with glyphs from the desktop's fonts.
    QtTextRasteriser TextGlyphs;
    TextOverlayFinisher TextStep{Parameters, Images, TextGlyphs};

    // The program's stock resources and start-up pictures, with the text step.
    void LoadStartup() {
        LoadStartupPictures(*this);
        Resources.Text = &TextStep;
    }

    // A drawing run or a preview on the document, through the window program's host.
    DrawingSession MakeDrawingSession(WindowSide& window) {
        return Document::MakeDrawingSession(Host, window);
    }
    PreviewSession MakePreviewSession() { return Document::MakePreviewSession(Host); }
};

}  // namespace vm
