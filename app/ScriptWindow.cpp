/*
 * Holds a script as a grid of steps, edits it through a context menu and number prompts, saves and
 * loads it as files, and runs it with runner_ through a WindowScriptHost. grid_ keeps a header in
 * row 0, so table row r-1 shows grid row r. Every edit goes to grid_ first and ShowGrid redraws
 * the table from it. A run starts in onRunScript, which asks any preview to stop and starts
 * runTimer_. The timer's RunNow retries every 100 ms until neither a preview nor a run is busy.
 * guardTimer_ makes cell clicks do nothing for a while after opening and after loading. The
 * dialogs can be replaced through the Override callbacks.
 */
#include "app/ScriptWindow.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/EventWait.h"
#include "app/Icons.h"
#include "app/MainWindow.h"
#include "app/Opacity.h"
#include "app/ParametersWindow.h"
#include "app/Program.h"
#include "engine/Conversion.h"
#include "engine/StyleCatalogue.h"

namespace vm {

namespace {

// The runner's side in the window program: "Draw!" is the parameters window's button, and
// the waits keep the events flowing, so the run, the idle handler and Escape all go on.
class WindowScriptHost final : public ScriptRunHost {
  public:
    // stops_ records the main window's count of confirmed stops at creation. StopWanted therefore
    // reacts only to stops confirmed during this run.
    WindowScriptHost(ScriptWindow& script, MainWindow& main, ParametersWindow& parameters,
                     Program& program, int delayMs)
        : script_(script),
          main_(main),
          parameters_(parameters),
          program_(program),
          delayMs_(delayMs),
          stops_(main.StopsConfirmed()) {}

    // A run stops on either a stop confirmed in the main window since the host was made, or Escape
    // confirmed in the script window.
    bool StopWanted(const RunState&) const override {
        return main_.StopsConfirmed() != stops_ || script_.StopAsked();
    }

    // Saving in progress is disabled for the whole script and enabled again in EndScriptRun.
    void BeginScriptRun() override {
        main_.Action(ActionId::SaveInProgress)->setEnabled(false);
        SetOpacity(&script_, 1);
        SetOpacity(&parameters_, 1);
        main_.ShowWorkingIndicator(true);
    }
    // Pending events are processed before the windows are restacked and again before the move. The
    // parameters window then ends up, restored if it was collapsed, against the script window's
    // right edge.
    void EndScriptRun() override {
        SetOpacity(&script_, 255);
        SetOpacity(&parameters_, 255);
        main_.ShowWorkingIndicator(false);
        QApplication::processEvents();
        parameters_.MakeTopMost();
        parameters_.ShowWindow();
        script_.raise();
        main_.activateWindow();
        main_.raise();
        main_.Action(ActionId::SaveInProgress)->setEnabled(true);
        if (parameters_.IsCollapsed()) parameters_.Restore();
        QApplication::processEvents();
        parameters_.move(script_.frameGeometry().right() + 1, script_.frameGeometry().top());
    }
    // The rotate command gives way to the add-text window, in a script as from the keys.
    bool RotateAllowed() const override { return !main_.TextWindowShown(); }
    void ProcessEvents() override { QApplication::processEvents(); }
    // The runner's row counts from 1, as grid rows do, so the table row is one less.
    void StepStarted(int row, int /*done*/, int /*total*/) override {
        script_.Table()->setCurrentCell(row - 1, 0);
    }
    void StyleChanged() override {
        parameters_.onStyleRowChosen(program_.Parameters.SelectedRow());
    }
    // The loop ends when a new run has been counted, when nothing is busy or pending, or when a
    // stop is wanted. While the run timer is pending it polls every 20 ms and calls the idle
    // handler itself. While a run is busy it polls every 250 ms.
    void DrawAndWait() override {
        RunState& state = program_.State;
        const int before = main_.RunsStarted();
        parameters_.onDraw();
        WaitWithEvents(delayMs_);
        // Until the run has been (a run held back by a preview starts later).
        while (main_.RunsStarted() == before && (state.Busy || main_.RunTimer().Pending())) {
            // The idle moment of the modal wait, which clears the request "Draw!" set (the
            // program's idle handler serves only the outermost event loop).
            if (!state.Busy) main_.onApplicationIdle();
            WaitWithEvents(state.Busy ? 250 : 20);
            if (StopWanted(state)) return;
        }
    }
    // After a step changes the pictures, the main window redraws them and updates its undo and
    // redo states.
    void PicturesChanged() override {
        main_.RefreshPictures();
        main_.UndoRedoChanged(program_.Images.UndoEnabled(), program_.Images.RedoEnabled());
    }
    void PreviewReset() override {
        parameters_.ResetPreviewZoom();
        parameters_.ResetPreviewRegion(false);
    }

