/*
 * Builds the main window from two picture panels with a divider between them, a tool bar, a status
 * bar and the menus, and handles its themes, layout, keys, idle work and closing. The constructor
 * builds the panels and divider first, because SetTheme and the layout reach them, and builds the
 * tool bar before the menus that set its buttons' state. A filter installed on the whole
 * application sends each key meant for this window to onKeyDown or onKeyUp before the focused
 * control handles it. The event loop's aboutToBlock signal drives onApplicationIdle. That handler
 * clears the run flags and, the first time, schedules the rest of the start-up.
 */
#include "app/MainWindow.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QThread>
#include <QTranslator>
#include <QUrl>

#include "app/Icons.h"
#include "app/Opacity.h"
#include "app/ParametersWindow.h"
#include "app/PicturePanel.h"
#include "app/Program.h"
#include "app/ToolBar.h"
#include "app/UpdateCheck.h"
#include "engine/DisplayMath.h"
#include "engine/SilentMode.h"

namespace vm {

namespace {

constexpr int kStatusBarHeight = 20;

// A one-pixel outline drawn around a control (Shape1 .. Shape4).
class OutlineFrame : public QWidget {
  public:
    // Mouse events pass through the outline to the control beneath it.
    explicit OutlineFrame(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // SetTheme sets this colour, and paintEvent draws with it.
    QColor Colour;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(Colour);
        // The minus ones keep the right and bottom lines inside the widget; a 10-pixel-wide frame
        // draws from column 0 to column 9.
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
};

// The divider between the panels: the window colour, a split cursor.
class Divider : public Hooked<QWidget> {
  public:
    // Auto-fill makes the palette's Window colour, which SetTheme sets, paint the whole divider.
    explicit Divider(QWidget* parent) : Hooked<QWidget>(parent) {
        setCursor(Qt::SplitHCursor);
        setAutoFillBackground(true);
    }
};

// IntRect holds left, top, width and height in the order QRect's constructor takes them.
QRect ToQRect(const IntRect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}

// An unchecked cast; it is only applied to the mouse event types the hooks are registered for.
QMouseEvent* Mouse(QEvent* event) {
    return static_cast<QMouseEvent*>(event);
}

}  // namespace

MainWindow::MainWindow(Program& program, QWidget* parent) : QMainWindow(parent), program_(program) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Vellumaire"));
    setWindowIcon(ProgramIcon());
    setMinimumSize(770, 110);
    setContextMenuPolicy(Qt::PreventContextMenu);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client_);

    // One outline each for the tool bar, the result panel, the source panel and the status bar, in
    // the order LayOutControls places them.
    for (int i = 0; i < 4; ++i) {
        outlines_[i] = new OutlineFrame(client_);
        outlines_[i]->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
    }
    BuildPanels();
    BuildToolBar();
    BuildStatusBar();
    BuildMenus();
    BuildRecentMenu();
    UpdateTitle();
    BuildZoomKeys();
    ApplyTexts();
    UpdateLinkCommands();

    // Precise timing for the 25 ms repeat of a held keypad zoom key.
    repeatingZoomTimer_.setTimerType(Qt::PreciseTimer);
    connect(&repeatingZoomTimer_, &QTimer::timeout, this, &MainWindow::onRepeatingZoomTick);
    // The coasting timer ticks every 100 ms, and a keypad zoom key press stops it.
    coastingTimer_.setInterval(100);
    connect(&coastingTimer_, &QTimer::timeout, this, &MainWindow::onCoastingTick);
    // A one-shot 300 ms guard that ends in onClickGuardEnd.
    clickGuardTimer_.setSingleShot(true);
    clickGuardTimer_.setInterval(300);
    connect(&clickGuardTimer_, &QTimer::timeout, this, &MainWindow::onClickGuardEnd);
    runTimer_.OnTick = [this] { onRunTimer(); };

    // Keys reach the window before its controls.
    qApp->installEventFilter(this);

