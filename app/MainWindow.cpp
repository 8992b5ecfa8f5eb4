#include "app/MainWindow.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

#include "app/AboutWindow.h"
#include "app/FullScreenView.h"
#include "app/Icons.h"
#include "app/ImageConvert.h"
#include "app/Opacity.h"
#include "app/ParametersWindow.h"
#include "app/PicturePanel.h"
#include "app/Program.h"
#include "core/Canvas.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/DisplayMath.h"
#include "engine/DrawingRun.h"
#include "engine/HistoryCommands.h"
#include "engine/SilentMode.h"
#include "i18n/StringTable.h"

namespace vm {

namespace {

constexpr int kToolBarHeight = 50;
constexpr int kStatusBarHeight = 20;
constexpr int kIconStep = 38;
const char* const kHelpAddress = "https://www.vellumaire.org/help";

// A one-pixel outline drawn around a control (Shape1 .. Shape4).
class Outline : public QWidget {
  public:
    explicit Outline(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QColor Colour;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(Colour);
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
};

// The divider between the panels: the window colour, a split cursor.
class Divider : public QWidget {
  public:
    explicit Divider(QWidget* parent) : QWidget(parent) {
        setCursor(Qt::SplitHCursor);
        setAutoFillBackground(true);
    }
};

QRect ToQRect(const IntRect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}

// Waits without letting input through, as the program's fixed pauses do.
void Pause(int ms) {
    QThread::msleep(static_cast<unsigned long>(ms));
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

    for (int i = 0; i < 4; ++i) {
        shapes_[i] = new Outline(client_);
        shapes_[i]->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
    }
    scrollBox1_ = new PicturePanel(false, client_);
    scrollBox1_->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox2_ = new PicturePanel(true, client_);
    scrollBox2_->setObjectName(QStringLiteral("ScrollBox2"));
    for (PicturePanel* panel : {scrollBox1_, scrollBox2_}) {
        panel->ShadowSuppressed = [this] { return repeatingZoomTimer_.isActive(); };
        panel->installEventFilter(this);
        panel->Picture()->installEventFilter(this);
    }
    scrollBox1_->setAcceptDrops(true);
    scrollBox1_->Picture()->SetImage(&program_.Images.Source);
    scrollBox2_->Picture()->SetImage(&program_.Images.Result);

    resizeImage_ = new Divider(client_);
    resizeImage_->setObjectName(QStringLiteral("ResizeImage"));
    resizeImage_->installEventFilter(this);

    BuildToolBar();
    BuildStatusBar();
    BuildMenus();
    ApplyTexts();

    repeatingZoomTimer_.setTimerType(Qt::PreciseTimer);
    connect(&repeatingZoomTimer_, &QTimer::timeout, this, &MainWindow::RepeatingZoomTick);
    coastingTimer_.setInterval(100);
    connect(&coastingTimer_, &QTimer::timeout, this, &MainWindow::CoastingTick);
    guardTimer_.setSingleShot(true);
    guardTimer_.setInterval(300);
    connect(&guardTimer_, &QTimer::timeout, this, &MainWindow::GuardTick);
    runTimer_.OnTick = [this] { Timer1Timer(); };

    // Keys reach the window before its controls.
    qApp->installEventFilter(this);

    // The idle handler: the event loop is about to wait because nothing is pending.
    // A nested loop (a message box, a modal dialog) is not the program going idle.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (QThread::currentThread()->loopLevel() <= 1) ApplicationIdle();
        });
    }

    SetTheme(Theme::Charcoal);
    resize(1180, 760);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
}

void MainWindow::FormCreate(const std::function<void()>& animateSplash) {
    WorkingImages& images = program_.Images;
    LoadStartupPictures(program_);
    scrollBox1_->Picture()->Refresh();
    scrollBox2_->Picture()->Refresh();
    if (animateSplash) animateSplash();
    // The start-up pictures become the history's first two states; nothing to undo yet.
    images.StartWith(images.Source, images.Result);
    AfterHistoryStep();
    RefreshPictures();
    WriteStatusLine(QString::fromStdString(images.SourceName));
    ZoomedDisplay();
    CenterImages();
}

// ---------------------------------------------------------------------------
// Construction of the controls

QAction* MainWindow::NewAction(const QString& name, const QString& text,
                               const QKeySequence& shortcut, void (MainWindow::*slot)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
    return action;
}

QAction* MainWindow::DisabledAction(const QString& name, const QString& text,
                                    const QKeySequence& shortcut) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    action->setEnabled(false);
    return action;
}

