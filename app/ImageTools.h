#pragma once
// What the main window's image commands keep between calls: the resize and
// modify-source windows (made on first use), the wallpaper setter with its
// replaceable runner, and the waits and messages that tests replace.
#include <QObject>
#include <QString>
#include <functional>

#include "app/Wallpaper.h"
#include "core/Bitmap24.h"
#include "engine/ManualBrush.h"

namespace vm {

class ManualBrushWindow;
class ModifySourceWindow;
class ResizeWindow;

class ImageTools : public QObject {
  public:
    explicit ImageTools(QObject* parent) : QObject(parent) {}

    WallpaperSetter Wallpaper;
    // The program's fixed waits (milliseconds, input held back).
    std::function<void(int ms)> Pause;
    // A plain message to the user; tests read it instead of a box.
    std::function<void(const QString& text)> Inform;
    // Opening an address in the web browser; tests record it instead.
    std::function<bool(const QString& address)> OpenAddress;

    ResizeWindow* Resize = nullptr;        // TForm10
    ModifySourceWindow* Modify = nullptr;  // TForm11
    ManualBrushWindow* Brush = nullptr;    // TForm13

    // The manual brush's state while it is on.
    bool ManualBrushMode = false;
    BrushMask Mask;
    Bitmap24 Dab;
    // The result as the stroke found it, to take the stains off again.
    Bitmap24 Clean;
    bool Stroking = false;
};

}  // namespace vm
