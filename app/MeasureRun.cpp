/*
 * Runs a one-shot timing measurement chosen by environment variables, driven by 50 ms polling
 * timers on the main window's event loop. ScheduleMeasurementFromEnvironment picks either the run
 * or the open measurement. Each one polls until the start-up has finished and the model is not
 * busy, does its work, prints one line to standard error and ends the application's event loop
 * through Finish. The run measurement goes through two phases held in a shared Step: first it
 * presses "Draw!", then it waits for the run count to move and the busy flag to drop.
 */
#include "app/MeasureRun.h"

#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/ParametersWindow.h"
#include "app/Program.h"
#include "engine/SilentMode.h"

namespace vm {

namespace {

// An unset variable and one set to the empty string both give nullptr, so "NAME=" counts as not
// set.
const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// User and system time of the whole process so far, in seconds.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    // Microseconds are scaled to seconds and added: 2 s with 500000 us gives 2.5.
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Stops the poll so no further tick runs, flushes the report line out of stderr's buffer and ends
// the event loop with code: 0 after a report, 3 when the picture could not be opened.
void Finish(QTimer* poll, int code) {
    poll->stop();
    std::fflush(stderr);
    QCoreApplication::exit(code);
}

// Splits on spaces with empty pieces skipped, so repeated spaces separate nothing; a lone "-"
// becomes an empty argument, e.g. "3 - 40" gives {"3", "", "40"}.
void ScheduleRun(MainWindow& main, ParametersWindow& parameters, const QString& text) {
    std::vector<std::string> arguments;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        arguments.push_back(word == QLatin1String("-") ? std::string() : word.toStdString());
    SilentSettings settings;
    // Bad arguments end the process at once with status 2, before any timer is started.
    try {
        settings = ParseSilentSettings(arguments);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "measure-run: %s\n", error.what());
        std::exit(2);
    }
    struct Step {
        int phase = 0;
        int runs = 0;
        double cpuBefore = 0;
        QElapsedTimer wall;
    };
    // Held through a shared pointer because the lambda is not mutable: the captured pointer lets
    // each tick change the phase and the counters for the next one.
    auto step = std::make_shared<Step>();
    // Parented to the main window, so it goes away with it.
    auto* poll = new QTimer(&main);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, &main, [&main, &parameters, settings, poll, step] {
        RunState& state = main.Model().State;
        if (step->phase == 0) {
            // Phase 0 waits for the start-up and for any run already going before pressing
            // "Draw!".
            if (!main.StartFinished() || state.Busy) return;
            DrawingParameters& values = main.Model().Parameters;
            ApplySilentSettings(settings, values);
            // The parameters window shows the chosen row and values, as after a parameter file.
            parameters.onStyleRowChosen(values.SelectedRow());
            // The run count before the press lets phase 1 tell that the press began a new run.
            step->runs = main.RunsStarted();
            step->cpuBefore = ProcessCpuSeconds();
            step->wall.start();
            parameters.onDraw();
            step->phase = 1;
            return;
        }
        // Requiring the count to move keeps a tick that comes before the new run starts from
        // reading the idle state as its end.
        if (main.RunsStarted() == step->runs || state.Busy) return;
        const double cpu = ProcessCpuSeconds() - step->cpuBefore;
        const DrawingParameters& values = main.Model().Parameters;
        // The style is printed one-based from StyleCode.
        std::fprintf(stderr,
                     "measure-run: style %d values %d %d %d %d %d cpu_before_run %.3f cpu_run "
                     "%.3f wall_run %.3f\n",
                     values.StyleCode() + 1, values.Slot(0), values.Slot(1), values.Slot(2),
                     values.Slot(3), values.Slot(4), step->cpuBefore, cpu,
                     static_cast<double>(step->wall.elapsed()) / 1000.0);
        Finish(poll, 0);
    });
    poll->start();
}

void ScheduleOpen(MainWindow& main, const QString& path) {
    auto* poll = new QTimer(&main);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, &main, [&main, path, poll] {
        if (!main.StartFinished() || main.Model().State.Busy) return;
        // Stopped before the work, so no later tick starts a second open while this one runs.
        poll->stop();
        const double cpuBefore = ProcessCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        const bool loaded = main.LoadImageFile(path);
        // Both panels and the status line on screen: painted now and sent to the server.
        main.repaint();
        QGuiApplication::sync();
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
        // Times are taken even when the load fails, but only a success prints them; a failure ends
        // with code 3.
        if (!loaded) {
            std::fprintf(stderr, "measure-open: could not open %s\n", qPrintable(path));
            Finish(poll, 3);
            return;
        }
        std::fprintf(stderr, "measure-open: cpu %.3f wall %.3f\n", cpu, seconds);
        Finish(poll, 0);
    });
    poll->start();
}

}  // namespace

bool MeasurementRequested() {
    return Variable("VELLUMAIRE_MEASURE_RUN") || Variable("VELLUMAIRE_MEASURE_OPEN");
}

void ScheduleMeasurementFromEnvironment(MainWindow& main, ParametersWindow& parameters) {
    // The run measurement wins when both variables are set.
    if (const char* run = Variable("VELLUMAIRE_MEASURE_RUN"))
        ScheduleRun(main, parameters, QString::fromLocal8Bit(run));
    else if (const char* open = Variable("VELLUMAIRE_MEASURE_OPEN"))
        ScheduleOpen(main, QString::fromLocal8Bit(open));
}

}  // namespace vm