void MainWindow::BuildMenus() {
    menuHolder_ = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(menuHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(0);
    mainMenuBar_ = new QMenuBar(menuHolder_);
    mainMenuBar_->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    processingMenuBar_ = new QMenuBar(menuHolder_);
    processingMenuBar_->setObjectName(QStringLiteral("ActionMainMenuBar2"));
    holderLayout->addWidget(mainMenuBar_);
    holderLayout->addWidget(processingMenuBar_);
    processingMenuBar_->hide();
    setMenuWidget(menuHolder_);

    QMenu* file = mainMenuBar_->addMenu(QString());
    file->setObjectName(QStringLiteral("File1"));
    file->addAction(NewAction(QStringLiteral("Openpicture1"), {},
                              QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::Openpicture1Click));
    file->addAction(NewAction(QStringLiteral("Savepicture1"), {},
                              QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::Savepicture1Click));
    file->addAction(
        DisabledAction(QStringLiteral("Wallpaper1"), {}, QKeySequence(Qt::CTRL | Qt::Key_W)));
    file->addAction(
        DisabledAction(QStringLiteral("Print1"), {}, QKeySequence(Qt::CTRL | Qt::Key_P)));
    file->addSeparator();
    file->addAction(NewAction(QStringLiteral("Quit1"), {}, QKeySequence(Qt::CTRL | Qt::Key_Q),
                              &MainWindow::Quit1Click));

    QMenu* edit = mainMenuBar_->addMenu(QString());
    edit->setObjectName(QStringLiteral("Edit1"));
    undoAction_ = NewAction(QStringLiteral("Annuler1"), {}, QKeySequence(Qt::CTRL | Qt::Key_Z),
                            &MainWindow::Annuler1Click);
    redoAction_ =
        NewAction(QStringLiteral("Rtablir1"), {}, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z),
                  &MainWindow::Rtablir1Click);
    undoAction_->setEnabled(false);
    redoAction_->setEnabled(false);
    edit->addAction(undoAction_);
    edit->addAction(redoAction_);
    edit->addSeparator();
    edit->addAction(
        DisabledAction(QStringLiteral("Copy1"), {}, QKeySequence(Qt::CTRL | Qt::Key_C)));
    edit->addAction(NewAction(QStringLiteral("Colleruneimagedepuislepressepapier1"), {},
                              QKeySequence(Qt::CTRL | Qt::Key_V),
                              &MainWindow::Colleruneimagedepuislepressepapier1Click));
    edit->addAction(
        NewAction(QStringLiteral("Swap1"), {}, QKeySequence(Qt::Key_F12), &MainWindow::Swap1Click));
    edit->addSeparator();
    edit->addAction(
        DisabledAction(QStringLiteral("Resize1"), {}, QKeySequence(Qt::CTRL | Qt::Key_R)));
    edit->addAction(DisabledAction(QStringLiteral("Rotateright1"), {}, QKeySequence(Qt::Key_R)));
    edit->addAction(DisabledAction(QStringLiteral("Rotateleft1"), {}, QKeySequence(Qt::Key_L)));
    edit->addAction(
        DisabledAction(QStringLiteral("Invert1"), {}, QKeySequence(Qt::CTRL | Qt::Key_I)));
    edit->addAction(
        DisabledAction(QStringLiteral("Autocontrast1"), {}, QKeySequence(Qt::CTRL | Qt::Key_A)));
    edit->addAction(DisabledAction(QStringLiteral("Crop1"), {}));
    edit->addAction(DisabledAction(QStringLiteral("Modifysource1"), {}, QKeySequence(Qt::Key_F9)));
    edit->addSeparator();
    edit->addAction(NewAction(QStringLiteral("Drawingparameters1"), {}, QKeySequence(Qt::Key_F10),
                              &MainWindow::Drawingparameters1Click));
    edit->addAction(
        DisabledAction(QStringLiteral("Addtext1"), {}, QKeySequence(Qt::CTRL | Qt::Key_T)));
    edit->addAction(
        DisabledAction(QStringLiteral("Batch1"), {}, QKeySequence(Qt::CTRL | Qt::Key_B)));
    edit->addAction(DisabledAction(QStringLiteral("Script1"), {}, QKeySequence(Qt::Key_F5)));
    edit->addSeparator();
    QMenu* styles = edit->addMenu(QString());
    styles->setObjectName(QStringLiteral("Changewindowstyle1"));
    themeGroup_ = new QActionGroup(this);
    const Theme order[3] = {Theme::Charcoal, Theme::Obsidian, Theme::Slate};
    for (int i = 0; i < 3; ++i) {
        const Theme theme = order[i];
        QAction* action = styles->addAction(ThemeName(theme));
        action->setObjectName(ThemeName(theme) + QStringLiteral("1"));
        action->setCheckable(true);
        themeGroup_->addAction(action);
        connect(action, &QAction::triggered, this, [this, theme] { SetTheme(theme); });
        themeActions_[i] = action;
    }
    edit->addAction(DisabledAction(QStringLiteral("Changelanguage1"), {}));

    QMenu* help = mainMenuBar_->addMenu(QString());
    help->setObjectName(QStringLiteral("Help1"));
    help->addAction(NewAction(QStringLiteral("Onlinehelp1"), {}, QKeySequence(Qt::Key_F1),
                              &MainWindow::OnlineHelp1Click));
    help->addAction(NewAction(QStringLiteral("About1"), {}, {}, &MainWindow::About1Click));
    help->addAction(DisabledAction(QStringLiteral("Credits1"), {}));
    help->addAction(
        DisabledAction(QStringLiteral("Checkforupdate1"), {}, QKeySequence(Qt::CTRL | Qt::Key_U)));
    help->addAction(DisabledAction(QStringLiteral("Coffee1"), {}, QKeySequence(Qt::Key_F2)));

    // The processing menu bar, shown instead while a run draws.
    QAction* saveInProgress = new QAction(this);
    saveInProgress->setObjectName(QStringLiteral("Saveinprogress1"));
    connect(saveInProgress, &QAction::triggered, this, &MainWindow::Saveinprogress1Click);
    processingMenuBar_->addAction(saveInProgress);
    QAction* cancel = new QAction(QStringLiteral("Cancel operation"), this);
    cancel->setObjectName(QStringLiteral("Canceloperation1"));
    connect(cancel, &QAction::triggered, this, &MainWindow::CancelOperation1Click);
    processingMenuBar_->addAction(cancel);

    // The pictures' context menus.
    sourceMenu_ = new QMenu(this);
    sourceMenu_->setObjectName(QStringLiteral("PopupMenu2"));
    sourceMenu_->addAction(findChild<QAction*>(QStringLiteral("Openpicture1")));
    sourceMenu_->addAction(
        findChild<QAction*>(QStringLiteral("Colleruneimagedepuislepressepapier1")));
    resultMenu_ = new QMenu(this);
    resultMenu_->setObjectName(QStringLiteral("PopupMenu3"));
    resultMenu_->addAction(findChild<QAction*>(QStringLiteral("Savepicture1")));
    resultMenu_->addAction(findChild<QAction*>(QStringLiteral("Copy1")));
    resultMenu_->addAction(findChild<QAction*>(QStringLiteral("Swap1")));
}

void MainWindow::BuildToolBar() {
    panel1_ = new QWidget(client_);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel1_->setAttribute(Qt::WA_StyledBackground);
    panel1_->setMouseTracking(true);
    panel1_->installEventFilter(this);
    for (int k = 1; k <= 17; ++k) {
        auto* button = new QToolButton(panel1_);
        button->setObjectName(QStringLiteral("icon%1").arg(k));
        button->setIconSize(QSize(32, 32));
        button->setFixedSize(38, 38);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->installEventFilter(this);
        icons_[k] = button;
    }
    // Commands whose windows the program does not have yet stay visibly unavailable.
    for (int k : {3, 7, 8, 10, 11, 14}) icons_[k]->setEnabled(false);
    icons_[5]->setEnabled(false);
    icons_[6]->setEnabled(false);

    highlight_ = new QLabel(panel1_);
    highlight_->setObjectName(QStringLiteral("highlight"));
    highlight_->setPixmap(HoverFramePicture());
    highlight_->setFixedSize(48, 48);
    highlight_->setAttribute(Qt::WA_TransparentForMouseEvents);
    highlight_->hide();
    highlight_->lower();

    label2_ = new QLabel(panel1_);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setCursor(Qt::PointingHandCursor);
    label2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label2_->installEventFilter(this);
    skinEdit1_ = new QLineEdit(panel1_);
    skinEdit1_->setObjectName(QStringLiteral("SkinEdit1"));
    skinEdit1_->setValidator(new QIntValidator(0, 99999, skinEdit1_));
    skinEdit1_->setFixedWidth(56);
    skinEdit1_->hide();
    skinEdit1_->installEventFilter(this);
    connect(skinEdit1_, &QLineEdit::returnPressed, this, &MainWindow::ZoomEntryReturn);
}

