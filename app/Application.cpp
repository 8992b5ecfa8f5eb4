#include "app/Application.h"

#include <cxxabi.h>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <typeinfo>

#include "app/Download.h"
#include "app/FullScreenView.h"
#include "app/Icons.h"
#include "app/MainWindow.h"
#include "app/MeasureRun.h"
#include "app/ParametersWindow.h"
#include "app/Program.h"
#include "app/Screenshots.h"
#include "app/SplashWindow.h"
#include "app/Themes.h"
#include "app/UpdateCheck.h"
#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/ParameterFile.h"
#include "engine/SettingsFile.h"

namespace vm {

namespace {

QString ClassName(const std::exception& error) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
    QString text = QString::fromLatin1(status == 0 && name ? name : typeid(error).name());
    std::free(name);
    return text;
}

// A window whose creation fails is reported in three boxes; the start goes on.
void Guarded(const QString& component, const std::function<void()>& create) {
    try {
        create();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Vellumaire"),
                              QStringLiteral("Error creating ") + component);
        QMessageBox::critical(nullptr, QStringLiteral("Vellumaire"),
                              QStringLiteral("Exception class name = ") + ClassName(error));
        QMessageBox::critical(
            nullptr, QStringLiteral("Vellumaire"),
            QStringLiteral("Exception message = ") + QString::fromLocal8Bit(error.what()));
    }
}

constexpr const char* kNoDisplayMessage =
    "vellumaire: no display: use -silent to draw without windows\n";

// Whether a window system can be reached: a platform chosen by QT_QPA_PLATFORM (Qt
// reports its own failure, see QuitOnFatalStartMessage), or an X11 or Wayland display.
bool DisplayNamed() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// While the application starts, a fatal message (no platform plugin could start) ends
// the program with a message and an exit code instead of an abort and a core dump.
void QuitOnFatalStartMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    const QByteArray local = text.toLocal8Bit();
    std::fprintf(stderr, "%s\n", local.constData());
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplayMessage, stderr);
        std::_Exit(1);
    }
}

// TForm1.FormShow: what the first argument names is opened once the window shows.
void ServeCommandLine(MainWindow& main, ParametersWindow* parameters, const Command& command) {
    const QString target = QString::fromStdString(command.Target());
    switch (command.Kind) {
        case CommandKind::OpenImage:
            main.LoadImageFile(target);
            break;
        case CommandKind::LoadParameters:
            if (!QFileInfo::exists(target)) {
                QMessageBox::information(&main, QStringLiteral("Vellumaire"),
                                         QStringLiteral("File not found"));
                break;
            }
            try {
                LoadParameterFile(target.toStdString(), main.Model().Parameters);
            } catch (const std::exception& error) {
                QMessageBox::information(&main, QStringLiteral("Vellumaire"),
                                         QString::fromLocal8Bit(error.what()));
            }
            if (parameters) parameters->onStyleRowChosen(main.Model().Parameters.SelectedRow());
            break;
        case CommandKind::StartApplication: {
            // An argument the program cannot open is said, not silently dropped.
            if (command.Arguments.empty() || command.Arguments.front().empty()) break;
            const QString name = QString::fromStdString(command.Arguments.front());
            QMessageBox::information(
                &main, QStringLiteral("Vellumaire"),
                QStringLiteral("\"%1\" cannot be opened: Vellumaire opens %2 pictures and "
                               "parameter files (.vmp).")
                    .arg(name, QString::fromUtf8(
                                   kReadablePictureFormats.data(),
                                   static_cast<qsizetype>(kReadablePictureFormats.size()))));
            break;
        }
        case CommandKind::Download:
            // A failure is said in a message; the start-up pictures stay.
            DownloadSource(main, ProgramNetwork(), target);
            break;
        default:
            break;
    }
}

}  // namespace

int RunWindowProgram(int& argc, char** argv, const Command& command) {
    if (!DisplayNamed()) {
        std::fputs(kNoDisplayMessage, stderr);
        return 1;
    }
    const QtMessageHandler previousHandler = qInstallMessageHandler(QuitOnFatalStartMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    QApplication::setApplicationName(QStringLiteral("Vellumaire"));
    // Matches the installed desktop entry, so window managers find its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vellumaire.Vellumaire"));
    QApplication::setWindowIcon(ProgramIcon());

    auto splash = std::make_unique<SplashWindow>();
    splash->show();
    QCoreApplication::processEvents();
    ApplyTheme(app, Theme::Charcoal);
    splash->SetProgress(QStringLiteral("0 %"));

    Program program;
    // The settings of the last session; the screenshot mode shows the start values.
    if (!ScreenshotsRequested() && !MeasurementRequested()) {
        program.SettingsPath =
            SettingsFilePath(QCoreApplication::applicationDirPath().toStdString());
        LoadSettingsFile(program.SettingsPath, program.StoredSettings());
    }
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<ParametersWindow> parameters;
    std::unique_ptr<FullScreenView> fullScreen;

    Guarded(QStringLiteral("Form1"), [&] {
        main = std::make_unique<MainWindow>(program);
        program.Host.Attach(main.get(), nullptr);
        main->ShowStartupPictures([&splash] { splash->AnimateVersionLabel(); });
        RefreshUpdateCommand(*main);
    });
    // The credits, manual brush, resize, modify-source, text, donation, batch and about
    // windows come later; their steps still count.
    splash->SetProgress(QStringLiteral("10 %"));
    splash->SetProgress(QStringLiteral("20 %"));
    splash->SetProgress(QStringLiteral("30 %"));
    splash->SetProgress(QStringLiteral("40 %"), false);
    splash->SetProgress(QStringLiteral("50 %"));
    splash->SetProgress(QStringLiteral("60 %"));
    splash->SetProgress(QStringLiteral("70 %"));
    Guarded(QStringLiteral("Form4"), [&] {
        if (!main) throw Error("the main window is missing");
        parameters = std::make_unique<ParametersWindow>(program, *main);
        main->SetParametersWindow(parameters.get());
        program.Host.Attach(main.get(), parameters.get());
        parameters->SetTheme(main->CurrentTheme());
    });
    splash->SetProgress(QStringLiteral("80 %"));
    splash->SetProgress(QStringLiteral("90 %"));
    splash->SetProgress(QStringLiteral("100 %"));
    Guarded(QStringLiteral("Form7"), [&] { fullScreen = std::make_unique<FullScreenView>(); });
    splash->SetProgress(QStringLiteral("100 %"));

    splash->FadeOut();
    splash.reset();
    if (fullScreen) {
        fullScreen->Prepare(Bitmap24());
        fullScreen->show();
        fullScreen->hide();
    }
    if (!main) return 1;
    main->ApplyStoredPlacement();
    main->show();
    main->raise();
    main->activateWindow();
    ServeCommandLine(*main, parameters.get(), command);
    if (parameters) ScheduleScreenshotsFromEnvironment(*main, *parameters);
    if (parameters) ScheduleMeasurementFromEnvironment(*main, *parameters);
    const int code = app.exec();
    // The windows go before the program model they show.
    parameters.reset();
    main.reset();
    return code;
}

}  // namespace vm
