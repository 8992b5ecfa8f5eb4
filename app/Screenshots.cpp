/*
 * Drives a screenshot session with a polling timer that fires every 250 ms. A shared Step record
 * holds the phase and the tick counts. The first phase waits for start-up and applies the
 * language, zoom, style row and preview settings. The next saves the parameters window (with and
 * without its style list) once the preview is idle, and starts a draw. Then it waits for the run,
 * saves the main window, and steps through the themes saving both windows each time. When the next
 * theme would be Charcoal, it grabs the whole screen and quits. An unknown language or a run that
 * never finishes ends the application with exit code 2.
 */
#include "app/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/MainWindow.h"
#include "app/ParametersWindow.h"
#include "app/Program.h"
#include "i18n/Languages.h"

namespace vm {

namespace {

void Save(QWidget& window, const QString& path) {
    const QPixmap shot = window.grab();
    // The outcome is only reported on stderr. The session goes on whether or not the file was
    // written.
    if (shot.save(path))
        std::fprintf(stderr, "screenshot: %s\n", qPrintable(path));
    else
        std::fprintf(stderr, "screenshot: could not write %s\n", qPrintable(path));
}

}  // namespace

bool ScreenshotsRequested() {
    const char* folder = std::getenv("VELLUMAIRE_SCREENSHOTS");
    // An unset variable and an empty one both answer no.
    return folder && *folder;
}

void ScheduleScreenshotsFromEnvironment(MainWindow& main, ParametersWindow& parameters) {
    const char* folder = std::getenv("VELLUMAIRE_SCREENSHOTS");
    if (!folder || !*folder) return;
    const QString dir = QString::fromLocal8Bit(folder);
    QDir().mkpath(dir);
    // Start-up settles, the parameters window shows its preview, then a run draws.
    auto* poll = new QTimer(&main);
    poll->setInterval(250);
    struct Step {
        int phase = 0;
        int ticks = 0;
        int runs = 0;
    };
    // The step state lives in a shared object because the lambda is not mutable. The captured
    // pointer lets every tick update the same counters.
    auto step = std::make_shared<Step>();
    QObject::connect(poll, &QTimer::timeout, &main, [&main, &parameters, dir, poll, step] {
        ++step->ticks;
        const RunState& state = main.Model().State;
        switch (step->phase) {
            case 0:
                // Eight ticks at 250 ms give start-up about two seconds.
                if (step->ticks < 8) return;
                if (const char* language = std::getenv("VELLUMAIRE_SCREENSHOTS_LANGUAGE");
                    language && *language) {
                    // An unknown language name stops the timer and exits with code 2 before any
                    // picture is saved.
                    if (!FindLanguage(language)) {
                        std::fprintf(stderr, "screenshot: no built-in language \"%s\"\n", language);
                        poll->stop();
                        QCoreApplication::exit(2);
                        return;
                    }
                    main.ApplyLanguageNamed(language);
                }
                main.FitZoom();
                // std::atoi reads text that is not a number as row 0.
                if (const char* row = std::getenv("VELLUMAIRE_SCREENSHOTS_ROW"))
                    parameters.onStyleRowChosen(std::atoi(row));
                main.onDrawingParameters();
                parameters.ResetPreviewRegion(false);
                // A region of 400 x 400 pixels shows more of the picture at a glance.
                parameters.ZoomSlider()->setValue(PreviewRegion::SliderForZoom(50));
                step->phase = 1;
                step->ticks = 0;
                return;
            case 1:
                // The parameters window is saved only after at least ten ticks (2.5 seconds) and
                // only once no preview is busy.
                if (step->ticks < 10 || state.PreviewBusyCode != 0) return;
                Save(parameters, dir + QStringLiteral("/parameters.png"));
                parameters.ShowStyleList(true);
                // Pending events are processed so the opened style list is painted before the
                // grab.
                QCoreApplication::processEvents();
                Save(parameters, dir + QStringLiteral("/parameters-list.png"));
                parameters.ShowStyleList(false);
                // The run count is taken before the draw. Phase 2 can then tell a new run from the
                // old one: it waits while the count is unchanged or a run is busy.
                step->runs = main.RunsStarted();
                parameters.onDraw();
                step->phase = 2;
                step->ticks = 0;
                return;
            case 2:
                if (main.RunsStarted() == step->runs || state.Busy) {
                    // 2400 ticks at 250 ms is ten minutes. After that the session ends with exit
                    // code 2.
                    if (step->ticks > 2400) QCoreApplication::exit(2);
                    return;
                }
                step->phase = 3;
                step->ticks = 0;
                return;
            case 3:
                // Six ticks, 1.5 seconds, let the main window repaint the result before it is
                // saved.
                if (step->ticks < 6) return;
                Save(main, dir + QStringLiteral("/main.png"));
                step->phase = 4;
                step->ticks = 0;
                return;
            default: {
                // The same two windows in the other themes, for judging the colours.
                if (step->ticks < 3) return;
                // Every third tick moves on to the next theme. The tick count is reset after each
                // save.
                const Theme theme = NextTheme(main.CurrentTheme());
                if (theme == Theme::Charcoal) {
                    main.SetTheme(theme);
                    // The whole screen with the parameters window collapsed to its thumbnail.
                    parameters.ShowWindow();
                    parameters.Collapse();
                    QCoreApplication::processEvents();
                    if (QScreen* screen = QGuiApplication::primaryScreen())
                        screen->grabWindow(0).save(dir + QStringLiteral("/screen-collapsed.png"));
                    poll->stop();
                    QCoreApplication::quit();
                    return;
                }
                main.SetTheme(theme);
                QCoreApplication::processEvents();
                // The file names carry the theme's name in lower case, as main-<name>.png and
                // parameters-<name>.png. The parameters window is saved only while it is visible.
                const QString name = ThemeName(theme).toLower();
                Save(main, dir + QStringLiteral("/main-%1.png").arg(name));
                if (parameters.isVisible())
                    Save(parameters, dir + QStringLiteral("/parameters-%1.png").arg(name));
                step->ticks = 0;
            }
        }
    });
    poll->start();
}

}  // namespace vm
