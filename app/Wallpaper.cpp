#include "app/Wallpaper.h"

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

constexpr int kCommandTimeoutMs = 15000;
constexpr int kPortalTimeoutMs = 60000;  // the portal may show its own dialog first

// Receives the portal's Response signal for one request.
class PortalResponse : public QObject {
    Q_OBJECT
  public:
    uint Code = 2;
    bool Arrived = false;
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
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(kCommandTimeoutMs)) return outcome;
    outcome.Started = true;
    if (!process.waitForFinished(kCommandTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return outcome;
    }
    outcome.Output = process.readAllStandardOutput();
    outcome.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return outcome;
}

PortalAnswer AskWallpaperPortal(const QString& fileUri) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return PortalAnswer::Unavailable;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Wallpaper"), QStringLiteral("SetWallpaperURI"));
    QVariantMap options;
    options.insert(QStringLiteral("show-preview"), false);
    options.insert(QStringLiteral("set-on"), QStringLiteral("background"));
    call << QString() << fileUri << options;
    const QDBusReply<QDBusObjectPath> reply = bus.call(call, QDBus::Block, 10000);
    if (!reply.isValid()) return PortalAnswer::Unavailable;
    PortalResponse response;
    if (!bus.connect(QStringLiteral("org.freedesktop.portal.Desktop"), reply.value().path(),
                     QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                     &response, SLOT(onResponse(uint, QVariantMap))))
        return PortalAnswer::Unavailable;
    QTimer::singleShot(kPortalTimeoutMs, &response.Loop, &QEventLoop::quit);
    // The answer may have come before the connection was made; it then never arrives
    // here, and the wait ends at the time limit.
    if (!response.Arrived) response.Loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!response.Arrived) return PortalAnswer::Unavailable;
    if (response.Code == 0) return PortalAnswer::Done;
    if (response.Code == 1) return PortalAnswer::Cancelled;
    return PortalAnswer::Unavailable;
}

WallpaperSetter::WallpaperSetter()
    : Run(&RunCommand),
      Portal(&AskWallpaperPortal),
      CurrentDesktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP")) {}

QString WallpaperSetter::DataFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // The base directory specification ignores relative paths.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/vellumaire"));
}

QString WallpaperSetter::Write(const Bitmap24& picture) {
    const QString folder = Folder.isEmpty() ? DataFolder() : Folder;
    if (!QDir().mkpath(folder))
        throw FileError("Cannot create the folder " + folder.toStdString() +
                        " for the wallpaper picture");
    const QString path = folder + QStringLiteral("/Vellumaire.bmp");
    SaveBmpFile(path.toStdString(), picture);
    return path;
}

WallpaperResult WallpaperSetter::Set(const Bitmap24& picture) {
    return Apply(Write(picture));
}

bool WallpaperSetter::TryGnome(const QString& path) {
    const QString uri = QUrl::fromLocalFile(path).toString();
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    if (!Run(QStringLiteral("gsettings"),
             {QStringLiteral("set"), schema, QStringLiteral("picture-uri"), uri})
             .Succeeded())
        return false;
    // The dark style's picture (GNOME 42 and later; older ones lack the key) and the
    // picture stretched over the screen, not tiled.
    Run(QStringLiteral("gsettings"),
        {QStringLiteral("set"), schema, QStringLiteral("picture-uri-dark"), uri});
    Run(QStringLiteral("gsettings"),
        {QStringLiteral("set"), schema, QStringLiteral("picture-options"),
         QStringLiteral("stretched")});
    return true;
}

bool WallpaperSetter::TryKde(const QString& path) {
    return Run(QStringLiteral("plasma-apply-wallpaperimage"), {path}).Succeeded();
}

bool WallpaperSetter::TryXfce(const QString& path) {
    // Every monitor and workspace has its own "last-image" property.
    const CommandOutcome list =
        Run(QStringLiteral("xfconf-query"),
            {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-l")});
    if (!list.Succeeded()) return false;
    bool any = false;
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
    // The running desktop's own command first; the others keep their order.
    const QStringList current = CurrentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    std::stable_partition(candidates.begin(), candidates.end(), [&](const Candidate& c) {
        return std::any_of(c.desktops.begin(), c.desktops.end(), [&](const QString& d) {
            return current.contains(d, Qt::CaseInsensitive);
        });
    });
    for (const Candidate& candidate : candidates) {
        if ((this->*candidate.attempt)(path)) {
            result.Set = true;
            result.Method = QLatin1String(candidate.name);
            return result;
        }
    }
    result.Message = QStringLiteral(
                         "The wallpaper could not be set: neither the desktop portal nor the "
                         "GNOME, KDE Plasma or Xfce settings answered. The picture is saved as "
                         "%1; choose it in your desktop's wallpaper settings.")
                         .arg(path);
    return result;
}

}  // namespace vm

#include "Wallpaper.moc"
