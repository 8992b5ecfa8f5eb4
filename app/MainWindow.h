#pragma once
// The main window TForm1: tool bar, the source and result panels with their
// backdrops, the divider, the status bar with the progress display, the menus,
// the zoom, panning with coasting, the full-screen view, the run timer and the
// idle handler. The pictures and their history belong to the Program's document;
// this window shows them and turns user actions into calls.
//
// The class is written in five files: MainWindow.cpp (building, layout, themes,
// keys, idle), MainWindowPictures.cpp (zoom, panning, the divider, full screen),
// MainWindowCommands.cpp (the menu commands), MainWindowRun.cpp (the drawing
// run, its progress and the stop question) and MainWindowSettings.cpp (the
// languages and the settings file). MainActions.h declares the commands.
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QPoint>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/CountdownTimer.h"
#include "app/MainActions.h"
#include "app/Themes.h"
#include "core/Host.h"
#include "engine/RecentPictures.h"
#include "engine/WindowSide.h"

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QProgressBar;
class QTranslator;

namespace vm {

class TextWindow;
class WorkingIndicator;
class ImageTools;
class ManualBrushWindow;
class ModifySourceWindow;
class ResizeWindow;
class BatchWindow;
class ScriptWindow;

struct LanguageInfo;
struct Program;
class ParametersWindow;
class PicturePanel;
class PictureView;
class ToolBar;

class MainWindow : public QMainWindow, public WindowSide {
    Q_OBJECT
  public:
    explicit MainWindow(Program& program, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The rest of the window's preparation: the start-up pictures in both panels and on
    // the history (the splash's version label is animated in between).
    void ShowStartupPictures(const std::function<void()>& animateSplash = {});
    void SetParametersWindow(ParametersWindow* window) { parameters_ = window; }
    // The add-text window (made on first use).
    TextWindow& Text();
    // Around commands that change the result while the add-text window may be open: its
    // preview taken off before, and after a replaced result drawn afresh on the new one.
    void TakeOffTextPreview();
    void TextResultReplaced();
    Program& Model() { return program_; }

    // --- display (zoom, centring, panels) -------------------------------------
    int Zoom() const { return zoom_; }
    // The zoom slider's change: the zoom update (nothing when the value does not change).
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
    // Places the tool bar, the panels, the divider and the status bar in the client area.
    void LayOutControls();

    // --- progress and stop ----------------------------------------------------
    void ShowProgress(const ProgressEvent& event);
    // The stop question; true when answered with OK. Escape and "Cancel operation".
    bool AskStopQuestion();
    // How many stop questions were answered with OK (the script runner watches it).
    int StopsConfirmed() const { return stopsConfirmed_; }
    // Whether the batch window is visible (Escape and "Cancel operation" ask nothing then).
    bool BatchWindowVisible() const override;
    // The script runner's veil over the result panel (MainWindowScripts.cpp).
    void ShowWorkingIndicator(bool on);
    bool WorkingIndicatorShown() const;
    bool TextWindowShown() const;

    // --- the run --------------------------------------------------------------
    CountdownTimer& RunTimer() { return runTimer_; }
    // The run timer's tick: one drawing run on the document.
    void onRunTimer();
    // How many runs went through (for the status of tests and tools).
    int RunsStarted() const { return runsStarted_; }

    // --- commands (the handlers of the action table) ----------------------------
    // Runs a command as its menu item and tool-bar button do: refused while a run
    // draws when its row says so.
    void Trigger(ActionId id);
    QAction* Action(ActionId id) const { return actions_[static_cast<int>(id)]; }

    void onOpenPicture();
    void onSavePicture();
    void onSaveInProgress();
    void onQuit() { close(); }
    void onUndo();
    void onRedo();
    void onPasteFromClipboard();
    void onSwap();
    void onDrawingParameters();
    void onOnlineHelp();
    void onAbout();
    // "Add text" (Ctrl+T): the add-text window in front.
    void onAddText();
    void onCancelOperation();
    // "Print…" (Ctrl+P): the print preview window in front (PrintWindow.cpp).
    void onPrint();
    // "Check for update" (Ctrl+U): the version check (UpdateCheck.cpp).
    void onCheckForUpdate();
    // Image commands and source-image tools (MainWindowImageCommands.cpp).
    void onWallpaper();
    void onCopyToClipboard();
    void onResizeSource();
    void onRotateRight();
    void onRotateLeft();
    void onInvert();
    void onAutocontrast();
    void onModifySource();
    void onCredits();
    void onDonation();
    // "Online help" and "Donation" enabled as their addresses allow; again whenever the
    // addresses change (the settings file).
    void UpdateLinkCommands();
    // The page "Online help" opens: the address setting, or else the help page installed
    // with the program; empty when there is neither.
    QString HelpAddress() const;
    // resizesource with the window's steps around it; false when the size was refused.
    bool ResizeSourcePictures(int width, int height);
    ImageTools& Tools();
    ResizeWindow& Resizer();
    ModifySourceWindow& Modifier();
    // The manual brush (MainWindowManualBrush.cpp): the parameters window's button
    // switches it on and off; while it is on, the result picture's presses, moves and
    // releases paint (BrushMouse answers true when it took the event).
    void ToggleManualBrush();
    bool ManualBrushMode() const;
    ManualBrushWindow& BrushWindow();
    bool BrushMouse(QEvent* event);
    void BuildBrushCursor();
    // Closes the manual-brush window if it is open, before the pictures are replaced.
    void CloseManualBrush();
    // "Batch processing..." and "Script" (MainWindowScripts.cpp).
    void onBatch();
    void onScript();
    BatchWindow& Batch();
    ScriptWindow& Scripts();
    // Loads a file as the source (command line, drop); false when nothing was loaded.
    bool LoadImageFile(const QString& path);
    void DropFiles(const QStringList& paths);
    // Writes the result to path in the format of filter entry 1 (JPG), 2 (PNG) or 3
    // (BMP), asking before replacing a file. Returns whether the file was written.
    bool WriteResult(QString path, int filterEntry, const Bitmap24& image);
    // Whether a drawing saved as JPEG keeps the source photograph's EXIF data and colour
    // profile; a box in the save dialog changes it, and it holds until the program ends.
    bool KeepPhotoMetadata() const { return keepPhotoMetadata_; }
    void SetKeepPhotoMetadata(bool keep) { keepPhotoMetadata_ = keep; }

    // --- the user's work (MainWindowDocument.cpp) -----------------------------------
    // The title: the picture's file name and the desktop's mark while the drawing is unsaved.
    void SetPictureFileName(const QString& name);
    bool DrawingUnsaved() const { return drawingUnsaved_; }
    void MarkDrawingUnsaved(bool unsaved);
    // Before unsaved work or a run is thrown away (closing, opening another picture): asks
    // Save, Discard or Cancel; true when the caller may go on.
    bool ConfirmDiscardWork();
    // The File menu's last ten pictures, kept in a file of their own.
    const RecentPictures& Recent() const { return recent_; }
    QMenu* RecentMenu() const { return recentMenu_; }
    void SetRecentPicturesFile(const QString& file);
    void RememberPicture(const QString& path);
    void OpenRecentPicture(const QString& path);
    // The question of ConfirmDiscardWork for tests: returns QMessageBox::Save, Discard or
    // Cancel; its argument tells whether a run is going.
    std::function<int(bool running)> DiscardQuestionOverride;

    // Hooks the tests use instead of the real dialogs: an empty function means the
    // real dialog.
    std::function<QString(const QString& start, const QString& suggested, int& filterEntry)>
        SaveDialogOverride;
    std::function<QString(const QString& start)> OpenDialogOverride;

    // --- idle -------------------------------------------------------------------
    // The idle handler: clears the run flags, runs the first idle moment's work and
    // serves the deferred request to show the drawing-parameters window.
    void onApplicationIdle();
    bool FirstIdleDone() const { return firstIdleDone_; }
    // Whether the first idle moment's work (language, style, fade-in, seed) is over.
    bool StartFinished() const { return startFinished_; }
    // Language, style, fade-in and the generator's seed, once.
    void FirstIdleMoment();

    // --- languages and the settings file (MainWindowSettings.cpp) ----------------
    // Applies a language: LanguageName, the string table, Qt's own translations, the
    // layout direction (right to left for a language written so), and every open
    // window re-labelled at once; the language's menu item is checked.
    void ApplyLanguage(const LanguageInfo& language);
    // The built-in language of that LanguageName (English for a name it does not know).
    void ApplyLanguageNamed(const std::string& name);
    // The language named by LanguageName, as the first idle moment applies it.
    void ApplyCurrentLanguage();
    // When no built-in language is chosen yet, the one of the user's locale.
    void ChooseLanguageFromLocale();
    // The locale the language is chosen from ("de_AT", "C"); tests replace it.
    std::function<QString()> LocaleName;
    // The stored placement of the settings file, kept on the desktop.
    void ApplyStoredPlacement();
    // The window's settings into the document, then the settings file written (when the
    // program has one). Errors are not reported.
    void WriteSettings();
    QMenu* LanguageMenu() const { return languageMenu_; }

    // --- WindowSide -------------------------------------------------------------
    int ZoomPosition() const override { return zoom_; }
    void SetZoomPosition(int position) override { SetZoom(position); }
    void NaturalSizeDisplay() override;
    void ZoomedDisplay() override;
    void ShowStatusLine(const std::string& text) override;
    void RepaintPanels() override;
    void ShowStatusLabel(const std::string& text) override;
    void RunStarting() override;
    void RunEnded() override;
    void DisarmRunTimer() override { runTimer_.Stop(); }
    void BeginFinalize() override {}
    void EndFinalize() override;
    void RestoreCursorAndMenus() override;
    void ShowBusyIndicator(bool on) override;
    void RequestParametersWindow() override { showParametersRequested_ = true; }
    void UndoRedoChanged(bool undoEnabled, bool redoEnabled) override;

    // Widgets the tests look at.
    QAction* UndoAction() const { return Action(ActionId::Undo); }
    QAction* RedoAction() const { return Action(ActionId::Redo); }
    QLabel* StatusLabel() const { return styleLabel_; }
    QLabel* SourceLabel() const { return sourceLabel_; }
    QProgressBar* ProgressBar() const { return progressBar_; }
    QLabel* PercentLabel() const { return percentLabel_; }
    QMenuBar* MainMenuBar() const { return mainMenuBar_; }
    QMenuBar* ProcessingMenuBar() const { return processingMenuBar_; }
    PicturePanel* SourcePanel() const { return sourcePanel_; }
    PicturePanel* ResultPanel() const { return resultPanel_; }

    // Where the message box of the stop question and the overwrite question comes from;
    // tests answer it themselves.
    std::function<bool(const QString& caption, const QString& text)> QuestionOverride;

  protected:
    // A change of language re-labels the window.
    void changeEvent(QEvent* event) override;
    // Keys of any control of this window pass here first.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Building (MainWindow.cpp and MainActions.cpp).
    void BuildPanels();
    void BuildToolBar();
    void BuildStatusBar();
    void BuildMenus();
    void BuildLanguageMenu();
    QAction* MakeAction(const ActionRow& row);
    // The captions of the active string table.
    void ApplyTexts();

    // Keys (MainWindow.cpp).
    bool onKeyDown(QKeyEvent* event);
    bool onKeyUp(QKeyEvent* event);
    void onNextTheme();

    // The tool bar (MainWindowPictures.cpp): the zoom buttons repeat while held; the
    // others run their command on release.
    void onToolButtonPressed(int id, Qt::MouseButton button);
    void onToolButtonReleased(int id, Qt::MouseButton button);
    void onZoomEntered();
    void onRepeatingZoomTick();
    // The zoom keys beside the keypad's: one rung of the zoom ladder in (direction 3) or
    // out (1), 100 % (0), fit (-1).
    void onZoomKey(int what);
    void BuildZoomKeys();

    // The pictures and the divider (MainWindowPictures.cpp).
    void onPicturePressed(bool result, QMouseEvent* event);
    void onPictureDragged(bool result, QMouseEvent* event);
    // The add-text window's text under the pointer on the result: hover cursor, drag.
    bool TextDragPossible() const;
    QPoint PicturePoint(const QMouseEvent* event) const;
    void DragText(QMouseEvent* event);
    void ShowResultCursor(const QMouseEvent* event);
    void onPictureReleased(bool result);
    void onPictureDoubleClicked(bool result);
    void onCoastingTick();
    void onClickGuardEnd();
    void onDividerDragged(QMouseEvent* event);
    void onDividerReleased(QMouseEvent* event);
    void onDividerKey(int key);
    void ApplyZoom();
    void ShowZoomValue();
    void MovePictures(int dx, int dy);
    void UpdatePanels();
    void ShowPictureInFullScreen(bool result);

    // Commands and their helpers (MainWindowCommands.cpp).
    // Status line Label1: name - width x height - dpi.
    void WriteStatusLine(const QString& name);
    void RefreshPreviewAfterChange(bool resetZoom);
    void AfterHistoryStep();
    // After Undo, Redo and Swap: the pictures read again and the preview reset.
    void AfterHistoryCommand(bool resetPreviewZoom);
    bool Question(const QString& caption, const QString& text, bool warning);
    void ShowError(const std::exception& error);

    // The user's work (MainWindowDocument.cpp).
    void UpdateTitle();
    bool SaveBeforeDiscard(bool running);
    QString RecentPicturesFile() const;
    void BuildRecentMenu();
    void RebuildRecentMenu();

    Program& program_;
    ParametersWindow* parameters_ = nullptr;
    TextWindow* textWindow_ = nullptr;      // TForm9
    ImageTools* tools_ = nullptr;           // the image commands' windows and services
    BatchWindow* batchWindow_ = nullptr;    // TForm2
    ScriptWindow* scriptWindow_ = nullptr;  // TForm14
    WorkingIndicator* workingIndicator_ = nullptr;
    void RotateCommand(int angle);
    Theme theme_ = Theme::Charcoal;

    // Controls; their toolkit names are their object names.
    QWidget* client_ = nullptr;
    ToolBar* toolBar_ = nullptr;           // Panel1
    PicturePanel* sourcePanel_ = nullptr;  // ScrollBox1 with Image1
    PicturePanel* resultPanel_ = nullptr;  // ScrollBox2 with Image2
    QWidget* divider_ = nullptr;           // ResizeImage
    QWidget* statusBar_ = nullptr;         // Panel2
    QLabel* sourceLabel_ = nullptr;        // Label1: the source's description
    QLabel* styleLabel_ = nullptr;         // Label4: the style of the result
    QProgressBar* progressBar_ = nullptr;  // ProgressBar1
    QLabel* percentLabel_ = nullptr;       // Label3
    std::array<QWidget*, 4> outlines_{};   // Shape1 .. Shape4
    QWidget* menuHolder_ = nullptr;
    QMenuBar* mainMenuBar_ = nullptr;        // ActionMainMenuBar1
    QMenuBar* processingMenuBar_ = nullptr;  // ActionMainMenuBar2
    std::array<QMenu*, 3> menus_{};          // File1, Edit1, Help1
    QMenu* themeMenu_ = nullptr;             // Changewindowstyle1
    QMenu* sourceMenu_ = nullptr;            // PopupMenu2
    QMenu* resultMenu_ = nullptr;            // PopupMenu3
    QActionGroup* themeGroup_ = nullptr;
    std::array<QAction*, 3> themeActions_{};
    QMenu* languageMenu_ = nullptr;  // under "Change language..."
    QActionGroup* languageGroup_ = nullptr;
    // Qt's own texts (standard buttons, file dialogs) in the active language.
    std::unique_ptr<QTranslator> qtTranslator_;
    std::array<QAction*, kActionCount> actions_{};

    // Display state.
    int zoom_ = 100;
    int dividerOffset_ = 0;
    int zoomRepeatDirection_ = -1;
    int zoomRepeatCount_ = 1;
    bool zoomKeyHeld_ = false;
    // A zoom icon pressed with the left (or middle) button: when, and the zoom then. A
    // release within kZoomClickMs is a click and climbs one rung of the ladder instead.
    QElapsedTimer zoomPressClock_;
    int zoomAtPress_ = 100;
    bool panActive_ = false;
    // The text of the add-text window is being dragged on the result picture.
    bool textDragActive_ = false;
    int panVx_ = 0, panVy_ = 0;
    QPoint lastPointer_;
    bool clickGuard_ = false;
    bool resultHintEnabled_ = true;
    bool dividerDragging_ = false;
    bool dividerDoubleClicked_ = false;
    QTimer repeatingZoomTimer_;
    QTimer coastingTimer_;
    QTimer clickGuardTimer_;

    // Run and idle.
    CountdownTimer runTimer_;
    int runsStarted_ = 0;
    int stopsConfirmed_ = 0;
    bool firstIdleDone_ = false;
    bool startFinished_ = false;
    bool showParametersRequested_ = false;
    QString saveDirectory_;
    QString openDialogFileName_;
    bool keepPhotoMetadata_ = true;
    // The user's work: the picture's file name for the title, the unsaved mark, whether the
    // last save wrote its file, the recent pictures and their file (empty: the default).
    QString pictureFileName_;
    bool drawingUnsaved_ = false;
    bool lastSaveWritten_ = false;
    RecentPictures recent_;
    QString recentPicturesFile_;
    QMenu* recentMenu_ = nullptr;  // RecentPictures1
    // The save dialog's box for keepPhotoMetadata_, or none when the source carries no
    // photograph's metadata.
    bool* MetadataChoice();
};

}  // namespace vm
