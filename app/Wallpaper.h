#pragma once
// Setting a picture as the desktop wallpaper on Linux desktops. The picture is first
// written (atomically) as "Vellumaire.bmp" in the program's folder under the XDG data
// folder; then the desktop portal's wallpaper interface is asked, and when it is not
// there or fails, the settings commands of GNOME, KDE Plasma and Xfce are tried in
// turn (only the running desktop's when XDG_CURRENT_DESKTOP names it; a GNOME value
// must read back). Commands run without a shell, with
// their arguments as a list. The portal and the command runner can be replaced, so
// the chain is tested without a desktop.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/Bitmap24.h"

namespace vm {

// What a command gave back: whether it started, its exit code and its standard output.
struct CommandOutcome {
    bool Started = false;
    int ExitCode = -1;
    QByteArray Output;
    bool Succeeded() const { return Started && ExitCode == 0; }
};
using CommandRunner =
    std::function<CommandOutcome(const QString& program, const QStringList& arguments)>;

// The portal's answer to a request.
enum class PortalAnswer { Done, Cancelled, Unavailable };
using WallpaperPortal = std::function<PortalAnswer(const QString& fileUri)>;

struct WallpaperResult {
    bool Set = false;
    bool Cancelled = false;  // the user declined in the portal's own dialog
    QString Path;            // the written picture (empty when it could not be written)
    QString Method;          // "portal", "gnome", "kde" or "xfce" when set
    QString Message;         // what went wrong, in the user's words
};

class WallpaperSetter {
  public:
    WallpaperSetter();

    // Writes the picture and asks the desktop to show it. A picture that cannot be
    // written is an error (FileError); nothing is asked then.
    WallpaperResult Set(const Bitmap24& picture);
    // The picture written as Vellumaire.bmp in the folder (created when missing); its path.
    // FileError when it cannot be written; an old file then stays as it was.
    QString Write(const Bitmap24& picture);
    // The interfaces only, for a picture already written at `path`.
    WallpaperResult Apply(const QString& path);

    // The folder the picture goes to: $XDG_DATA_HOME/vellumaire, or
    // ~/.local/share/vellumaire when XDG_DATA_HOME is unset or not absolute.
    static QString DataFolder();

    CommandRunner Run;       // QProcess, 15 s at most per command
    WallpaperPortal Portal;  // org.freedesktop.portal.Wallpaper over the session bus
    // XDG_CURRENT_DESKTOP, which decides which commands are tried.
    QString CurrentDesktop;
    // Overrides DataFolder() when not empty.
    QString Folder;

  private:
    bool TryGnome(const QString& path);
    bool TryKde(const QString& path);
    bool TryXfce(const QString& path);
};

// The real runner and portal.
CommandOutcome RunCommand(const QString& program, const QStringList& arguments);
PortalAnswer AskWallpaperPortal(const QString& fileUri);

}  // namespace vm
