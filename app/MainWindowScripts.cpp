// The main window's way into the script and batch windows, made on first use.
#include "app/BatchWindow.h"
#include "app/MainWindow.h"
#include "app/ParametersWindow.h"
#include "app/PicturePanel.h"
#include "app/Program.h"
#include "app/ScriptWindow.h"
#include "app/TextWindow.h"
#include "app/WorkingIndicator.h"

namespace vm {

BatchWindow& MainWindow::Batch() {
    // The window is made on the first call, with this window as parent, and reused afterwards;
    // parameters_ is dereferenced, so it must exist (onBatch checks that).
    if (!batchWindow_) batchWindow_ = new BatchWindow(program_, *this, *parameters_, this);
    return *batchWindow_;
}

ScriptWindow& MainWindow::Scripts() {
    if (!scriptWindow_) scriptWindow_ = new ScriptWindow(program_, *this, *parameters_, this);
    return *scriptWindow_;
}

bool MainWindow::BatchWindowVisible() const {
    return batchWindow_ && batchWindow_->isVisible();
}

void MainWindow::ShowWorkingIndicator(bool on) {
    if (!workingIndicator_) {
        // Turning the indicator off before it exists creates nothing.
        if (!on) return;
        // The indicator is a child of the result panel.
        workingIndicator_ = new WorkingIndicator(resultPanel_);
    }
    if (on)
        workingIndicator_->Start();
    else
        workingIndicator_->Stop();
}

bool MainWindow::WorkingIndicatorShown() const {
    return workingIndicator_ && workingIndicator_->isVisible();
}

bool MainWindow::TextWindowShown() const {
    return textWindow_ && textWindow_->isVisible();
}

void MainWindow::onBatch() {
    if (!parameters_) return;
    // The parameters window closes before the batch window shows.
    if (parameters_->isVisible()) parameters_->close();
    Batch().show();
    Batch().raise();
    Batch().activateWindow();
}

void MainWindow::onScript() {
    if (!parameters_) return;
    onDrawingParameters();
    ScriptWindow& script = Scripts();
    script.show();
    script.raise();
    // Side by side: the parameters window touches the script window's right edge.
    script.move(parameters_->frameGeometry().left() - script.frameGeometry().width(),
                parameters_->frameGeometry().top());
}

}  // namespace vm
