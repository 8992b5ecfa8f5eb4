#pragma once
// The choices the program keeps between sessions beside the drawing settings: the
// window style, the main window's placement, the interface language, the two
// remembered folders and the automatic update check. The settings file stores them
// with the frame, text and texture settings of DrawingParameters and the web
// addresses of ProgramLinks.
#include <string>

namespace vm {

// The main window's placement as the settings file holds it: a maximised window is
// kept as 0, 0, -1, -1.
struct MainWindowPlacement {
    int Left = 0;
    int Top = 0;
    int Width = -1;   // -1: maximised
    int Height = -1;  // -1: the height and the corner stay as they are
    // Whether the four values came from a settings file (otherwise the window keeps
    // the place it was created with).
    bool Stored = false;

    bool Maximised() const { return Width == -1; }
    friend bool operator==(const MainWindowPlacement&, const MainWindowPlacement&) = default;
};

// A normal window's placement, or the maximised one.
MainWindowPlacement PlacementOf(bool maximised, int left, int top, int width, int height);

// Where the main window goes for a stored placement, kept on the desktop.
struct WindowGeometry {
    bool Maximised = false;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// The stored placement applied to the window's current geometry: the width (or
// maximised), then, unless the stored height is -1, the height and the corner. A window
// reaching past the desktop's right edge moves to the left edge and becomes as wide as
// the desktop; the same for the bottom edge and the height. A corner left of or above
// the desktop moves onto it.
WindowGeometry PlaceOnDesktop(const MainWindowPlacement& stored, const WindowGeometry& current,
                              int desktopWidth, int desktopHeight);

struct ProgramSettings {
    // 1 Charcoal, 2 Slate, 3 Obsidian (the start value).
    int SkinNumber = 3;
    MainWindowPlacement Placement;
    // The active language's LanguageName; "void" until one is chosen.
    std::string LanguageName = "void";
    // Folder of the last opened picture; folder of the last custom brush.
    std::string OpenDirectory;
    std::string BrushDirectory;
    // Whether the quiet update check may run at start-up.
    bool AutoUpdateCheck = true;
};

inline constexpr const char* kNoLanguage = "void";

}  // namespace vm
