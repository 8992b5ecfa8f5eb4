// The main window's languages and the settings file: the language menu, applying a
// language to every window at once, the choice from the user's locale, and the
// window's part of the settings (placement, style, folders).
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTranslator>

#include "app/MainWindow.h"
#include "app/ParametersWindow.h"
#include "app/Program.h"
#include "engine/SettingsFile.h"
#include "i18n/Languages.h"

namespace vm {

namespace {

// The translations of Qt's own texts for a language, or none (English, or none shipped).
std::unique_ptr<QTranslator> QtTranslationsFor(const LanguageInfo& language) {
    if (language.LocaleCodes.empty() || language.Name == "English") return nullptr;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto translator = std::make_unique<QTranslator>();
    for (const std::string& code : language.LocaleCodes) {
        const QLocale locale(QString::fromStdString(code));
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
            return translator;
    }
    return nullptr;
}

}  // namespace

void MainWindow::BuildLanguageMenu() {
    languageMenu_ = new QMenu(this);
    languageMenu_->setObjectName(QStringLiteral("Languages1"));
    languageGroup_ = new QActionGroup(this);
    for (const LanguageInfo& language : Languages()) {
        QAction* item = languageMenu_->addAction(QString::fromStdString(language.MenuCaption));
        item->setObjectName(QString::fromStdString(language.Name) + QStringLiteral("1"));
        item->setData(QString::fromStdString(language.Name));
        item->setCheckable(true);
        languageGroup_->addAction(item);
        const std::string name = language.Name;
        connect(item, &QAction::triggered, this, [this, name] { ApplyLanguageNamed(name); });
    }
    QAction* change = Action(ActionId::ChangeLanguage);
    change->setMenu(languageMenu_);
    change->setEnabled(true);
}

void MainWindow::ApplyLanguage(const LanguageInfo& language) {
    program_.Settings.LanguageName = language.Name;
    program_.Parameters.ApplyLanguage(language.Table());

    // Qt's standard buttons and dialogs follow through its own translations. The
    // program decides the layout direction itself: said once, a translation no longer
    // turns every window around.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    if (qtTranslator_) QCoreApplication::removeTranslator(qtTranslator_.get());
    qtTranslator_ = QtTranslationsFor(language);
    if (qtTranslator_) QCoreApplication::installTranslator(qtTranslator_.get());

    const Qt::LayoutDirection direction = language.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    setLayoutDirection(direction);
    // Menus open as windows of their own and do not inherit the direction.
    for (QMenu* menu : findChildren<QMenu*>()) menu->setLayoutDirection(direction);

    // Every window takes its texts again now, not when the event loop gets to it.
    QEvent change(QEvent::LanguageChange);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!window->parentWidget()) QCoreApplication::sendEvent(window, &change);

    for (QAction* item : languageGroup_->actions())
        item->setChecked(item->data().toString().toStdString() == language.Name);
}

void MainWindow::ApplyLanguageNamed(const std::string& name) {
    const LanguageInfo* language = FindLanguage(name);
    if (!language) language = FindLanguage("English");
    if (!language) language = &Languages().front();
    ApplyLanguage(*language);
}

void MainWindow::ApplyCurrentLanguage() {
    ApplyLanguageNamed(program_.Settings.LanguageName);
}

void MainWindow::ChooseLanguageFromLocale() {
    // A name no built-in language has (a damaged settings file) counts as no choice.
    std::string& name = program_.Settings.LanguageName;
    if (name != kNoLanguage && FindLanguage(name)) return;
    QString locale;
    if (LocaleName) {
        locale = LocaleName();
    } else {
        // The user's interface languages, most wanted first ("fr-CA"), as the toolkit
        // reads them from LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
        const QStringList wanted = QLocale::system().uiLanguages();
        locale = wanted.isEmpty() ? QLocale::system().name() : wanted.front();
    }
    locale.replace(QLatin1Char('-'), QLatin1Char('_'));
    name = LanguageForLocaleName(locale.toStdString());
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) ApplyTexts();
    QMainWindow::changeEvent(event);
}

void MainWindow::ApplyStoredPlacement() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect desktop = screen->virtualGeometry();
    const WindowGeometry current{false, x(), y(), width(), height()};
    const WindowGeometry placed =
        PlaceOnDesktop(program_.Settings.Placement, current, desktop.width(), desktop.height());
    resize(placed.Width, placed.Height);
    move(placed.Left, placed.Top);
    if (placed.Maximised) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::WriteSettings() {
    ProgramSettings& settings = program_.Settings;
    settings.Placement = PlacementOf(isMaximized(), x(), y(), width(), height());
    // The style the menu shows; before the first idle moment that is still the stored one.
    if (startFinished_) settings.SkinNumber = static_cast<int>(theme_);
    if (program_.SettingsPath.empty()) return;
    SaveSettingsFile(program_.SettingsPath, settings, program_.Parameters.Finishing(),
                     program_.Links);
}

}  // namespace vm