void MainWindow::BuildStatusBar() {
    panel2_ = new QWidget(client_);
    panel2_->setObjectName(QStringLiteral("Panel2"));
    panel2_->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(panel2_);
    layout->setContentsMargins(2, 0, 6, 0);
    layout->setSpacing(6);
    label1_ = new QLabel(panel2_);
    label1_->setObjectName(QStringLiteral("Label1"));
    label4_ = new QLabel(panel2_);
    label4_->setObjectName(QStringLiteral("Label4"));
    label4_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progressBar_ = new QProgressBar(panel2_);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(false);
    progressBar_->setFixedWidth(260);
    progressBar_->hide();
    percentLabel_ = new QLabel(panel2_);
    percentLabel_->setObjectName(QStringLiteral("Label3"));
    percentLabel_->setFixedWidth(44);
    percentLabel_->hide();
    layout->addWidget(label1_, 1);
    layout->addWidget(label4_);
    layout->addWidget(progressBar_);
    layout->addWidget(percentLabel_);
}

// The captions of the active string table.
void MainWindow::ApplyTexts() {
    const StringTable& t = program_.Parameters.Strings();
    auto line = [&t](int n) { return QString::fromStdString(t.Line(n)); };
    auto set = [this](const char* name, const QString& text) {
        if (auto* action = findChild<QAction*>(QLatin1String(name))) action->setText(text);
    };
    mainMenuBar_->actions().at(0)->setText(line(0));
    mainMenuBar_->actions().at(1)->setText(line(7));
    mainMenuBar_->actions().at(2)->setText(line(22));
    set("Openpicture1", line(1));
    set("Savepicture1", line(2));
    set("Saveinprogress1", line(2));
    set("Wallpaper1", line(3));
    set("Print1", line(4));
    set("Quit1", line(5));
    set("Changelanguage1", line(6));
    set("Resize1", line(9));
    set("Rotateright1", line(10));
    set("Rotateleft1", line(11));
    set("Annuler1", line(12));
    set("Rtablir1", line(13));
    set("Copy1", line(14));
    set("Colleruneimagedepuislepressepapier1", line(15));
    set("Modifysource1", line(16));
    set("Autocontrast1", line(17));
    set("Batch1", line(19));
    set("Drawingparameters1", line(20));
    set("Addtext1", line(21));
    set("Onlinehelp1", line(24));
    set("About1", line(23));
    set("Swap1", line(217));
    set("Invert1", line(236));
    set("Coffee1", line(29));
    set("Credits1", line(169));
    set("Checkforupdate1", line(180));
    set("Script1", line(208));
    set("Crop1", line(28));
    if (auto* menu = findChild<QMenu*>(QStringLiteral("Changewindowstyle1")))
        menu->setTitle(line(8));
    if (auto* cancel = findChild<QAction*>(QStringLiteral("Canceloperation1")))
        cancel->setToolTip(line(18));
    const int hints[18] = {0, 1, 2, 14, 15, 12, 13, 28, 16, 20, 21, 4, 23, 24, 29, 30, 31, 32};
    for (int k = 1; k <= 17; ++k) icons_[k]->setToolTip(line(hints[k]));
    scrollBox2_->Picture()->setToolTip(line(26));
}

// ---------------------------------------------------------------------------
// Themes and layout

