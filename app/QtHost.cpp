/*
 * Carries the engine's host calls to the Qt event loop, the parameters window and the main window.
 * Each call does nothing when its window is missing, and the preview calls also do nothing while
 * the parameters window is hidden.
 */
#include "app/QtHost.h"

#include <QCoreApplication>

#include "app/MainWindow.h"
#include "app/ParametersWindow.h"

namespace vm {

void QtHost::ProcessEvents() {
    // Handles all pending events once and returns; it does not wait for new ones.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool QtHost::PreviewVisible() const {
    return parameters_ && parameters_->isVisible();
}

void QtHost::ShowInPreview(const Bitmap24& image) {
    if (PreviewVisible()) parameters_->ShowInPreview(image);
}

void QtHost::PreviewProgressLine(int x) {
    if (PreviewVisible()) parameters_->PreviewProgressLine(x);
}

void QtHost::RepaintResult() {
    if (main_) main_->RepaintResult();
}

void QtHost::DrawIntoResult(const Bitmap24& image) {
    if (main_) main_->DrawIntoResult(image);
}

void QtHost::RecentreImages() {
    if (main_) main_->CenterImages();
}

void QtHost::ShowProgress(const ProgressEvent& event) {
    if (main_) main_->ShowProgress(event);
}

}  // namespace vm
