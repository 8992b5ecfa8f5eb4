#pragma once
// The main window TForm1: tool bar, the source and result panels with their
// backdrops, the divider, the status bar with the progress display, the menus,
// the zoom, panning with coasting, the full-screen view, the run timer and the
// idle handler. The pictures and their history belong to the WorkingImages of
// the Program; this window shows them and turns user actions into calls.
#include <QLabel>
#include <QMainWindow>
#include <QPoint>
#include <QTimer>
#include <array>
#include <functional>

#include "app/CountdownTimer.h"
#include "app/Themes.h"
#include "core/Host.h"
#include "engine/WindowSide.h"

class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QToolButton;

namespace vm {

struct Program;
class ParametersWindow;
class PicturePanel;
class PictureView;
class DrawingRun;

class MainWindow : public QMainWindow, public WindowSide {
    Q_OBJECT
  public:
    explicit MainWindow(Program& program, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The rest of the window's preparation: the start-up pictures in both panels and on
    // the history (the splash's version label is animated in between).
    void FormCreate(const std::function<void()>& animateSplash = {});
    void SetParametersWindow(ParametersWindow* window) { parameters_ = window; }
    Program& Model() { return program_; }

    // --- display (zoom, centring, panels) -------------------------------------
    int Zoom() const { return zoom_; }
    // TrackBar3's change: the zoom update (nothing when the value does not change).
    void SetZoom(int zoom);
    void CenterImages() override;
    void BoundImages();
    void FitZoom();
    void RepaintResult();
    // Draws an intermediate stage of a run at (0, 0) into the result picture and repaints it.
    void DrawIntoResult(const Bitmap24& image);
    // Both pictures re-read from the working images, in zoomed display.
    void RefreshPictures();
    void SetTheme(Theme theme);
    Theme CurrentTheme() const { return theme_; }
    void FormResize();

    // --- progress and stop ----------------------------------------------------
    void ShowProgress(const ProgressEvent& event);
    // The stop question; true when answered with OK. Escape and "Cancel operation".
    bool AskStopQuestion();
    void CancelOperation1Click();
    // Whether the batch window is visible (it does not exist yet, so never).
    bool BatchWindowVisible() const override { return false; }

    // --- the run --------------------------------------------------------------
    CountdownTimer& RunTimer() { return runTimer_; }
    void Timer1Timer();
    // How many runs went through (for the status of tests and tools).
    int RunsStarted() const { return runsStarted_; }

    // --- commands ---------------------------------------------------------------
    void Openpicture1Click();
    // Loads a file as the source (command line, drop); false when nothing was loaded.
    bool LoadImageFile(const QString& path);
    void DropFiles(const QStringList& paths);
    void Colleruneimagedepuislepressepapier1Click();
    void Savepicture1Click();
    void Saveinprogress1Click();
    void Annuler1Click();  // Undo
    void Rtablir1Click();  // Redo
    void Swap1Click();
    void Drawingparameters1Click();
    void Quit1Click() { close(); }
    void About1Click();
    void OnlineHelp1Click();
    // Writes the result to path in the format of filter entry 1 (JPG), 2 (PNG) or 3
    // (BMP), asking before replacing a file. Returns whether the file was written.
    bool WriteResult(QString path, int filterEntry, const Bitmap24& image);

    // Hooks the tests use instead of the real dialogs: an empty function means the
    // real dialog.
    std::function<QString(const QString& start, const QString& suggested, int& filterEntry)>
        SaveDialogOverride;
    std::function<QString(const QString& start)> OpenDialogOverride;

    // --- idle -------------------------------------------------------------------
    // The idle handler: clears the run flags, runs the first idle moment's work and
    // serves the deferred request to show the drawing-parameters window.
    void ApplicationIdle();
    bool FirstIdleDone() const { return firstIdleDone_; }
    // Language, style, fade-in and the generator's seed, once.
    void FirstIdleMoment();

    // --- WindowSide -------------------------------------------------------------
    int ZoomPosition() const override { return zoom_; }
    void SetZoomPosition(int position) override { SetZoom(position); }
    void NaturalSizeDisplay() override;
    void ZoomedDisplay() override;
    void ShowStatusLine(const std::string& text) override;
    void RepaintPanels() override;
    void ShowStatusLabel(const std::string& text) override;
    void DisarmRunTimer() override { runTimer_.Stop(); }
    void BeginFinalize() override {}
    void EndFinalize() override;
    void RestoreCursorAndMenus() override;
    void RequestParametersWindow() override { showParametersRequested_ = true; }
    void UndoRedoChanged(bool undoEnabled, bool redoEnabled) override;

    // Widgets the tests look at.
    QAction* UndoAction() const { return undoAction_; }
    QAction* RedoAction() const { return redoAction_; }
    QLabel* StatusLabel() const { return label4_; }
    QLabel* SourceLabel() const { return label1_; }
    QProgressBar* ProgressBar() const { return progressBar_; }
    QLabel* PercentLabel() const { return percentLabel_; }
    QMenuBar* MainMenuBar() const { return mainMenuBar_; }
    QMenuBar* ProcessingMenuBar() const { return processingMenuBar_; }
    PicturePanel* SourcePanel() const { return scrollBox1_; }
    PicturePanel* ResultPanel() const { return scrollBox2_; }

    // Where the message box of the stop question and the overwrite question comes from;
    // tests answer it themselves.
    std::function<bool(const QString& caption, const QString& text)> QuestionOverride;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void ApplyTexts();
    QAction* NewAction(const QString& name, const QString& text, const QKeySequence& shortcut,
                       void (MainWindow::*slot)());
    QAction* DisabledAction(const QString& name, const QString& text,
                            const QKeySequence& shortcut = {});

    // Status line Label1: name - width x height - dpi.
    void WriteStatusLine(const QString& name);
    void writezoomvalue();
    void ZoomUpdate();
    void MovePictures(int dx, int dy);
    void ShowPictureInFullScreen(bool result);
    void RefreshPreviewAfterChange(bool resetZoom);
    void AfterHistoryStep();
    // After Undo, Redo and Swap: the pictures read again and the preview reset.
    void AfterHistoryCommand(bool resetPreviewZoom);
    bool Question(const QString& caption, const QString& text, bool warning);
    void ShowError(const std::exception& error);

    // Tool bar press and release (icons 15, 16, 17 zoom; the rest run their command).
    void ToolBarPress(int i, Qt::MouseButton button);
    void ToolBarRelease(int i, Qt::MouseButton button);
    void RepeatingZoomTick();
    void CoastingTick();
    void GuardTick();

    // Mouse handlers of the pictures and the divider.
    void Image1MouseDown(QMouseEvent* event);
    void Image2MouseDown(QMouseEvent* event);
    void ImageMouseMove(QMouseEvent* event);
    void Image1MouseUp(QMouseEvent* event);
    void Image2MouseUp(QMouseEvent* event);
    void Image1DblClick();
    void Image2DblClick();
    void ResizeImageMouseMove(QMouseEvent* event);
    void ResizeImageMouseUp(QMouseEvent* event);
    void ResizeImageDblClick();
    void DividerKey(int key);
    void ZoomEntryReturn();

    bool FormKeyDown(QKeyEvent* event);
    bool FormKeyUp(QKeyEvent* event);

    Program& program_;
    ParametersWindow* parameters_ = nullptr;
    Theme theme_ = Theme::Charcoal;

    // Controls.
    QWidget* client_ = nullptr;
    QWidget* panel1_ = nullptr;  // tool bar
    std::array<QToolButton*, 18> icons_{};
    QLabel* highlight_ = nullptr;     // the hover frame
    QLabel* label2_ = nullptr;        // zoom label
    QLineEdit* skinEdit1_ = nullptr;  // zoom entry box
    PicturePanel* scrollBox1_ = nullptr;
    PicturePanel* scrollBox2_ = nullptr;
    QWidget* resizeImage_ = nullptr;  // divider
    QWidget* panel2_ = nullptr;       // status bar
    QLabel* label1_ = nullptr;        // source description
    QLabel* label4_ = nullptr;        // style name
    QProgressBar* progressBar_ = nullptr;
    QLabel* percentLabel_ = nullptr;
    std::array<QWidget*, 4> shapes_{};
    QWidget* menuHolder_ = nullptr;
    QMenuBar* mainMenuBar_ = nullptr;
    QMenuBar* processingMenuBar_ = nullptr;
    QMenu* sourceMenu_ = nullptr;
    QMenu* resultMenu_ = nullptr;
    QActionGroup* themeGroup_ = nullptr;
    std::array<QAction*, 3> themeActions_{};
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;

    // Display state.
    int zoom_ = 100;
    int dividerOffset_ = 0;
    int zoomRepeatDirection_ = -1;
    int zoomRepeatCount_ = 1;
    bool zoomKeyHeld_ = false;
    bool panActive_ = false;
    int panVx_ = 0, panVy_ = 0;
    QPoint lastPointer_;
    bool clickGuard_ = false;
    bool resultHintEnabled_ = true;
    bool dividerDragging_ = false;
    bool dividerDoubleClicked_ = false;
    QTimer repeatingZoomTimer_;
    QTimer coastingTimer_;
    QTimer guardTimer_;

    // Run and idle.
    CountdownTimer runTimer_;
    int runsStarted_ = 0;
    bool firstIdleDone_ = false;
    bool showParametersRequested_ = false;
    QString saveDirectory_;
    QString openDirectory_;
    QString openDialogFileName_;
};

}  // namespace vm