void MainWindow::SetTheme(Theme theme) {
    theme_ = theme;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        ApplyTheme(*app, theme);
    const Theme order[3] = {Theme::Charcoal, Theme::Obsidian, Theme::Slate};
    for (int i = 0; i < 3; ++i)
        if (themeActions_[i]) themeActions_[i]->setChecked(order[i] == theme);
    for (int k = 1; k <= 17; ++k) icons_[k]->setIcon(ToolBarIcon(k, theme));
    const ThemeColours colours = ColoursOf(theme);
    for (QWidget* shape : shapes_) {
        static_cast<Outline*>(shape)->Colour = colours.outline;
        shape->update();
    }
    QPalette dividerPalette = resizeImage_->palette();
    dividerPalette.setColor(QPalette::Window, colours.divider);
    resizeImage_->setPalette(dividerPalette);
    scrollBox1_->SetTheme(theme);
    scrollBox2_->SetTheme(theme);
    if (parameters_) parameters_->SetTheme(theme);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void MainWindow::wheelEvent(QWheelEvent* event) {
    // A step away from the user zooms in by 5, toward the user out by 5.
    const int delta = event->angleDelta().y();
    if (delta > 0)
        SetZoom(zoom_ + 5);
    else if (delta < 0)
        SetZoom(zoom_ - 5);
    event->accept();
}

void MainWindow::FormResize() {
    if (y() < 0 && !isMaximized()) move(x(), 0);
    const MainLayout l = ComputeMainLayout(client_->width(), client_->height(), 0, kToolBarHeight,
                                           kStatusBarHeight, dividerOffset_);
    resizeImage_->setGeometry(ToQRect(l.divider));
    panel1_->setGeometry(ToQRect(l.toolBar));
    const int iconTop = (kToolBarHeight - 38) / 2;
    for (int k = 1; k <= 14; ++k) icons_[k]->move(5 + kIconStep * (k - 1) - 3, iconTop);
    const int right = panel1_->width() - 37;
    icons_[17]->move(right - 3, iconTop);
    icons_[16]->move(right - kIconStep - 3, iconTop);
    icons_[15]->move(right - 2 * kIconStep - 3, iconTop);
    skinEdit1_->move(icons_[15]->x() + 3 - skinEdit1_->width() - 24,
                     (kToolBarHeight - skinEdit1_->height()) / 2);
    label2_->setGeometry(skinEdit1_->x() - 30, 0, skinEdit1_->width() + 30, kToolBarHeight);
    scrollBox2_->setGeometry(ToQRect(l.resultPanel));
    scrollBox1_->setGeometry(ToQRect(l.sourcePanel));
    CenterImages();
    panel2_->setGeometry(ToQRect(l.statusBar));
    QWidget* outlined[4] = {panel1_, scrollBox2_, scrollBox1_, panel2_};
    for (int i = 0; i < 4; ++i)
        shapes_[i]->setGeometry(outlined[i]->geometry().adjusted(-1, -1, 1, 1));
    resizeImage_->lower();
    for (QWidget* shape : shapes_) shape->lower();
    writezoomvalue();
    if (parameters_ && parameters_->IsCollapsed()) parameters_->move(x() + 11, y() + 106);
}

// ---------------------------------------------------------------------------
// Zoom, centring, bounding

void MainWindow::SetZoom(int zoom) {
    zoom = ClampZoom(zoom);
    if (zoom == zoom_) return;
    zoom_ = zoom;
    ZoomUpdate();
}

void MainWindow::ZoomUpdate() {
    skinEdit1_->hide();
    if (!program_.State.Busy) {
        PictureView* pictures[2] = {scrollBox1_->Picture(), scrollBox2_->Picture()};
        QSize old[2] = {pictures[0]->size(), pictures[1]->size()};
        ZoomedDisplay();
        writezoomvalue();
        for (int i = 0; i < 2; ++i) {
            PictureView* p = pictures[i];
            p->move(KeepCentre(p->x(), old[i].width(), p->width()),
                    KeepCentre(p->y(), old[i].height(), p->height()));
        }
        BoundImages();
        scrollBox1_->update();
        scrollBox2_->update();
    }
    skinEdit1_->setText(QString::number(zoom_));
    writezoomvalue();
}

void MainWindow::writezoomvalue() {
    if (isVisible()) label2_->setText(QString::number(zoom_) + QStringLiteral(" %"));
}

void MainWindow::ZoomedDisplay() {
    const WorkingImages& images = program_.Images;
    PictureView* source = scrollBox1_->Picture();
    PictureView* result = scrollBox2_->Picture();
    source->SetNaturalSize(false);
    result->SetNaturalSize(false);
    source->resize(zoom_ * images.SourceSize.Width / 100, zoom_ * images.SourceSize.Height / 100);
    result->resize(zoom_ * images.ResultSize.Width / 100, zoom_ * images.ResultSize.Height / 100);
}

void MainWindow::NaturalSizeDisplay() {
    scrollBox1_->Picture()->SetNaturalSize(true);
    scrollBox2_->Picture()->SetNaturalSize(true);
}

void MainWindow::CenterImages() {
    for (PicturePanel* panel : {scrollBox1_, scrollBox2_}) {
        PictureView* p = panel->Picture();
        p->move(panel->width() / 2 - p->width() / 2, panel->height() / 2 - p->height() / 2);
    }
    scrollBox2_->update();
    scrollBox1_->update();
}

void MainWindow::BoundImages() {
    for (PicturePanel* panel : {scrollBox1_, scrollBox2_}) {
        PictureView* p = panel->Picture();
        p->move(BoundEdge(p->x(), p->width(), panel->width()),
                BoundEdge(p->y(), p->height(), panel->height()));
    }
}

void MainWindow::MovePictures(int dx, int dy) {
    for (PicturePanel* panel : {scrollBox1_, scrollBox2_}) {
        PictureView* p = panel->Picture();
        p->move(p->x() + dx, p->y() + dy);
    }
}

void MainWindow::FitZoom() {
    const bool sourceSide = scrollBox2_->width() < scrollBox1_->width();
    const PicturePanel* panel = sourceSide ? scrollBox1_ : scrollBox2_;
    const PictureSize size = sourceSide ? program_.Images.SourceSize : program_.Images.ResultSize;
    SetZoom(vm::FitZoom(panel->width(), panel->height(), size.Width, size.Height, false));
    CenterImages();
}

void MainWindow::RefreshPictures() {
    scrollBox1_->Picture()->Refresh();
    scrollBox2_->Picture()->Refresh();
    if (!scrollBox1_->Picture()->NaturalSize()) ZoomedDisplay();
}

void MainWindow::RepaintResult() {
    scrollBox2_->Picture()->Refresh();
    scrollBox2_->Picture()->repaint();
}

void MainWindow::DrawIntoResult(const Bitmap24& image) {
    Canvas(program_.Images.Result).Draw(0, 0, image);
    RepaintResult();
}

void MainWindow::RepaintPanels() {
    RefreshPictures();
    scrollBox1_->update();
    scrollBox2_->update();
}

// ---------------------------------------------------------------------------
// Progress display and the stop question

void MainWindow::ShowProgress(const ProgressEvent& event) {
    if (event.Starting) {
        label1_->hide();
        progressBar_->setRange(0, 100);
        progressBar_->setValue(0);
        progressBar_->show();
        label4_->hide();
        percentLabel_->show();
        mainMenuBar_->hide();
        processingMenuBar_->show();
        if (auto* save = findChild<QAction*>(QStringLiteral("Savepicture1"))) save->setShortcut({});
        if (auto* inProgress = findChild<QAction*>(QStringLiteral("Saveinprogress1")))
            inProgress->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    }
    if (!event.Finished) {
        progressBar_->setValue(event.Position);
        percentLabel_->setText(QString::number(progressBar_->value()) + QStringLiteral("%"));
    } else {
        progressBar_->hide();
        label1_->show();
        RestoreCursorAndMenus();
        percentLabel_->hide();
        label4_->show();
    }
}

void MainWindow::RestoreCursorAndMenus() {
    unsetCursor();
    QApplication::restoreOverrideCursor();
    processingMenuBar_->hide();
    mainMenuBar_->show();
    if (auto* inProgress = findChild<QAction*>(QStringLiteral("Saveinprogress1")))
        inProgress->setShortcut({});
    if (auto* save = findChild<QAction*>(QStringLiteral("Savepicture1")))
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
}

bool MainWindow::Question(const QString& caption, const QString& text, bool warning) {
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Question, caption, text,
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("QuestionBox"));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setDefaultButton(QMessageBox::Ok);
    box.raise();
    box.activateWindow();
    return box.exec() == QMessageBox::Ok;
}

bool MainWindow::AskStopQuestion() {
    const QString text = QString::fromStdString(program_.Parameters.Strings().Line(168));
    return Question(QStringLiteral("Cancel operation"), text, false);
}

void MainWindow::CancelOperation1Click() {
    if (BatchWindowVisible()) return;
    if (!AskStopQuestion()) return;
    program_.State.StopRequested = true;
    program_.State.BatchCancel = true;
    if (parameters_) parameters_->ShowWindow();
}

void MainWindow::ShowError(const std::exception& error) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vellumaire"),
                    QString::fromLocal8Bit(error.what()), QMessageBox::Ok, this);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

// ---------------------------------------------------------------------------
// The run

void MainWindow::Timer1Timer() {
    DrawingRun run(program_.MakeDrawingSession(*this));
    try {
        if (run.Timer1Timer()) ++runsStarted_;
    } catch (const std::exception& error) {
        // The images keep what they held; the idle handler clears Busy afterwards.
        runTimer_.Stop();
        ProgressEvent end;
        end.Finished = true;
        ShowProgress(end);
        RefreshPictures();
        ShowError(error);
        return;
    }
    RefreshPictures();
    AfterHistoryStep();
}