    // The idle handler: the event loop is about to wait because nothing is pending.
    // A nested loop (a message box, a modal dialog) is not the program going idle.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            // Level 1 is the main loop. A message box's nested loop raises the level, so idle work
            // waits until the box closes.
            if (QThread::currentThread()->loopLevel() <= 1) onApplicationIdle();
        });
    }

    // Charcoal is used until FirstIdleMoment applies the saved skin number.
    SetTheme(Theme::Charcoal);
    resize(1180, 760);
}

// The filter sits on the application, which outlives this window, so it must be removed here.
MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
}

void MainWindow::ShowStartupPictures(const std::function<void()>& animateSplash) {
    WorkingImages& images = program_.Images;
    // Loads the start-up images and refreshes both pictures before the splash animation, if one is
    // given.
    program_.LoadStartup();
    sourcePanel_->Picture()->Refresh();
    resultPanel_->Picture()->Refresh();
    if (animateSplash) animateSplash();
    // The start-up pictures become the history's first two states; nothing to undo yet.
    images.StartWith(images.Source, images.Result);
    AfterHistoryStep();
    RefreshPictures();
    // The status line shows the source picture's name.
    WriteStatusLine(QString::fromStdString(images.SourceName));
    ZoomedDisplay();
    CenterImages();
}

// ---------------------------------------------------------------------------
// Construction of the controls

void MainWindow::BuildToolBar() {
    toolBar_ = new ToolBar(client_);
    // The tool bar asks for the current zoom through this callback instead of being told it.
    toolBar_->CurrentZoom = [this] { return zoom_; };
    toolBar_->OnButtonPressed = [this](int id, Qt::MouseButton button) {
        onToolButtonPressed(id, button);
    };
    toolBar_->OnButtonReleased = [this](int id, Qt::MouseButton button) {
        onToolButtonReleased(id, button);
    };
    toolBar_->OnZoomEntered = [this] { onZoomEntered(); };
}

void MainWindow::BuildPanels() {
    sourcePanel_ = new PicturePanel(false, client_);
    sourcePanel_->setObjectName(QStringLiteral("ScrollBox1"));
    resultPanel_ = new PicturePanel(true, client_);
    resultPanel_->setObjectName(QStringLiteral("ScrollBox2"));
    // The views keep pointers to program_.Images' Source and Result bitmaps.
    sourcePanel_->Picture()->SetImage(&program_.Images.Source);
    resultPanel_->Picture()->SetImage(&program_.Images.Result);

    for (const bool result : {false, true}) {
        PicturePanel* panel = result ? resultPanel_ : sourcePanel_;
        // Shadows are left out while a held zoom key repeats.
        panel->ShadowSuppressed = [this] { return repeatingZoomTimer_.isActive(); };
        // Returning false lets the enter event go on to the panel.
        panel->On(QEvent::Enter, [this](QEvent*) {
            toolBar_->HideHoverFrame();
            toolBar_->CloseZoomEntry();
            return false;
        });
        PictureView* picture = panel->Picture();
        // While the manual brush is on, the result picture's mouse paints.
        if (result)
            for (const QEvent::Type type :
                 {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease,
                  QEvent::MouseButtonDblClick})
                picture->On(type, [this](QEvent* event) { return BrushMouse(event); });
        picture->On(QEvent::MouseButtonPress, [this, result](QEvent* event) {
            onPicturePressed(result, Mouse(event));
            return true;
        });
        picture->On(QEvent::MouseMove, [this, result](QEvent* event) {
            onPictureDragged(result, Mouse(event));
            return true;
        });
        picture->On(QEvent::MouseButtonRelease, [this, result](QEvent*) {
            onPictureReleased(result);
            return true;
        });
        picture->On(QEvent::MouseButtonDblClick, [this, result](QEvent* event) {
            if (Mouse(event)->button() == Qt::LeftButton) onPictureDoubleClicked(result);
            return true;
        });
        // The result's hint shows only until the picture was first used; the source has none.
        picture->On(QEvent::ToolTip, [this, result](QEvent*) {
            // Returning true swallows the tool tip. The source always swallows it; the result does
            // so once its hint is off or while a run draws.
            return !result || !resultHintEnabled_ || program_.State.Busy;
        });
    }
    // The result picture also closes the zoom entry when the mouse enters the picture itself.
    resultPanel_->Picture()->On(QEvent::Enter, [this](QEvent*) {
        toolBar_->CloseZoomEntry();
        return false;
    });

    // Files dropped on the source panel are opened.
    sourcePanel_->setAcceptDrops(true);
    sourcePanel_->On(QEvent::DragEnter, [this](QEvent* event) {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        // The drag is accepted only if it carries URLs and no run is drawing.
        if (drag->mimeData()->hasUrls() && !program_.State.Busy) drag->acceptProposedAction();
        return true;
    });
    sourcePanel_->On(QEvent::Drop, [this](QEvent* event) {
        auto* drop = static_cast<QDropEvent*>(event);
        QStringList paths;
        // Non-local URLs are left out, so DropFiles gets local paths only, possibly none.
        for (const QUrl& url : drop->mimeData()->urls())
            if (url.isLocalFile()) paths << url.toLocalFile();
        drop->acceptProposedAction();
        DropFiles(paths);
        return true;
    });

    auto* divider = new Divider(client_);
    divider->setObjectName(QStringLiteral("ResizeImage"));
    divider->On(QEvent::MouseMove, [this](QEvent* event) {
        onDividerDragged(Mouse(event));
        return true;
    });
    divider->On(QEvent::MouseButtonRelease, [this](QEvent* event) {
        onDividerReleased(Mouse(event));
        return true;
    });
    divider->On(QEvent::MouseButtonDblClick, [this](QEvent*) {
        dividerDoubleClicked_ = true;
        return true;
    });
    divider_ = divider;
}

