// The main window's two pictures: zoom, centring and bounding, panning with
// coasting, the full-screen view, the zoom buttons of the tool bar and the divider.
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

#include "app/FullScreenView.h"
#include "app/MainWindow.h"
#include "app/ParametersWindow.h"
#include "app/PicturePanel.h"
#include "app/Program.h"
#include "app/TextWindow.h"
#include "app/ToolBar.h"
#include "core/Canvas.h"
#include "engine/DisplayMath.h"

namespace vm {

// ---------------------------------------------------------------------------
// Zoom, centring, bounding

void MainWindow::SetZoom(int zoom) {
    // ClampZoom limits the value first; a result equal to the current zoom returns here, so a
    // repeat tick or click that lands on the same rung does no relayout and no cursor rebuild.
    zoom = ClampZoom(zoom);
    if (zoom == zoom_) return;
    zoom_ = zoom;
    ApplyZoom();
}

void MainWindow::ApplyZoom() {
    QLineEdit* entry = toolBar_->ZoomEntry();
    // The entry is hidden on every path, including during a run, and gets the current zoom as its
    // text further down.
    entry->hide();
    // During a run the pictures keep their size and place; only the entry text and the shown value
    // follow the new zoom.
    if (!program_.State.Busy) {
        PictureView* pictures[2] = {sourcePanel_->Picture(), resultPanel_->Picture()};
        // The sizes are taken before ZoomedDisplay resizes, so KeepCentre can compute each new
        // position from the old position, the old extent and the new extent on each axis.
        QSize old[2] = {pictures[0]->size(), pictures[1]->size()};
        ZoomedDisplay();
        ShowZoomValue();
        for (int i = 0; i < 2; ++i) {
            PictureView* p = pictures[i];
            p->move(KeepCentre(p->x(), old[i].width(), p->width()),
                    KeepCentre(p->y(), old[i].height(), p->height()));
        }
        // After re-centring, BoundImages puts the edges back within the panel limits, because a
        // picture that shrank or grew may no longer fit the old placement.
        BoundImages();
        UpdatePanels();
    }
    entry->setText(QString::number(zoom_));
    ShowZoomValue();
    // In manual brush mode the brush cursor is built again after the zoom changes.
    if (ManualBrushMode()) BuildBrushCursor();
}

void MainWindow::ShowZoomValue() {
    toolBar_->ShowZoomValue();
}

void MainWindow::ZoomedDisplay() {
    const WorkingImages& images = program_.Images;
    PictureView* source = sourcePanel_->Picture();
    PictureView* result = resultPanel_->Picture();
    source->SetNaturalSize(false);
    result->SetNaturalSize(false);
    // Multiplying before dividing keeps the precision; for example zoom 150 on a 400x300 source
    // gives 600x450, and zoom 33 on a width of 100 truncates to 33.
    source->resize(zoom_ * images.SourceSize.Width / 100, zoom_ * images.SourceSize.Height / 100);
    result->resize(zoom_ * images.ResultSize.Width / 100, zoom_ * images.ResultSize.Height / 100);
}

void MainWindow::NaturalSizeDisplay() {
    sourcePanel_->Picture()->SetNaturalSize(true);
    resultPanel_->Picture()->SetNaturalSize(true);
}

void MainWindow::CenterImages() {
    for (PicturePanel* panel : {sourcePanel_, resultPanel_}) {
        PictureView* p = panel->Picture();
        // Centring gives a negative offset when the picture is larger than the panel; for example
        // a 600-wide picture in an 800-wide panel lands at x = 400 - 300 = 100, and a 1000-wide
        // one lands at x = -100.
        p->move(panel->width() / 2 - p->width() / 2, panel->height() / 2 - p->height() / 2);
    }
    resultPanel_->update();
    sourcePanel_->update();
}

void MainWindow::BoundImages() {
    for (PicturePanel* panel : {sourcePanel_, resultPanel_}) {
        PictureView* p = panel->Picture();
        // BoundEdge gets the position, the picture extent and the panel extent for one axis. It
        // runs after every zoom, pan, coasting step and text-drag step.
        p->move(BoundEdge(p->x(), p->width(), panel->width()),
                BoundEdge(p->y(), p->height(), panel->height()));
    }
}

void MainWindow::MovePictures(int dx, int dy) {
    for (PicturePanel* panel : {sourcePanel_, resultPanel_}) {
        PictureView* p = panel->Picture();
        // Both pictures always move by the same offset, so the source and the result stay aligned
        // while panned.
        p->move(p->x() + dx, p->y() + dy);
    }
}

void MainWindow::UpdatePanels() {
    sourcePanel_->update();
    resultPanel_->update();
}

void MainWindow::FitZoom() {
    // The wider panel and its image decide the fit; when the widths are equal the result side is
    // used, because the comparison is strict. SetZoom keeps the old centres, so the pictures are
    // centred afterwards.
    const bool sourceSide = resultPanel_->width() < sourcePanel_->width();
    const PicturePanel* panel = sourceSide ? sourcePanel_ : resultPanel_;
    const PictureSize size = sourceSide ? program_.Images.SourceSize : program_.Images.ResultSize;
    SetZoom(vm::FitZoom(panel->width(), panel->height(), size.Width, size.Height, false));
    CenterImages();
}

void MainWindow::RefreshPictures() {
    sourcePanel_->Picture()->Refresh();
    resultPanel_->Picture()->Refresh();
    // Only the source's mode is checked. In zoomed mode both pictures are resized again, since a
    // refresh may bring images of another size.
    if (!sourcePanel_->Picture()->NaturalSize()) ZoomedDisplay();
}

void MainWindow::RepaintResult() {
    resultPanel_->Picture()->Refresh();
    // repaint draws at once instead of waiting for the event loop, as update would.
    resultPanel_->Picture()->repaint();
}

void MainWindow::DrawIntoResult(const Bitmap24& image) {
    // The image is drawn at the top-left corner of the result bitmap, and the result is then
    // refreshed and repainted at once.
    Canvas(program_.Images.Result).Draw(0, 0, image);
    RepaintResult();
}

void MainWindow::RepaintPanels() {
    RefreshPictures();
    UpdatePanels();
}

// ---------------------------------------------------------------------------
// The tool bar

void MainWindow::onToolButtonPressed(int id, Qt::MouseButton button) {
    if (program_.State.Busy) return;
    if (id == kToolZoomOut || id == kToolZoomIn) {
        // Direction 1 is out and 3 is in, the same codes onZoomKey uses; they are passed to
        // RepeatingZoomStep. A release sets the direction back to -1.
        zoomRepeatDirection_ = id == kToolZoomOut ? 1 : 3;
        // A right-button press starts nothing, because right-button zooms happen on release. A
        // left press stops coasting, starts the 10 ms repeat and records the zoom and time, so the
        // release can tell a click from a hold.
        if (button != Qt::RightButton) {
            coastingTimer_.stop();
            repeatingZoomTimer_.start(10);
            zoomAtPress_ = zoom_;
            zoomPressClock_.start();
        }
    } else if (id == kToolActualSize) {
        // Coasting stops so that the picture is not moving when the release sets the actual size.
        coastingTimer_.stop();
    }
}

namespace {
// A press of a zoom icon released sooner than this is a click rather than a hold.
constexpr qint64 kZoomClickMs = 250;
}  // namespace

void MainWindow::onToolButtonReleased(int id, Qt::MouseButton button) {
    zoomRepeatDirection_ = -1;
    // Each release resets the step count to 1, so the next hold starts again from its first,
    // smallest step.
    zoomRepeatCount_ = 1;
    repeatingZoomTimer_.stop();
    // A short click climbs one rung from where the press found the zoom; what the
    // repeat did in between is replaced.
    const bool zoomClick = (id == kToolZoomOut || id == kToolZoomIn) && button != Qt::RightButton &&
                           zoomPressClock_.isValid() && zoomPressClock_.elapsed() < kZoomClickMs;
    // The clock is invalidated, so a later release without a fresh left press can never count as a
    // click. For example, a release 180 ms after a press at zoom 100 sets ZoomLadderUp(100),
    // whatever the repeat ticks did.
    zoomPressClock_.invalidate();
    if (zoomClick) {
        SetZoom(id == kToolZoomIn ? ZoomLadderUp(zoomAtPress_) : ZoomLadderDown(zoomAtPress_));
    } else if (id == kToolZoomOut) {
        if (button == Qt::RightButton) {
            SetZoom(RightClickZoomOut(zoom_));
            UpdatePanels();
        }
    } else if (id == kToolActualSize) {
        // On the actual-size icon, the left button gives 100% centred and the right button fits
        // the wider panel.
        if (button == Qt::LeftButton) {
            SetZoom(100);
            CenterImages();
        } else if (button == Qt::RightButton) {
            FitZoom();
        }
    } else if (id == kToolZoomIn) {
        if (button == Qt::RightButton) {
            SetZoom(RightClickZoomIn(zoom_));
            UpdatePanels();
        }
    } else if (button == Qt::LeftButton && !program_.State.Busy) {
        // The tool bar's commands all wait for the run to end.
        if (const ActionRow* row = ActionForToolButton(id)) Trigger(row->Id);
    }
    // Leaving the repeating zoom puts the shadows back.
    UpdatePanels();
}

void MainWindow::onRepeatingZoomTick() {
    if (program_.State.Busy) return;
    // The growing count lets RepeatingZoomStep vary the step with how long the icon has been held.
    // Ticks during a run change nothing and do not advance the count.
    SetZoom(RepeatingZoomStep(zoom_, zoomRepeatCount_, zoomRepeatDirection_));
    ++zoomRepeatCount_;
}

void MainWindow::onZoomKey(int what) {
    // Like the icons: not during a run, nor while a keypad zoom key is held.
    if (program_.State.Busy || zoomKeyHeld_) return;
    coastingTimer_.stop();
    // Codes: 3 steps up, 1 steps down, 0 gives actual size centred, and any other value fits.
    if (what == 3 || what == 1) {
        SetZoom(what == 3 ? ZoomLadderUp(zoom_) : ZoomLadderDown(zoom_));
        UpdatePanels();
    } else if (what == 0) {
        SetZoom(100);
        CenterImages();
    } else {
        FitZoom();
    }
}

void MainWindow::onZoomEntered() {
    QLineEdit* entry = toolBar_->ZoomEntry();
    bool ok = false;
    const int value = entry->text().toInt(&ok);
    // Text that does not parse (ok stays false) or lies outside kMinZoom..kMaxZoom leaves the zoom
    // as it is; either way the entry then shows the current zoom.
    if (ok && value >= kMinZoom && value <= kMaxZoom) SetZoom(value);
    entry->setText(QString::number(zoom_));
    entry->hide();
    ShowZoomValue();
}

// ---------------------------------------------------------------------------
// Panning the pictures

void MainWindow::onPicturePressed(bool result, QMouseEvent* event) {
    if (result) {
        // Any press on the result disables its hint and hides a tooltip already showing.
        resultHintEnabled_ = false;
        QToolTip::hideText();
    }
    const RunState& state = program_.State;
    // clickGuard_ swallows presses for a moment after the full-screen view closes, so the closing
    // click neither pans nor opens a menu.
    if (event->button() == Qt::LeftButton && !clickGuard_) {
        // The velocity is cleared, so a press and release without movement cannot coast on the
        // speed of an earlier pan.
        panVx_ = panVy_ = 0;
        // On the add-text window's text the press takes the text instead of panning.
        if (result && TextDragPossible() && textWindow_->TextContains(PicturePoint(event))) {
            textDragActive_ = true;
            textWindow_->BeginTextDrag();
            return;
        }
        panActive_ = true;
        // Global coordinates keep the reference point fixed while the pictures themselves move
        // under the pointer.
        lastPointer_ = event->globalPosition().toPoint();
    } else if (event->button() == Qt::RightButton && !clickGuard_ && !state.Busy) {
        // The result's menu waits for a computing preview too.
        if (!result)
            sourceMenu_->popup(event->globalPosition().toPoint());
        else if (state.PreviewBusyCode == 0)
            resultMenu_->popup(event->globalPosition().toPoint());
    }
}

void MainWindow::onPictureDragged(bool result, QMouseEvent* event) {
    if (textDragActive_) {
        DragText(event);
        return;
    }
    // The cursor follows the text only while no pan is running.
    if (result && !panActive_) ShowResultCursor(event);
    // In the Quiet state the pan stays active, but the pictures do not move.
    if (!panActive_ || program_.State.Quiet) return;
    const QPoint p = event->globalPosition().toPoint();
    const int dx = p.x() - lastPointer_.x();
    const int dy = p.y() - lastPointer_.y();
    MovePictures(dx, dy);
    // The coasting speed is twice the last move; for example a last move of 6 px right gives
    // panVx_ 12, which is above the source threshold of 10.
    panVx_ = 2 * dx;
    panVy_ = 2 * dy;
    BoundImages();
    lastPointer_ = p;
    UpdatePanels();
}

bool MainWindow::TextDragPossible() const {
    // Text dragging needs the add-text window open and visible, and is off while the manual brush
    // is in use.
    return textWindow_ && textWindow_->isVisible() && !ManualBrushMode();
}

// The pointer on the result picture in the picture's own pixels.
QPoint MainWindow::PicturePoint(const QMouseEvent* event) const {
    const QPoint at = event->position().toPoint();
    // Integer division maps panel pixels to image pixels; for example at zoom 200 the point (51,
    // 30) becomes (25, 15).
    return {at.x() * 100 / zoom_, at.y() * 100 / zoom_};
}

// The four-way cursor over the add-text window's text, the hand elsewhere, while that
// window is open; the brush keeps its own cursor.
void MainWindow::ShowResultCursor(const QMouseEvent* event) {
    if (ManualBrushMode()) return;
    PictureView* picture = resultPanel_->Picture();
    if (!TextDragPossible()) {
        // The cursor is unset only when one was set explicitly, leaving an inherited cursor alone.
        if (picture->testAttribute(Qt::WA_SetCursor)) picture->unsetCursor();
        return;
    }
    picture->setCursor(textWindow_->TextContains(PicturePoint(event)) ? Qt::SizeAllCursor
                                                                      : Qt::PointingHandCursor);
}

void MainWindow::DragText(QMouseEvent* event) {
    if (!TextDragPossible()) {
        // If the window closed or the brush took over mid-drag, the drag ends here.
        textDragActive_ = false;
        return;
    }
    textWindow_->DragTextTo(PicturePoint(event));
    // Near an edge of the panel beyond which the picture goes on, both pictures move
    // 4 pixels so that more of it shows on that side.
    PictureView* picture = resultPanel_->Picture();
    // The pointer is mapped into panel coordinates, because the edge test is against the panel,
    // not the picture.
    const QPoint at = picture->mapTo(resultPanel_, event->position().toPoint());
    constexpr int kEdge = 10, kStep = 4;
    int dx = 0, dy = 0;
    // The picture steps only when it extends beyond that edge. For example, a pointer 5 px from
    // the left with the picture at x = -40 gives dx = 4; with the picture at x >= 0 it gives
    // nothing.
    if (at.x() < kEdge && picture->x() < 0) dx = kStep;
    if (at.x() >= resultPanel_->width() - kEdge &&
        picture->x() + picture->width() > resultPanel_->width())
        dx = -kStep;
    if (at.y() < kEdge && picture->y() < 0) dy = kStep;
    if (at.y() >= resultPanel_->height() - kEdge &&
        picture->y() + picture->height() > resultPanel_->height())
        dy = -kStep;
    if (dx != 0 || dy != 0) {
        MovePictures(dx, dy);
        BoundImages();
        UpdatePanels();
    }
    // The source panel is repainted after every drag event, even when nothing moved.
    sourcePanel_->update();
}

void MainWindow::onPictureReleased(bool result) {
    panActive_ = false;
    textDragActive_ = false;
    // A pan released fast enough coasts on: beyond 10 on the source, beyond 7 on the
    // result, which does not coast during a run or a preview.
    const RunState& state = program_.State;
    if (!result) {
        // A source pan coasts whatever the run state is; only the result's coasting is blocked by
        // Busy or a running preview.
        if (StartsCoasting(panVx_, panVy_, 10)) coastingTimer_.start();
    } else if (!state.Busy && state.PreviewBusyCode == 0 && StartsCoasting(panVx_, panVy_, 7)) {
        coastingTimer_.start();
    }
}

void MainWindow::onCoastingTick() {
    // While a pan or text drag is active the tick does nothing, but the timer keeps running.
    if (panActive_ || textDragActive_) return;
    // The current velocity is still applied on the tick that stops the timer, so the last step
    // always shows.
    const CoastStep step = NextCoastStep(panVx_, panVy_);
    if (step.stop) coastingTimer_.stop();
    MovePictures(panVx_, panVy_);
    BoundImages();
    UpdatePanels();
    // Pending events are processed so that each coasting step paints before the next tick.
    QCoreApplication::processEvents();
    panVx_ = step.vx;
    panVy_ = step.vy;
}

void MainWindow::onClickGuardEnd() {
    // Ends the guard that ShowPictureInFullScreen starts, and drops any pan or text drag state
    // left over.
    clickGuardTimer_.stop();
    clickGuard_ = false;
    panActive_ = false;
    textDragActive_ = false;
}

// ---------------------------------------------------------------------------
// The full-screen view

void MainWindow::onPictureDoubleClicked(bool result) {
    if (result) {
        resultHintEnabled_ = false;
        QToolTip::hideText();
    }
    ShowPictureInFullScreen(result);
}

void MainWindow::ShowPictureInFullScreen(bool result) {
    // No full-screen view during a run.
    if (program_.State.Busy) return;
    panActive_ = false;
    textDragActive_ = false;
    const bool parametersOnTop = parameters_ && parameters_->isVisible();
    // The parameters window drops its top-most state, so it does not cover the view; the state is
    // restored after the view closes.
    if (parametersOnTop) parameters_->MakeTopMost(false);
    // Pending events are processed so the change takes effect before the modal view opens.
    QCoreApplication::processEvents();
    const Bitmap24& picture = result ? program_.Images.Result : program_.Images.Source;
    FullScreenView view(picture, this);
    // The click that closes the view must not start a pan: the guard holds for 300 ms.
    clickGuard_ = true;
    view.exec();
    panActive_ = false;
    clickGuardTimer_.start();
    if (parametersOnTop) parameters_->MakeTopMost(true);
}

// ---------------------------------------------------------------------------
// The divider

void MainWindow::onDividerDragged(QMouseEvent* event) {
    // Only a left-button drag draws guide lines.
    if (!(event->buttons() & Qt::LeftButton)) return;
    dividerDragging_ = true;
    const int x = static_cast<int>(event->position().x());
    // x is relative to the divider. A negative x lies over the source panel and is shifted by the
    // source width, so x = -30 with a 500-wide source panel draws at 470. A positive x draws in
    // the result panel at x - 8.
    if (x < 0) {
        resultPanel_->SetGuideLines(-1);
        sourcePanel_->SetGuideLines(x + sourcePanel_->width());
    } else {
        sourcePanel_->SetGuideLines(-1);
        resultPanel_->SetGuideLines(x - 8);
    }
}

void MainWindow::onDividerReleased(QMouseEvent* event) {
    sourcePanel_->SetGuideLines(-1);
    resultPanel_->SetGuideLines(-1);
    dividerDragging_ = false;
    // A double-click puts the divider back at the centre (offset 0), whatever the release
    // position.
    if (dividerDoubleClicked_) {
        dividerDoubleClicked_ = false;
        dividerOffset_ = 0;
    } else {
        const int x = static_cast<int>(event->position().x());
        // The offset moves the divider to the release point; for example a client width of 1000,
        // divider x 495 and release x 20 give 500 - 495 - 20 = -15.
        dividerOffset_ = client_->width() / 2 - divider_->x() - x;
    }
    LayOutControls();
}

void MainWindow::onDividerKey(int key) {
    const int w = client_->width();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // A sweep of guide lines from the divider toward the side it moves to.
        const bool left = key == Qt::Key_Left;
        PicturePanel* panel = left ? sourcePanel_ : resultPanel_;
        // The sweep paints a pair of lines every 75 px with repaint, so it animates before the
        // layout changes. A 300-wide panel swept left draws at 299, 224, 149 and 74.
        for (int x = left ? panel->width() - 1 : 0; left ? x > 0 : x < panel->width();
             x += left ? -75 : 75) {
            panel->SetGuideLines(x, x + 1);
            panel->repaint();
        }
        panel->SetGuideLines(-1);
        // For example, a client width of 1000 gives an offset of 490 for Left and -490 for Right;
        // any other key centres the divider.
        dividerOffset_ = left ? w / 2 - 10 : 10 - w / 2;
    } else {
        dividerOffset_ = 0;
    }
    LayOutControls();
}

}  // namespace vm