void MainWindow::EndFinalize() {
    if (parameters_ && parameters_->IsCollapsed()) parameters_->Collapse();
}

void MainWindow::ShowStatusLabel(const std::string& text) {
    label4_->setText(QString::fromStdString(text));
}

void MainWindow::UndoRedoChanged(bool undoEnabled, bool redoEnabled) {
    undoAction_->setEnabled(undoEnabled);
    redoAction_->setEnabled(redoEnabled);
    icons_[5]->setEnabled(undoEnabled);
    icons_[6]->setEnabled(redoEnabled);
}

void MainWindow::AfterHistoryStep() {
    UndoRedoChanged(program_.Images.UndoEnabled(), program_.Images.RedoEnabled());
}

// ---------------------------------------------------------------------------
// Idle handling

void MainWindow::ApplicationIdle() {
    RunState& state = program_.State;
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
    if (isActiveWindow() && !BatchWindowVisible() && showParametersRequested_ && parameters_) {
        showParametersRequested_ = false;
        QTimer::singleShot(0, this, [this] { parameters_->ShowWindow(); });
    }
}

void MainWindow::FirstIdleMoment() {
    // The language, the style, a relayout, the fade-in and the generator's seed finish
    // the start. English is the one string table the program carries so far.
    program_.Parameters.ApplyLanguage(EnglishTable());
    ApplyTexts();
    if (parameters_) parameters_->ApplyTexts();
    SetTheme(theme_);
    RepaintPanels();
    QCoreApplication::processEvents();
    resize(width() - 1, height());
    resize(width() + 1, height());
    for (int i = 0; i <= 25; ++i) {
        SetOpacity(this, i * 10);
        Pause(5);
        QCoreApplication::processEvents();
    }
    SetOpacity(this, 255);
    program_.Rng.SetSeed(StartSeed());
}

// ---------------------------------------------------------------------------
// Image files

void MainWindow::WriteStatusLine(const QString& name) {
    // The engine's status line, with the name the caller shows (a full path after a load).
    std::string line = SourceStatusLine(program_.Images);
    line.replace(0, program_.Images.SourceName.size(), name.toStdString());
    ShowStatusLine(line);
}

void MainWindow::ShowStatusLine(const std::string& text) {
    label1_->setText(QString::fromStdString(text));
}

bool MainWindow::LoadImageFile(const QString& path) {
    RunState& state = program_.State;
    state.StopRequested = true;
    SetZoom(100);
    NaturalSizeDisplay();
    const std::string file = path.toStdString();
    if (!LoadImageFileFormat(file)) return false;
    LoadedImage loaded;
    try {
        loaded = vm::LoadImageFile(file);
    } catch (const std::exception& error) {
        ShowError(error);
        return false;
    }
    openDialogFileName_ = path;
    program_.Images.TakeNewPicture(std::move(loaded.Image));
    RefreshPictures();
    SetZoom(100);
    QCoreApplication::processEvents();
    WriteStatusLine(path);
    CenterImages();
    label4_->clear();
    AfterHistoryStep();
    return true;
}