  private:
    ScriptWindow& script_;
    MainWindow& main_;
    ParametersWindow& parameters_;
    Program& program_;
    int delayMs_;
    int stops_;
};

// The context menu's commands: string-table line and command code (0: a style, -1:
// separator, -2 delete line, -3 insert line).
struct MenuRow {
    int line;
    int code;
};
// Entries appear in the menu in this order. The line number of the separator entry is not used.
constexpr MenuRow kStepMenu[] = {
    {212, 0},
    {213, kScriptStoreLeft},
    {214, kScriptStoreRight},
    {215, kScriptRetrieveLeft},
    {216, kScriptRetrieveRight},
    {217, kScriptSwap},
    {218, kScriptRestoreSource},
    {219, kScriptResizeLeft},
    {220, kScriptResizeRight},
    {17, kScriptAutoContrast},
    {236, kScriptInvert},
    {0, -1},
    {223, -2},
    {224, -3},
};

}  // namespace

ScriptWindow::ScriptWindow(Program& program, MainWindow& main, ParametersWindow& parameters,
                           QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      program_(program),
      main_(main),
      parameters_(parameters) {
    setObjectName(QStringLiteral("TForm14"));
    setWindowIcon(ProgramIcon());
    BuildControls();
    // The header is set before ShowGrid, which reads the column captions from row 0.
    grid_.SetHeader(program_.Parameters.Strings());
    ApplyTexts();
    ShowGrid();
    // Both timers are single-shot. The one-second guard ignores clicks that arrive while the
    // window opens.
    guardTimer_.setSingleShot(true);
    runTimer_.setSingleShot(true);
    connect(&runTimer_, &QTimer::timeout, this, &ScriptWindow::RunNow);
    StartGuard(1000);
}

QString ScriptWindow::Line(int n) const {
    return QString::fromStdString(program_.Parameters.Strings().Line(n));
}

void ScriptWindow::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MainMenu1"));
    newAction_ = menuBar_->addAction(QString());
    newAction_->setObjectName(QStringLiteral("Newscript1"));
    loadAction_ = menuBar_->addAction(QString());
    loadAction_->setObjectName(QStringLiteral("Loadscript1"));
    saveAction_ = menuBar_->addAction(QString());
    saveAction_->setObjectName(QStringLiteral("Savescript1"));
    connect(newAction_, &QAction::triggered, this, &ScriptWindow::onNewScript);
    connect(loadAction_, &QAction::triggered, this, &ScriptWindow::onLoadScript);
    connect(saveAction_, &QAction::triggered, this, &ScriptWindow::onSaveScript);
    layout->setMenuBar(menuBar_);

    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("StringGrid1"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->viewport()->installEventFilter(this);
    layout->addWidget(table_);

    runButton_ = new QPushButton(this);
    runButton_->setObjectName(QStringLiteral("SpeedButton1"));
    connect(runButton_, &QPushButton::clicked, this, &ScriptWindow::onRunScript);
    layout->addWidget(runButton_);

    stepMenu_ = new QMenu(this);
    stepMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    for (const MenuRow& row : kStepMenu) {
        if (row.code == -1) {
            stepMenu_->addSeparator();
            continue;
        }
        QAction* action = stepMenu_->addAction(QString());
        action->setData(row.line);
        const int code = row.code;
        connect(action, &QAction::triggered, this, [this, code] {
            if (code == 0)
                onAddCurrentEffect();
            else if (code == -2)
                onDeleteLine();
            else if (code == -3)
                onInsertLine();
            else if (code == kScriptResizeLeft || code == kScriptResizeRight)
                onAddResize(code);
            else
                onAddOperation(code);
        });
    }
    // The width makes room for the step column (40 'A' widths), five columns of 4 'A' widths each,
    // and 40 pixels. With an 8-pixel 'A' that is 320 + 160 + 40 = 520.
    const int a = fontMetrics().horizontalAdvance(QLatin1Char('A'));
    resize(40 * a + 5 * 4 * a + 40, 480);
}

void ScriptWindow::ApplyTexts() {
    setWindowTitle(Line(208));
    newAction_->setText(Line(209));
    loadAction_->setText(Line(210));
    saveAction_->setText(Line(211));
    runButton_->setText(Line(227));
    // Each action carries its string-table line in its data, so the captions can be set again when
    // the table changes.
    for (QAction* action : stepMenu_->actions())
        if (!action->isSeparator()) action->setText(Line(action->data().toInt()));
}

void ScriptWindow::ShowGrid() {
    // The grid's row count includes the header row. A grid of 6 rows shows 5 table rows.
    const int rows = grid_.RowCount() - 1;
    table_->setColumnCount(kScriptColumns);
    table_->setRowCount(rows);
    QStringList header;
    for (int c = 0; c < kScriptColumns; ++c) header << QString::fromStdString(grid_.Cell(c, 0));
    table_->setHorizontalHeaderLabels(header);
    const int a = fontMetrics().horizontalAdvance(QLatin1Char('A'));
    table_->setColumnWidth(0, 40 * a);
    for (int c = 1; c <= 5; ++c) table_->setColumnWidth(c, 4 * a);
    // The code column stays in the table but is hidden. onCellClicked reads the code from grid_.
    table_->setColumnHidden(kScriptCodeColumn, true);
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < kScriptColumns; ++c) {
            const QString text = QString::fromStdString(grid_.Cell(c, r));
            // Existing items are reused, and only rows without an item get a new one.
            if (QTableWidgetItem* item = table_->item(r - 1, c)) {
                item->setText(text);
            } else {
                table_->setItem(r - 1, c, new QTableWidgetItem(text));
            }
        }
    table_->setCurrentCell(grid_.CurrentRow() - 1, 0);
}

void ScriptWindow::StartGuard(int ms) {
    guardTimer_.start(ms);
}

bool ScriptWindow::AskText(const QString& title, const QString& prompt, QString& text) {
    // InputOverride replaces the dialog. Its answer decides the outcome, and it may change text.
    if (InputOverride) return InputOverride(prompt, text);
    bool ok = false;
    const QString answer = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, text, &ok);
    // On cancel, text keeps the value it came in with.
    if (ok) text = answer;
    return ok;
}