void MainWindow::BuildStatusBar() {
    statusBar_ = new QWidget(client_);
    statusBar_->setObjectName(QStringLiteral("Panel2"));
    // Lets a style sheet's background paint this plain QWidget.
    statusBar_->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(statusBar_);
    layout->setContentsMargins(2, 0, 6, 0);
    layout->setSpacing(6);
    // The source label takes the spare width (stretch 1). The progress bar and the percent label
    // start hidden.
    sourceLabel_ = new QLabel(statusBar_);
    sourceLabel_->setObjectName(QStringLiteral("Label1"));
    styleLabel_ = new QLabel(statusBar_);
    styleLabel_->setObjectName(QStringLiteral("Label4"));
    styleLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progressBar_ = new QProgressBar(statusBar_);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(false);
    progressBar_->setFixedWidth(260);
    progressBar_->hide();
    percentLabel_ = new QLabel(statusBar_);
    percentLabel_->setObjectName(QStringLiteral("Label3"));
    percentLabel_->setFixedWidth(44);
    percentLabel_->hide();
    layout->addWidget(sourceLabel_, 1);
    layout->addWidget(styleLabel_);
    layout->addWidget(progressBar_);
    layout->addWidget(percentLabel_);
}

// ---------------------------------------------------------------------------
// Themes and layout

void MainWindow::SetTheme(Theme theme) {
    theme_ = theme;
    // Skipped when the application object is not a QApplication.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        ApplyTheme(*app, theme);
    const Theme order[3] = {Theme::Charcoal, Theme::Obsidian, Theme::Slate};
    for (int i = 0; i < 3; ++i)
        if (themeActions_[i]) themeActions_[i]->setChecked(order[i] == theme);
    toolBar_->SetTheme(theme);
    const ThemeColours colours = ColoursOf(theme);
    for (QWidget* outline : outlines_) {
        static_cast<OutlineFrame*>(outline)->Colour = colours.outline;
        outline->update();
    }
    QPalette dividerPalette = divider_->palette();
    dividerPalette.setColor(QPalette::Window, colours.divider);
    divider_->setPalette(dividerPalette);
    sourcePanel_->SetTheme(theme);
    resultPanel_->SetTheme(theme);
    // The parameters window is themed only if it has been made.
    if (parameters_) parameters_->SetTheme(theme);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayOutControls();
}