void MainWindow::Openpicture1Click() {
    RunState& state = program_.State;
    if (state.Busy) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (parameters_ && parameters_->isVisible()) {
        state.StopRequested = true;
        parameters_->close();
        Pause(1001);
    }
    SetZoom(100);
    if (parameters_) parameters_->ResetPreviewZoom();
    NaturalSizeDisplay();

    const QString start =
        !openDirectory_.isEmpty() && QDir(openDirectory_).exists() ? openDirectory_ : QString();
    QString path;
    if (OpenDialogOverride) {
        path = OpenDialogOverride(start);
    } else {
        QApplication::restoreOverrideCursor();
        path = QFileDialog::getOpenFileName(
            this, QString::fromStdString(program_.Parameters.Strings().Line(1)), start,
            QStringLiteral("Image files (*.bmp, *.jpg, *.jpeg, *.png) (*.BMP *.JPG *.JPEG *.PNG "
                           "*.bmp *.jpg *.jpeg *.png)"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (!path.isEmpty()) {
        try {
            LoadedImage loaded = OpenPictureFile(path.toStdString());
            WorkingImages& images = program_.Images;
            images.SourceDpi = loaded.Dpi;
            images.SourceName = QFileInfo(path).fileName().toStdString();
            images.TakeNewPicture(std::move(loaded.Image));
            openDirectory_ = QFileInfo(path).absolutePath();
            RefreshPictures();
            SetZoom(100);
            if (parameters_) parameters_->ResetPreviewRegion(false);
            WriteStatusLine(QString::fromStdString(images.SourceName));
            label4_->clear();
            AfterHistoryStep();
        } catch (const std::exception& error) {
            QApplication::restoreOverrideCursor();
            ShowError(error);
            return;
        }
    }
    FitZoom();
    CenterImages();
    QApplication::restoreOverrideCursor();
    if (!BatchWindowVisible() && parameters_) {
        parameters_->ShowWindow();
        QCoreApplication::processEvents();
    }
}

void MainWindow::DropFiles(const QStringList& paths) {
    if (program_.State.Busy || paths.isEmpty()) return;
    program_.Images.SaveToHistory(kSourceSide);
    const QString first = paths.first().left(260);
    LoadImageFile(first);
    program_.Images.SourceName = std::string(kUnnamedSourceName);
    WriteStatusLine(QString::fromStdString(program_.Images.SourceName));
    AfterHistoryStep();
    if (parameters_ && parameters_->isVisible()) parameters_->ArmPreview(500);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    event->ignore();
}
void MainWindow::dropEvent(QDropEvent* event) {
    event->ignore();
}

void MainWindow::Colleruneimagedepuislepressepapier1Click() {
    if (program_.State.Busy) return;
    WorkingImages& images = program_.Images;
    const QImage clip = QGuiApplication::clipboard()->image();
    if (!clip.isNull()) {
        images.Source = FromQImage(clip);
        images.SourceName = std::string(kUnnamedSourceName);
        images.ResultStyleName.clear();
    }
    QCoreApplication::processEvents();
    Pause(300);
    QCoreApplication::processEvents();
    Pause(200);
    QCoreApplication::processEvents();
    if (images.Result.Width() != images.Source.Width() ||
        images.Result.Height() != images.Source.Height()) {
        images.Result = images.Source;
        images.ResultIsCopy = true;
        label4_->clear();
        images.ResultStyleName.clear();
    }
    SetZoom(100);
    if (parameters_) parameters_->ResetPreviewZoom();
    NaturalSizeDisplay();
    images.SourceSize = {images.Source.Width(), images.Source.Height()};
    images.ResultSize = images.SourceSize;
    RefreshPictures();
    WriteStatusLine(QString::fromStdString(images.SourceName));
    CenterImages();
    images.SaveToHistory(kSourceSide);
    images.SaveToHistory(kResultSide, program_.Parameters.StyleBoxText());
    AfterHistoryStep();
    if (!BatchWindowVisible() && parameters_) {
        parameters_->ShowWindow();
        parameters_->ResetPreviewRegion(true);
    }
}

bool MainWindow::WriteResult(QString path, int filterEntry, const Bitmap24& image) {
    if (filterEntry == 1)
        path = QString::fromStdString(WithJpgExtension(path.toStdString()));
    else if (filterEntry == 2)
        path = QString::fromStdString(WithPngExtension(path.toStdString()));
    if (QFileInfo::exists(path)) {
        if (filterEntry == 1 && parameters_ && parameters_->isVisible()) parameters_->close();
        const QString text = QString::fromStdString(program_.Parameters.Strings().Line(166));
        if (!Question(QStringLiteral("Vellumaire"), text, true)) return false;
    }
    try {
        const std::string file = path.toStdString();
        if (filterEntry == 1)
            SaveJpegFile(file, image, program_.Images.SourceDpi);
        else if (filterEntry == 2)
            SavePngFile(file, image);
        else
            SaveBmpFile(file, image);
    } catch (const std::exception& error) {
        ShowError(error);
        return false;
    }
    return true;
}

namespace {

const QStringList& SaveFilters() {
    static const QStringList filters = {
        QStringLiteral("JPG Image files (*.jpg, *.jpeg) (*.jpg *.jpeg)"),
        QStringLiteral("PNG Image files (*.png) (*.png)"),
        QStringLiteral("BMP Image files (*.bmp) (*.bmp)")};
    return filters;
}

// The save dialog; the chosen filter entry (1..3) comes back in filterEntry.
QString RunSaveDialog(QWidget* parent, const QString& title, const QString& start,
                      const QString& suggested, int& filterEntry) {
    QFileDialog dialog(parent, title, start);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks its own overwrite question once the extension is settled.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(SaveFilters());
    dialog.selectNameFilter(SaveFilters().at(0));
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) {
                         const int i = static_cast<int>(SaveFilters().indexOf(filter));
                         const char* suffixes[3] = {"jpg", "png", "bmp"};
                         dialog.setDefaultSuffix(QLatin1String(suffixes[i < 0 ? 0 : i]));
                     });
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    filterEntry = static_cast<int>(SaveFilters().indexOf(dialog.selectedNameFilter())) + 1;
    if (filterEntry < 1) filterEntry = 1;
    return dialog.selectedFiles().first();
}

}  // namespace

void MainWindow::Savepicture1Click() {
    QCoreApplication::processEvents();
    if (program_.State.Busy) return;
    SetZoom(100);
    const QString suggested = QString::fromStdString(SuggestedSaveName(program_.Images.SourceName));
    QCoreApplication::processEvents();
    int entry = 1;
    const QString title = QString::fromStdString(program_.Parameters.Strings().Line(2));
    const QString path = SaveDialogOverride
                             ? SaveDialogOverride(saveDirectory_, suggested, entry)
                             : RunSaveDialog(this, title, saveDirectory_, suggested, entry);
    if (!path.isEmpty()) {
        WriteResult(path, entry, program_.Images.Result);
        saveDirectory_ = QFileInfo(path).absolutePath();
    }
}

void MainWindow::Saveinprogress1Click() {
    const QString suggested = QString::fromStdString(
        SuggestedInProgressSaveName(program_.Images.SourceName, progressBar_->value()));
    int entry = 1;
    const QString title = QString::fromStdString(program_.Parameters.Strings().Line(2));
    const QString path = SaveDialogOverride
                             ? SaveDialogOverride(saveDirectory_, suggested, entry)
                             : RunSaveDialog(this, title, saveDirectory_, suggested, entry);
    if (!path.isEmpty()) {
        // The picture as it stands at this moment of the run.
        const Bitmap24 snapshot = program_.Images.Result;
        WriteResult(path, entry, snapshot);
        saveDirectory_ = QFileInfo(path).absolutePath();
    }
}

// ---------------------------------------------------------------------------
// History commands

void MainWindow::RefreshPreviewAfterChange(bool resetZoom) {
    if (!parameters_) return;
    if (resetZoom) parameters_->ResetPreviewZoom();
    parameters_->ResetPreviewRegion(false);
}

void MainWindow::AfterHistoryCommand(bool resetPreviewZoom) {
    RefreshPictures();
    CenterImages();
    RefreshPreviewAfterChange(resetPreviewZoom);
}

void MainWindow::Annuler1Click() {
    if (UndoCommand(program_.Images, program_.State, *this)) AfterHistoryCommand(false);
}

void MainWindow::Rtablir1Click() {
    if (RedoCommand(program_.Images, program_.State, *this)) AfterHistoryCommand(false);
}

void MainWindow::Swap1Click() {
    if (SwapCommand(program_.Images, program_.State, *this)) AfterHistoryCommand(true);
}

// ---------------------------------------------------------------------------
// Other commands

void MainWindow::Drawingparameters1Click() {
    if (!parameters_) return;
    parameters_->MakeTopMost();
    if (program_.State.Busy) return;
    if (BatchWindowVisible()) return;
    showParametersRequested_ = false;
    parameters_->ShowWindow();
}

void MainWindow::About1Click() {
    if (program_.State.Busy) return;
    AboutWindow about(program_.Parameters.Strings(), this);
    about.exec();
}

void MainWindow::OnlineHelp1Click() {
    if (program_.State.Busy) return;
    const QString text = QString::fromStdString(program_.Parameters.Strings().Line(25));
    if (Question(QStringLiteral("Vellumaire"), text, false))
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHelpAddress)));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    program_.State.StopRequested = true;
    if (parameters_) parameters_->hide();
    event->accept();
    QCoreApplication::quit();
}

// ---------------------------------------------------------------------------
// The tool bar

void MainWindow::ToolBarPress(int i, Qt::MouseButton button) {
    if (program_.State.Busy) return;
    if (i == 15 || i == 17) {
        zoomRepeatDirection_ = i == 15 ? 1 : 3;
        if (button != Qt::RightButton) {
            coastingTimer_.stop();
            repeatingZoomTimer_.start(10);
        }
    } else if (i == 16) {
        coastingTimer_.stop();
    }
}