void ScriptWindow::ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Vellumaire"), text, QMessageBox::Ok,
                    this);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

void ScriptWindow::onNewScript() {
    const QString text = Line(225);
    bool ok = false;
    if (QuestionOverride) {
        ok = QuestionOverride(text);
    } else {
        QMessageBox box(QMessageBox::Question, QString(), text,
                        QMessageBox::Ok | QMessageBox::Cancel, this);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        ok = box.exec() == QMessageBox::Ok;
    }
    // Only a confirmed question clears the grid.
    if (!ok) return;
    grid_.Clear();
    ShowGrid();
}

void ScriptWindow::onLoadScript() {
    const QString filter = QStringLiteral("Vellumaire script file (*.vms)");
    QString path;
    // FileDialogOverride is asked with false for opening and true for saving. An empty path means
    // cancelled.
    if (FileDialogOverride) {
        path = FileDialogOverride(false);
    } else {
        QFileDialog dialog(this, QString(), QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("vms"));
        if (dialog.exec() == QDialog::Accepted) path = dialog.selectedFiles().value(0);
    }
    if (path.isEmpty()) return;
    try {
        // A load that throws shows the error's text. The table is redrawn and the guard started
        // only after a load succeeds.
        LoadScriptFile(path.toStdString(), grid_);
    } catch (const std::exception& error) {
        ShowMessage(QString::fromUtf8(error.what()));
        return;
    }
    ShowGrid();
    // Cell clicks are ignored for half a second after a load.
    StartGuard(500);
}