void MainWindow::wheelEvent(QWheelEvent* event) {
    // A step away from the user zooms in by 5, toward the user out by 5 (not while the
    // manual brush paints).
    if (ManualBrushMode()) {
        event->accept();
        return;
    }
    // angleDelta().y() is positive when the wheel turns away from the user. Any non-zero step,
    // however large, moves the zoom by exactly 5, for example from 100 to 105.
    const int delta = event->angleDelta().y();
    if (delta > 0)
        SetZoom(zoom_ + 5);
    else if (delta < 0)
        SetZoom(zoom_ - 5);
    event->accept();
}

void MainWindow::LayOutControls() {
    // A window whose top has gone above the screen is pulled back to y = 0, unless it is
    // maximized.
    if (y() < 0 && !isMaximized()) move(x(), 0);
    // ComputeMainLayout gives every rectangle from the client size, the tool-bar and status-bar
    // heights, and dividerOffset_.
    const MainLayout l = ComputeMainLayout(client_->width(), client_->height(), 0, ToolBar::kHeight,
                                           kStatusBarHeight, dividerOffset_);
    divider_->setGeometry(ToQRect(l.divider));
    toolBar_->setGeometry(ToQRect(l.toolBar));
    toolBar_->LayOut();
    resultPanel_->setGeometry(ToQRect(l.resultPanel));
    sourcePanel_->setGeometry(ToQRect(l.sourcePanel));
    CenterImages();
    statusBar_->setGeometry(ToQRect(l.statusBar));
    QWidget* outlined[4] = {toolBar_, resultPanel_, sourcePanel_, statusBar_};
    for (int i = 0; i < 4; ++i)
        outlines_[i]->setGeometry(outlined[i]->geometry().adjusted(-1, -1, 1, 1));
    // Lowered beneath the other controls, so the panels and bars paint over any overlap.
    divider_->lower();
    for (QWidget* outline : outlines_) outline->lower();
    ShowZoomValue();
    // A collapsed parameters window follows the main window, at 11 and 106 pixels from its
    // top-left corner.
    if (parameters_ && parameters_->IsCollapsed()) parameters_->move(x() + 11, y() + 106);
}

// ---------------------------------------------------------------------------
// Keys

void MainWindow::onNextTheme() {
    // The window is nearly invisible (1, against 255 at the end) while the style changes. The
    // one-pixel shrink and grow forces a relayout in the new style before it shows again.
    SetOpacity(this, 1);
    SetTheme(NextTheme(theme_));
    resize(width() - 1, height());
    resize(width() + 1, height());
    SetOpacity(this, 255);
}

bool MainWindow::onKeyDown(QKeyEvent* event) {
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // Only the keypad's plus and minus zoom this way.
    const bool zoomKey = keypad && (key == Qt::Key_Plus || key == Qt::Key_Minus);
    // While such a key is held, every key press is swallowed, including the held key's own
    // auto-repeats.
    if (zoomKeyHeld_) return true;
    if (zoomKey) {
        if (program_.State.Busy) return true;
        zoomKeyHeld_ = true;
        // 3 zooms in and 1 zooms out, the same codes the zoom-in and zoom-out actions pass to
        // onZoomKey.
        zoomRepeatDirection_ = key == Qt::Key_Plus ? 3 : 1;
        coastingTimer_.stop();
        // The repeat comes from the 25 ms timer, not from the keyboard's auto-repeat.
        repeatingZoomTimer_.start(25);
        return true;
    }
    // During a run, Escape asks for confirmation unless the batch window shows. A yes sets the
    // stop flag and shows the parameters window.
    if (key == Qt::Key_Escape && program_.State.Busy) {
        if (!BatchWindowVisible() && AskStopQuestion()) {
            program_.State.StopRequested = true;
            if (parameters_) parameters_->ShowWindow();
        }
        return true;
    }
    if (key == Qt::Key_Insert && !program_.State.Busy) {
        onNextTheme();
        return true;
    }
    // Returning false lets the key go on to the focused control.
    return false;
}