void MainWindow::ToolBarRelease(int i, Qt::MouseButton button) {
    zoomRepeatDirection_ = -1;
    zoomRepeatCount_ = 1;
    repeatingZoomTimer_.stop();
    if (i == 15) {
        if (button == Qt::RightButton) {
            SetZoom(RightClickZoomOut(zoom_));
            scrollBox1_->update();
            scrollBox2_->update();
        }
    } else if (i == 16) {
        if (button == Qt::LeftButton) {
            SetZoom(100);
            CenterImages();
        } else if (button == Qt::RightButton) {
            FitZoom();
        }
    } else if (i == 17) {
        if (button == Qt::RightButton) {
            SetZoom(RightClickZoomIn(zoom_));
            scrollBox1_->update();
            scrollBox2_->update();
        }
    } else if (button == Qt::LeftButton && !program_.State.Busy) {
        switch (i) {
            case 1:
                Openpicture1Click();
                break;
            case 2:
                Savepicture1Click();
                break;
            case 4:
                Colleruneimagedepuislepressepapier1Click();
                break;
            case 5:
                Annuler1Click();
                break;
            case 6:
                Rtablir1Click();
                break;
            case 9:
                Drawingparameters1Click();
                break;
            case 12:
                About1Click();
                break;
            case 13:
                OnlineHelp1Click();
                break;
            default:
                break;
        }
    }
    // Leaving the repeating zoom puts the shadows back.
    scrollBox1_->update();
    scrollBox2_->update();
}

void MainWindow::RepeatingZoomTick() {
    if (program_.State.Busy) return;
    SetZoom(RepeatingZoomStep(zoom_, zoomRepeatCount_, zoomRepeatDirection_));
    ++zoomRepeatCount_;
}

void MainWindow::CoastingTick() {
    if (panActive_) return;
    const CoastStep step = NextCoastStep(panVx_, panVy_);
    if (step.stop) coastingTimer_.stop();
    MovePictures(panVx_, panVy_);
    BoundImages();
    scrollBox1_->update();
    scrollBox2_->update();
    QCoreApplication::processEvents();
    panVx_ = step.vx;
    panVy_ = step.vy;
}

void MainWindow::GuardTick() {
    guardTimer_.stop();
    clickGuard_ = false;
    panActive_ = false;
}

void MainWindow::ZoomEntryReturn() {
    bool ok = false;
    const int value = skinEdit1_->text().toInt(&ok);
    if (ok && value >= kMinZoom && value <= kMaxZoom) SetZoom(value);
    skinEdit1_->setText(QString::number(zoom_));
    skinEdit1_->hide();
    writezoomvalue();
}

// ---------------------------------------------------------------------------
// The pictures

void MainWindow::Image1MouseDown(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !clickGuard_) {
        panActive_ = true;
        panVx_ = panVy_ = 0;
        lastPointer_ = event->globalPosition().toPoint();
    } else if (event->button() == Qt::RightButton && !clickGuard_ && !program_.State.Busy) {
        sourceMenu_->popup(event->globalPosition().toPoint());
    }
}

void MainWindow::Image2MouseDown(QMouseEvent* event) {
    resultHintEnabled_ = false;
    QToolTip::hideText();
    if (event->button() == Qt::LeftButton && !clickGuard_) {
        panActive_ = true;
        panVx_ = panVy_ = 0;
        lastPointer_ = event->globalPosition().toPoint();
    } else if (event->button() == Qt::RightButton && !clickGuard_ && !program_.State.Busy &&
               program_.State.PreviewBusyCode == 0) {
        resultMenu_->popup(event->globalPosition().toPoint());
    }
}

void MainWindow::ImageMouseMove(QMouseEvent* event) {
    if (!panActive_ || program_.State.Quiet) return;
    const QPoint p = event->globalPosition().toPoint();
    const int dx = p.x() - lastPointer_.x();
    const int dy = p.y() - lastPointer_.y();
    MovePictures(dx, dy);
    panVx_ = 2 * dx;
    panVy_ = 2 * dy;
    BoundImages();
    lastPointer_ = p;
    scrollBox1_->update();
    scrollBox2_->update();
}

void MainWindow::Image1MouseUp(QMouseEvent*) {
    panActive_ = false;
    if (StartsCoasting(panVx_, panVy_, 10)) coastingTimer_.start();
}

void MainWindow::Image2MouseUp(QMouseEvent*) {
    panActive_ = false;
    const RunState& state = program_.State;
    if (!state.Busy && state.PreviewBusyCode == 0 && StartsCoasting(panVx_, panVy_, 7))
        coastingTimer_.start();
}

void MainWindow::Image1DblClick() {
    ShowPictureInFullScreen(false);
}

void MainWindow::Image2DblClick() {
    resultHintEnabled_ = false;
    QToolTip::hideText();
    ShowPictureInFullScreen(true);
}

void MainWindow::ShowPictureInFullScreen(bool result) {
    if (program_.State.Busy) return;
    panActive_ = false;
    const bool parametersOnTop = parameters_ && parameters_->isVisible();
    if (parametersOnTop) parameters_->MakeTopMost(false);
    QCoreApplication::processEvents();
    const Bitmap24& picture = result ? program_.Images.Result : program_.Images.Source;
    FullScreenView view(picture, this);
    clickGuard_ = true;
    view.exec();
    panActive_ = false;
    guardTimer_.start();
    if (parametersOnTop) parameters_->MakeTopMost(true);
}

// ---------------------------------------------------------------------------
// The divider

void MainWindow::ResizeImageMouseMove(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    dividerDragging_ = true;
    const int x = static_cast<int>(event->position().x());
    if (x < 0) {
        scrollBox2_->SetGuideLines(-1);
        scrollBox1_->SetGuideLines(x + scrollBox1_->width());
    } else {
        scrollBox1_->SetGuideLines(-1);
        scrollBox2_->SetGuideLines(x - 8);
    }
}

void MainWindow::ResizeImageMouseUp(QMouseEvent* event) {
    scrollBox1_->SetGuideLines(-1);
    scrollBox2_->SetGuideLines(-1);
    dividerDragging_ = false;
    if (dividerDoubleClicked_) {
        dividerDoubleClicked_ = false;
        dividerOffset_ = 0;
    } else {
        const int x = static_cast<int>(event->position().x());
        dividerOffset_ = client_->width() / 2 - resizeImage_->x() - x;
    }
    FormResize();
}

void MainWindow::ResizeImageDblClick() {
    dividerDoubleClicked_ = true;
}

