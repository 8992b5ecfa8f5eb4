// The main window's side of the drawing run: the run timer's tick, the progress
// display in the status bar, the processing menu bar and the stop question.
#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolButton>

#include "app/MainWindow.h"
#include "app/ParametersWindow.h"
#include "app/Program.h"
#include "app/ScriptWindow.h"
#include "app/TextWindow.h"
#include "app/ToolBar.h"
#include "engine/DrawingRun.h"

namespace vm {

// ---------------------------------------------------------------------------
// The run

void MainWindow::onRunTimer() {
    DrawingRun run(program_.MakeDrawingSession(*this));
    const int textSteps = program_.TextStep.StepsRun;
    try {
        if (run.Timer1Timer()) ++runsStarted_;
    } catch (const std::exception& error) {
        // The images keep what they held; the idle handler clears Busy afterwards.
        runTimer_.Stop();
        ProgressEvent end;
        end.Finished = true;
        ShowProgress(end);
        RefreshPictures();
        if (textWindow_) textWindow_->ResultReplaced();
        ShowError(error);
        return;
    }
    // The text step of the run is the add-text window's OK, which closes the window. A
    // batch or a script takes the result as its product, so no preview may go onto it.
    // Otherwise an open window previews its text on the new result.
    if (textWindow_) {
        const bool driven = BatchWindowVisible() || (scriptWindow_ && scriptWindow_->Running());
        if (program_.TextStep.StepsRun != textSteps || driven) textWindow_->close();
        textWindow_->ResultReplaced();
    }
    RefreshPictures();
    AfterHistoryStep();
}

void MainWindow::EndFinalize() {
    if (parameters_ && parameters_->IsCollapsed()) parameters_->Collapse();
}

void MainWindow::ShowStatusLabel(const std::string& text) {
    styleLabel_->setText(QString::fromStdString(text));
}

void MainWindow::RunStarting() {
    // The run draws on the result without the text preview, put back when it has ended.
    if (textWindow_) textWindow_->TakeOffPreview();
    // The running state from the first moment, painted now: the style may prepare for
    // seconds before its first report or event processing.
    ProgressEvent start;
    start.Starting = true;
    ShowProgress(start);
    for (QWidget* holder : {progressBar_->parentWidget(), menuHolder_})
        if (holder && holder->layout()) holder->layout()->activate();
    repaint();
}

void MainWindow::RunEnded() {
    if (!progressBar_->isVisible()) return;
    ProgressEvent end;
    end.Finished = true;
    ShowProgress(end);
}

void MainWindow::UndoRedoChanged(bool undoEnabled, bool redoEnabled) {
    Action(ActionId::Undo)->setEnabled(undoEnabled);
    Action(ActionId::Redo)->setEnabled(redoEnabled);
    toolBar_->Button(kToolUndo)->setEnabled(undoEnabled);
    toolBar_->Button(kToolRedo)->setEnabled(redoEnabled);
}

void MainWindow::AfterHistoryStep() {
    UndoRedoChanged(program_.Images.UndoEnabled(), program_.Images.RedoEnabled());
    // A drawing in the result is work to keep until it is saved.
    MarkDrawingUnsaved(!program_.Images.ResultIsCopy);
}

// ---------------------------------------------------------------------------
// Progress display and the stop question

void MainWindow::ShowProgress(const ProgressEvent& event) {
    if (event.Starting) {
        sourceLabel_->hide();
        progressBar_->setRange(0, 100);
        progressBar_->setValue(0);
        progressBar_->show();
        styleLabel_->hide();
        percentLabel_->show();
        mainMenuBar_->hide();
        processingMenuBar_->show();
        // Ctrl+S saves the picture as it stands.
        Action(ActionId::Save)->setShortcut({});
        Action(ActionId::SaveInProgress)->setShortcut(ActionRowFor(ActionId::Save).Shortcut);
    }
    if (!event.Finished) {
        progressBar_->setValue(event.Position);
        percentLabel_->setText(QString::number(progressBar_->value()) + QStringLiteral("%"));
    } else {
        progressBar_->hide();
        sourceLabel_->show();
        RestoreCursorAndMenus();
        percentLabel_->hide();
        styleLabel_->show();
    }
}

void MainWindow::RestoreCursorAndMenus() {
    unsetCursor();
    QApplication::restoreOverrideCursor();
    processingMenuBar_->hide();
    mainMenuBar_->show();
    Action(ActionId::SaveInProgress)->setShortcut({});
    Action(ActionId::Save)->setShortcut(ActionRowFor(ActionId::Save).Shortcut);
}

void MainWindow::ShowBusyIndicator(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool MainWindow::AskStopQuestion() {
    const QString text = QString::fromStdString(program_.Parameters.Strings().Line(168));
    const bool stop = Question(QStringLiteral("Cancel operation"), text, false);
    if (stop) ++stopsConfirmed_;
    return stop;
}

void MainWindow::onCancelOperation() {
    if (BatchWindowVisible()) return;
    if (!AskStopQuestion()) return;
    program_.State.StopRequested = true;
    program_.State.BatchCancel = true;
    if (parameters_) parameters_->ShowWindow();
}

}  // namespace vm