bool MainWindow::onKeyUp(QKeyEvent* event) {
    const int key = event->key();
    if (zoomKeyHeld_) {
        // Only a real release of plus or minus ends the repeat; auto-repeat releases keep it
        // going.
        if ((key == Qt::Key_Plus || key == Qt::Key_Minus) && !event->isAutoRepeat()) {
            zoomKeyHeld_ = false;
            repeatingZoomTimer_.stop();
            // The panels update once the repeat ends, since they skipped their shadows during it.
            UpdatePanels();
        }
        return true;
    }
    // Arrow keys act on release, one step per key-up, and not while the zoom entry has focus.
    if ((key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) &&
        !event->isAutoRepeat() && !toolBar_->ZoomEntry()->hasFocus()) {
        onDividerKey(key);
        return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys meant for other top-level windows pass through untouched.
    if (!widget || widget->window() != this) return false;
    // The focus widget's event, or one sent to the window itself; the window's own keys
    // are consumed there, so a propagation to the parents does not repeat them.
    if (widget != this && widget != QApplication::focusWidget()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Escape in the zoom entry closes it. Both the press and the release are eaten, so onKeyDown
    // never sees that Escape.
    if (toolBar_->ZoomEntry()->hasFocus() && key->key() == Qt::Key_Escape) {
        if (type == QEvent::KeyPress) toolBar_->CloseZoomEntry();
        return true;
    }
    return type == QEvent::KeyPress ? onKeyDown(key) : onKeyUp(key);
}

// ---------------------------------------------------------------------------
// Idle handling and closing

void MainWindow::onApplicationIdle() {
    RunState& state = program_.State;
    // Reaching idle with the window shown clears every run flag.
    if (isVisible()) {
        state.StopRequested = false;
        state.PreviewBusyCode = 0;
        state.Busy = false;
        state.Quiet = false;
    }
    if (!firstIdleDone_ && isVisible()) {
        firstIdleDone_ = true;
        // The work of the first idle moment lets events run itself, which it must not do
        // while the event loop is on its way to wait; it runs as the loop's next event.
        QTimer::singleShot(0, this, &MainWindow::FirstIdleMoment);
    }
    // A request to show the parameters window waits until this window is active and no batch
    // window shows. The show itself runs as the next event.
    if (isActiveWindow() && !BatchWindowVisible() && showParametersRequested_ && parameters_) {
        showParametersRequested_ = false;
        QTimer::singleShot(0, this, [this] { parameters_->ShowWindow(); });
    }
}

void MainWindow::FirstIdleMoment() {
    // The language, the style, a relayout, the fade-in and the generator's seed finish
    // the start.
    ChooseLanguageFromLocale();
    ApplyCurrentLanguage();
    SetTheme(ThemeFromNumber(program_.Settings.SkinNumber));
    RepaintPanels();
    // Lets the new language and theme paint before the resizes.
    QCoreApplication::processEvents();
    // The one-pixel shrink and grow forces a relayout in the new style.
    resize(width() - 1, height());
    resize(width() + 1, height());
    // The fade-in takes 26 steps from 0 to 250, 5 ms apart. Events are processed after each step
    // so it paints, and the opacity ends at 255.
    for (int i = 0; i <= 25; ++i) {
        SetOpacity(this, i * 10);
        QThread::msleep(5);
        QCoreApplication::processEvents();
    }
    SetOpacity(this, 255);
    program_.Rng.SetSeed(StartSeed());
    StartupUpdateCheck(*this);
    // Set only after the update check has started.
    startFinished_ = true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // If the user declines, the window stays open and nothing is written.
    if (!ConfirmDiscardWork()) {
        event->ignore();
        return;
    }
    // Asks any run to stop, then writes the settings and tells the event loop to quit.
    program_.State.StopRequested = true;
    WriteSettings();
    if (parameters_) parameters_->hide();
    event->accept();
    QCoreApplication::quit();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Drops on the window itself are refused; only the source panel accepts files.
    event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event) {
    event->ignore();
}

}  // namespace vm