void MainWindow::DividerKey(int key) {
    const int w = client_->width();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // A sweep of guide lines from the divider toward the side it moves to.
        const bool left = key == Qt::Key_Left;
        PicturePanel* panel = left ? scrollBox1_ : scrollBox2_;
        for (int x = left ? panel->width() - 1 : 0; left ? x > 0 : x < panel->width();
             x += left ? -75 : 75) {
            panel->SetGuideLines(x, x + 1);
            panel->repaint();
        }
        panel->SetGuideLines(-1);
        dividerOffset_ = left ? w / 2 - 10 : 10 - w / 2;
    } else {
        dividerOffset_ = 0;
    }
    FormResize();
}

// ---------------------------------------------------------------------------
// Keys and mouse routing

bool MainWindow::FormKeyDown(QKeyEvent* event) {
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const bool zoomKey = keypad && (key == Qt::Key_Plus || key == Qt::Key_Minus);
    if (zoomKeyHeld_) return true;
    if (zoomKey) {
        if (program_.State.Busy) return true;
        zoomKeyHeld_ = true;
        zoomRepeatDirection_ = key == Qt::Key_Plus ? 3 : 1;
        coastingTimer_.stop();
        repeatingZoomTimer_.start(25);
        return true;
    }
    if (key == Qt::Key_Escape && program_.State.Busy) {
        if (!BatchWindowVisible() && AskStopQuestion()) {
            program_.State.StopRequested = true;
            if (parameters_) parameters_->ShowWindow();
        }
        return true;
    }
    if (key == Qt::Key_Insert && !program_.State.Busy) {
        SetOpacity(this, 1);
        SetTheme(NextTheme(theme_));
        resize(width() - 1, height());
        resize(width() + 1, height());
        SetOpacity(this, 255);
        return true;
    }
    return false;
}

bool MainWindow::FormKeyUp(QKeyEvent* event) {
    const int key = event->key();
    if (zoomKeyHeld_) {
        if ((key == Qt::Key_Plus || key == Qt::Key_Minus) && !event->isAutoRepeat()) {
            zoomKeyHeld_ = false;
            repeatingZoomTimer_.stop();
            scrollBox1_->update();
            scrollBox2_->update();
        }
        return true;
    }
    if ((key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) &&
        !event->isAutoRepeat() && !skinEdit1_->hasFocus()) {
        DividerKey(key);
        return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Keys of any control of this window pass here first.
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != this) return false;
        // The focus widget's event, or one sent to the window itself; the window's own keys
        // are consumed there, so a propagation to the parents does not repeat them.
        if (widget != this && widget != QApplication::focusWidget()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (skinEdit1_->hasFocus() && key->key() == Qt::Key_Escape) {
            if (type == QEvent::KeyPress) {
                skinEdit1_->hide();
                writezoomvalue();
            }
            return true;
        }
        return type == QEvent::KeyPress ? FormKeyDown(key) : FormKeyUp(key);
    }

    PictureView* image1 = scrollBox1_->Picture();
    PictureView* image2 = scrollBox2_->Picture();
    if (watched == image1 || watched == image2) {
        const bool source = watched == image1;
        switch (type) {
            case QEvent::MouseButtonPress:
                if (source)
                    Image1MouseDown(static_cast<QMouseEvent*>(event));
                else
                    Image2MouseDown(static_cast<QMouseEvent*>(event));
                return true;
            case QEvent::MouseMove:
                ImageMouseMove(static_cast<QMouseEvent*>(event));
                return true;
            case QEvent::MouseButtonRelease:
                if (source)
                    Image1MouseUp(static_cast<QMouseEvent*>(event));
                else
                    Image2MouseUp(static_cast<QMouseEvent*>(event));
                return true;
            case QEvent::MouseButtonDblClick:
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return true;
                if (source)
                    Image1DblClick();
                else
                    Image2DblClick();
                return true;
            case QEvent::ToolTip:
                // The result's hint shows only until the picture was first used.
                return source || !resultHintEnabled_ || program_.State.Busy;
            case QEvent::Enter:
                if (!source && skinEdit1_->isVisible()) {
                    skinEdit1_->hide();
                    writezoomvalue();
                }
                return false;
            default:
                return false;
        }
    }
    if (watched == scrollBox1_ || watched == scrollBox2_) {
        if (type == QEvent::Enter) highlight_->hide();
        if (type == QEvent::Enter && skinEdit1_->isVisible()) {
            skinEdit1_->hide();
            writezoomvalue();
        }
        if (watched == scrollBox1_ && type == QEvent::DragEnter) {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            if (drag->mimeData()->hasUrls() && !program_.State.Busy) drag->acceptProposedAction();
            return true;
        }
        if (watched == scrollBox1_ && type == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            QStringList paths;
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile()) paths << url.toLocalFile();
            drop->acceptProposedAction();
            DropFiles(paths);
            return true;
        }
        return false;
    }
    if (watched == resizeImage_) {
        switch (type) {
            case QEvent::MouseMove:
                ResizeImageMouseMove(static_cast<QMouseEvent*>(event));
                return true;
            case QEvent::MouseButtonRelease:
                ResizeImageMouseUp(static_cast<QMouseEvent*>(event));
                return true;
            case QEvent::MouseButtonDblClick:
                ResizeImageDblClick();
                return true;
            default:
                return false;
        }
    }
    if (watched == label2_ && type == QEvent::MouseButtonPress) {
        skinEdit1_->setText(QString::number(zoom_));
        skinEdit1_->show();
        skinEdit1_->raise();
        skinEdit1_->setFocus();
        skinEdit1_->selectAll();
        return true;
    }
    if (watched == panel1_ && type == QEvent::MouseMove && skinEdit1_->isVisible()) {
        const int x = static_cast<int>(static_cast<QMouseEvent*>(event)->position().x());
        if (x < skinEdit1_->x() - 10 || x > skinEdit1_->x() + skinEdit1_->width() + 10) {
            skinEdit1_->hide();
            writezoomvalue();
        }
        return false;
    }
    for (int k = 1; k <= 17; ++k) {
        if (watched != icons_[k]) continue;
        if (type == QEvent::Enter && icons_[k]->isEnabled()) {
            // The hover frame sits 8 pixels left of the icon's picture and around it.
            highlight_->move(icons_[k]->x() + 3 - 8, icons_[k]->y() + 3 - 8);
            highlight_->show();
            highlight_->lower();
        } else if (type == QEvent::Leave) {
            highlight_->hide();
        }
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (icons_[k]->isEnabled()) ToolBarPress(k, mouse->button());
            if (mouse->button() != Qt::LeftButton) return true;
        } else if (type == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool inside = icons_[k]->rect().contains(mouse->position().toPoint());
            if (icons_[k]->isEnabled() && (inside || k == 15 || k == 17))
                ToolBarRelease(k, mouse->button());
            icons_[k]->setDown(false);
            return true;
        }
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace vm
