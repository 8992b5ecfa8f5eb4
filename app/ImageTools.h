#pragma once
// What the main window's image commands keep between calls: the resize and
// modify-source windows (made on first use), the wallpaper setter with its
// replaceable runner, and the waits and messages that tests replace.
#include <QObject>
#include <QString>
#include <functional>

#include "app/Wallpaper.h"

namespace vm {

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
};

}  // namespace vm
