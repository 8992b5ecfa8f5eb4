/*
 * Sets the desktop wallpaper from a Bitmap24. Write saves the picture as a BMP in the program's
 * data folder. Apply then asks the XDG desktop portal over D-Bus and, when the portal is
 * unavailable, runs the command-line settings tools of GNOME, KDE Plasma or Xfce, chosen by
 * XDG_CURRENT_DESKTOP. Every external step goes through the Run and Portal function members, which
 * default to RunCommand and AskWallpaperPortal and can be replaced. A cancellation in the portal
 * stops the sequence, and a result with neither Set nor Cancelled carries a message naming the
 * saved file.
 */
#include "app/Wallpaper.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <algorithm>

#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"

namespace vm {

namespace {

// Applies to starting and to finishing separately, so one command can hold the caller for about 31
// seconds, the last second spent waiting after a kill.
constexpr int kCommandTimeoutMs = 15000;
constexpr int kPortalTimeoutMs = 60000;  // the portal may show its own dialog first

// Receives the portal's Response signal for one request.
class PortalResponse : public QObject {
    Q_OBJECT
  public:
    // Starts at 2, the portal's code for other endings, so a missing answer never reads as success
    // or cancellation.
    uint Code = 2;
    bool Arrived = false;
    // The wait runs in this object's own loop, which onResponse quits.
    QEventLoop Loop;
  public Q_SLOTS:
    void onResponse(uint code, const QVariantMap&) {
        Code = code;
        Arrived = true;
        Loop.quit();
    }
};

}  // namespace

CommandOutcome RunCommand(const QString& program, const QStringList& arguments) {
    CommandOutcome outcome;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // Standard input is the null device, so a tool that reads input gets end of file instead of
    // waiting until the timeout.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // A command that does not start leaves Started false; a timeout kills the process and returns
    // with Started true but with no output or exit code.
    if (!process.waitForStarted(kCommandTimeoutMs)) return outcome;
    outcome.Started = true;
    if (!process.waitForFinished(kCommandTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return outcome;
    }
    outcome.Output = process.readAllStandardOutput();
    // A crash reports -1, so only a normal exit carries the tool's own code.
    outcome.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return outcome;
}

PortalAnswer AskWallpaperPortal(const QString& fileUri) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return PortalAnswer::Unavailable;
    const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    // The request's object path follows from our bus name and a token of our choosing,
    // so its answer is listened for before the request is made and cannot be missed.
    const QString token = QStringLiteral("vellumaire%1").arg(QCoreApplication::applicationPid());
    // The unique bus name loses its leading colon and has its dots turned into underscores:
    // ":1.42" becomes "1_42", giving .../request/1_42/vellumaire followed by the process id.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString requestPath =
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    PortalResponse response;
    const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
    const QString responseSignal = QStringLiteral("Response");
    // If the subscription fails, the answer could not be heard, so the portal is not called at
    // all.
    if (!bus.connect(service, requestPath, requestInterface, responseSignal, &response,
                     SLOT(onResponse(uint, QVariantMap))))
        return PortalAnswer::Unavailable;
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Wallpaper"), QStringLiteral("SetWallpaperURI"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("show-preview"), false);
    options.insert(QStringLiteral("set-on"), QStringLiteral("background"));
    // The empty first argument is the parent-window identifier.
    call << QString() << fileUri << options;
    // Blocks for up to 10 seconds for the call's reply, the request's handle; the actual answer
    // comes later as the Response signal.
    const QDBusReply<QDBusObjectPath> reply = bus.call(call, QDBus::Block, 10000);
    PortalAnswer answer = PortalAnswer::Unavailable;
    if (reply.isValid()) {
        // An older portal may answer on another path; listen there too.
        if (reply.value().path() != requestPath)
            bus.connect(service, reply.value().path(), requestInterface, responseSignal, &response,
                        SLOT(onResponse(uint, QVariantMap)));
        // The timer is tied to the loop, so it is dropped when the function returns and quits the
        // loop only if no answer arrives within 60 seconds.
        QTimer::singleShot(kPortalTimeoutMs, &response.Loop, &QEventLoop::quit);
        // An answer that has already arrived skips the wait; user input is held back meanwhile, so
        // the window cannot be used during it.
        if (!response.Arrived) response.Loop.exec(QEventLoop::ExcludeUserInputEvents);
        // 0 means success and 1 cancellation; any other code, a timeout or an invalid reply stays
        // Unavailable, which lets Apply fall back to the commands.
        if (response.Arrived && response.Code == 0) answer = PortalAnswer::Done;
        if (response.Arrived && response.Code == 1) answer = PortalAnswer::Cancelled;
    }
    // Both subscriptions are removed before response is destroyed at return, so no later signal
    // reaches it.
    bus.disconnect(service, requestPath, requestInterface, responseSignal, &response,
                   SLOT(onResponse(uint, QVariantMap)));
    if (reply.isValid() && reply.value().path() != requestPath)
        bus.disconnect(service, reply.value().path(), requestInterface, responseSignal, &response,
                       SLOT(onResponse(uint, QVariantMap)));
    return answer;
}

WallpaperSetter::WallpaperSetter()
    : Run(&RunCommand),
      Portal(&AskWallpaperPortal),
      CurrentDesktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP")) {}

QString WallpaperSetter::DataFolder() {
    // An empty or relative XDG_DATA_HOME falls back to the home data folder: with it unset and
    // home /home/u, the result is /home/u/.local/share/vellumaire.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // XDG base directories that are not absolute are ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/vellumaire"));
}

QString WallpaperSetter::Write(const Bitmap24& picture) {
    // A non-empty Folder overrides the XDG location.
    const QString folder = Folder.isEmpty() ? DataFolder() : Folder;
    if (!QDir().mkpath(folder))
        throw FileError("Cannot create the folder " + folder.toStdString() +
                        " for the wallpaper picture");
    // The file name is the same every time, so each call overwrites the previous picture.
    const QString path = folder + QStringLiteral("/Vellumaire.bmp");
    SaveBmpFile(path.toStdString(), picture);
    return path;
}

WallpaperResult WallpaperSetter::Set(const Bitmap24& picture) {
    // A failure to create the folder throws out of Write, so Apply is not reached.
    return Apply(Write(picture));
}

bool WallpaperSetter::TryGnome(const QString& path) {
    const QString uri = QUrl::fromLocalFile(path).toString();
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    if (!Run(QStringLiteral("gsettings"),
             {QStringLiteral("set"), schema, QStringLiteral("picture-uri"), uri})
             .Succeeded())
        return false;
    // Without a settings service the value is kept nowhere: it must read back.
    const CommandOutcome check = Run(QStringLiteral("gsettings"), {QStringLiteral("get"), schema,
                                                                   QStringLiteral("picture-uri")});
    // gsettings prints the string in quotes, so the check looks for the URI inside the output
    // instead of comparing the whole output.
    if (!check.Succeeded() || !QString::fromUtf8(check.Output).contains(uri)) return false;
    // The dark style's picture (GNOME 42 and later; older ones lack the key) and the
    // picture stretched over the screen, not tiled.
    Run(QStringLiteral("gsettings"),
        {QStringLiteral("set"), schema, QStringLiteral("picture-uri-dark"), uri});
    // The results of these two settings are ignored; the wallpaper counts as set once picture-uri
    // reads back.
    Run(QStringLiteral("gsettings"),
        {QStringLiteral("set"), schema, QStringLiteral("picture-options"),
         QStringLiteral("stretched")});
    return true;
}

bool WallpaperSetter::TryKde(const QString& path) {
    // Success rests on the tool's own exit report; nothing is read back.
    return Run(QStringLiteral("plasma-apply-wallpaperimage"), {path}).Succeeded();
}

bool WallpaperSetter::TryXfce(const QString& path) {
    // Every monitor and workspace has its own "last-image" property.
    const CommandOutcome list =
        Run(QStringLiteral("xfconf-query"),
            {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-l")});
    if (!list.Succeeded()) return false;
    bool any = false;
    // Each listed property ending in /last-image is set, and lines not starting with '/' are
    // skipped; the result is true if at least one set succeeded, and false for an empty list.
    for (const QByteArray& line : list.Output.split('\n')) {
        const QString property = QString::fromUtf8(line.trimmed());
        if (!property.startsWith(QLatin1Char('/')) ||
            !property.endsWith(QStringLiteral("/last-image")))
            continue;
        if (Run(QStringLiteral("xfconf-query"),
                {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"),
                 property, QStringLiteral("-s"), path})
                .Succeeded())
            any = true;
    }
    return any;
}

WallpaperResult WallpaperSetter::Apply(const QString& path) {
    WallpaperResult result;
    result.Path = path;
    const PortalAnswer answer =
        Portal ? Portal(QUrl::fromLocalFile(path).toString()) : PortalAnswer::Unavailable;
    if (answer == PortalAnswer::Done) {
        result.Set = true;
        result.Method = QStringLiteral("portal");
        return result;
    }
    // The user declined in the portal, so the desktop commands are not tried.
    if (answer == PortalAnswer::Cancelled) {
        result.Cancelled = true;
        return result;
    }
    struct Candidate {
        const char* name;
        QStringList desktops;  // names in XDG_CURRENT_DESKTOP
        bool (WallpaperSetter::*attempt)(const QString&);
    };
    std::vector<Candidate> candidates = {
        {"gnome",
         {QStringLiteral("GNOME"), QStringLiteral("Unity"), QStringLiteral("Budgie"),
          QStringLiteral("ubuntu")},
         &WallpaperSetter::TryGnome},
        {"kde", {QStringLiteral("KDE")}, &WallpaperSetter::TryKde},
        {"xfce", {QStringLiteral("XFCE")}, &WallpaperSetter::TryXfce},
    };
    // A known desktop gets its own command only: another desktop's settings would change
    // nothing on the screen and leave a setting behind. An unnamed one tries them all.
    const QStringList current = CurrentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (!current.isEmpty()) {
        // Candidates matching none of the names are dropped, ignoring case: "ubuntu:GNOME" keeps
        // only gnome, and a desktop matching none, such as "LXQt", empties the list and goes
        // straight to the message.
        std::erase_if(candidates, [&](const Candidate& c) {
            return std::none_of(c.desktops.begin(), c.desktops.end(), [&](const QString& d) {
                return current.contains(d, Qt::CaseInsensitive);
            });
        });
    }
    // Candidates run in list order, and the first success stops the loop; Method records that
    // candidate's name.
    for (const Candidate& candidate : candidates) {
        if ((this->*candidate.attempt)(path)) {
            result.Set = true;
            result.Method = QLatin1String(candidate.name);
            return result;
        }
    }
    // The message names all three desktops, even when the filter tried fewer.
    result.Message = QStringLiteral(
                         "The wallpaper could not be set: neither the desktop portal nor the "
                         "settings of GNOME, KDE Plasma or Xfce answered. The picture is saved as "
                         "%1; choose it in your desktop's wallpaper settings.")
                         .arg(path);
    return result;
}

}  // namespace vm

#include "Wallpaper.moc"