void ScriptWindow::onSaveScript() {
    QString path;
    if (FileDialogOverride) {
        path = FileDialogOverride(true);
    } else {
        QFileDialog dialog(this, QString(), QString(),
                           QStringLiteral("Vellumaire script file (*.vms)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("vms"));
        if (dialog.exec() == QDialog::Accepted) path = dialog.selectedFiles().value(0);
    }
    if (path.isEmpty()) return;
    try {
        SaveScriptFile(path.toStdString(), grid_);
    } catch (const std::exception& error) {
        ShowMessage(QString::fromUtf8(error.what()));
    }
}

void ScriptWindow::onRunScript() {
    // A second press during a run, or while a drawing run is busy, does nothing.
    if (running_ || program_.State.Busy) return;
    // A running preview is asked to stop; the runner starts once the windows are quiet.
    program_.State.StopRequested = true;
    QApplication::processEvents();
    runTimer_.start(RunDelayMs);
}

void ScriptWindow::RunNow() {
    if (running_) return;
    // Never inside a preview or a run that lets events through: a drawing run started from
    // there would wait for the preview, and the preview for the script.
    if (program_.State.PreviewBusyCode != 0 || program_.State.Busy) {
        // Each retry raises the stop request again and checks again after 100 ms.
        program_.State.StopRequested = true;
        runTimer_.start(100);
        return;
    }
    // running_ is set first, so the run button, cell clicks and a second RunNow are all ignored
    // until the runner returns.
    running_ = true;
    stopAsked_ = false;
    // The host lives only for this run, so its snapshot of confirmed stops is taken now.
    WindowScriptHost host(*this, main_, parameters_, program_, RunDelayMs);
    lastRun_ =
        runner_.Run(grid_, {program_.Images, program_.Parameters, program_.State, main_, host});
    running_ = false;
    // The pictures are refreshed whatever the outcome. A message is shown only for a failed run.
    main_.RefreshPictures();
    if (lastRun_.Outcome == ScriptOutcome::Failed)
        ShowMessage(QString::fromUtf8(lastRun_.Message.c_str()));
}

void ScriptWindow::onAddCurrentEffect() {
    grid_.AddCurrentEffect(program_.Parameters);
    ShowGrid();
}

void ScriptWindow::onAddOperation(int code) {
    grid_.AddOperation(code, program_.Parameters.Strings());
    ShowGrid();
}

// Both prompts start with the source picture's width and height. Cancelling either one adds
// nothing. The answers reach the grid as text.
void ScriptWindow::onAddResize(int code) {
    const QString title = QStringLiteral("Resize image");
    QString x = QString::number(program_.Images.Source.Width());
    QString y = QString::number(program_.Images.Source.Height());
    if (!AskText(title, QStringLiteral("x = "), x)) return;
    if (!AskText(title, QStringLiteral("y = "), y)) return;
    grid_.AddResize(code, x.toStdString(), y.toStdString(), program_.Parameters.Strings());
    ShowGrid();
}

void ScriptWindow::onInsertLine() {
    grid_.InsertLine();
    ShowGrid();
}

void ScriptWindow::onDeleteLine() {
    grid_.DeleteLine();
    ShowGrid();
}

void ScriptWindow::onCellClicked(int row, int column, Qt::MouseButton button) {
    // Clicks are ignored during the guard, during a run, and on rows outside the grid's steps.
    if (guardTimer_.isActive() || running_ || row < 1 || row >= grid_.RowCount()) return;
    grid_.SetCurrentRow(row);
    // Column 0 selects the step. The step menu opens at the cursor only for the left button.
    if (column == 0) {
        table_->setCurrentCell(row - 1, 0);
        if (button == Qt::LeftButton) stepMenu_->popup(QCursor::pos());
        return;
    }
    if (column < 1 || column > 5) return;
    // The input box stays above the windows that are kept on top.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    parameters_.MakeTopMost(false);
    QString text = QString::fromStdString(grid_.Cell(column, row));
    const bool confirmed = AskText(QString(), QStringLiteral("# = "), text);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    parameters_.MakeTopMost(true);
    // Changing window flags hides a Qt window, so it is shown again after both flag changes.
    show();
    if (!confirmed) return;
    int32_t value = 0;
    try {
        // Only a whole decimal number is accepted, after surrounding spaces are trimmed.
        value = ParseDecimalInteger(text.trimmed().toStdString());
    } catch (const ConversionError&) {
        return;  // any other text leaves the cell as it was
    }
    grid_.SetCell(column, row, std::to_string(value));
    std::optional<int32_t> code;
    try {
        code = ParseDecimalInteger(grid_.Cell(kScriptCodeColumn, row));
    } catch (const ConversionError&) {
    }
    // A row whose code column holds no number gets the typed value cleared again.
    if (!code) {
        grid_.SetCell(column, row, {});
    } else if (*code < 100) {
        // The parameters window shows the step, and its preview draws it.
        DrawingParameters& parameters = program_.Parameters;
        // A code outside the style range selects list row 0.
        const int listRow = *code >= 0 && *code < kStyleCount ? RowForStyleCode(*code) : 0;
        parameters.SelectRow(listRow);
        const int style = parameters.StyleCode();
        // The cell in column slot+1 holds that slot's value. Empty cells and text that is not a
        // number are skipped, and each value is clamped to the style's range for that slot.
        for (int slot : {0, 1, 2, 4, 3}) {
            const std::string& cell = grid_.Cell(slot + 1, row);
            if (cell.empty() || style < 0 || style >= kStyleCount) continue;
            try {
                parameters.SetSlot(slot, ClampToSlot(style, slot, ParseDecimalInteger(cell)));
            } catch (const ConversionError&) {
            }
        }
        // The parameters window shows the chosen row, so its preview draws the step.
        parameters_.onStyleRowChosen(listRow);
    }
    ShowGrid();
    // ShowGrid set the current cell from the grid, so the edited row is selected again.
    grid_.SetCurrentRow(row);
    table_->setCurrentCell(row - 1, 0);
}

bool ScriptWindow::eventFilter(QObject* watched, QEvent* event) {
    // Releases are caught on the table's viewport, and the cell under the pointer is found from
    // the release position.
    if (watched == table_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = table_->indexAt(mouse->position().toPoint());
        if (index.isValid()) {
            // The table row is turned into a grid row by adding 1. The click is then handled in a
            // zero-delay timer, after the table's own handling.
            const int row = index.row() + 1, column = index.column();
            const Qt::MouseButton button = mouse->button();
            // After the release has been handled by the table itself.
            QTimer::singleShot(0, this,
                               [this, row, column, button] { onCellClicked(row, column, button); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ScriptWindow::keyPressEvent(QKeyEvent* event) {
    // Between the steps of a run Escape asks too (during a drawing run the main window asks).
    if (event->key() == Qt::Key_Escape && running_) {
        // Escape counts only between steps, while no drawing run is busy, and only after the main
        // window's question is confirmed. The runner sees it through StopWanted.
        if (!program_.State.Busy && main_.AskStopQuestion()) stopAsked_ = true;
        return;
    }
    // Return or Enter starts the script, as the run button does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        onRunScript();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Moves drag the parameters window along only while this window is active.
void ScriptWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The two windows stay side by side: the parameters window touches this one's right edge.
    if (isActiveWindow() && parameters_.isVisible())
        parameters_.move(frameGeometry().right() + 1, frameGeometry().top());
}

}  // namespace vm
