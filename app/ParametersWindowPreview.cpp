// The drawing-parameters window's live preview (the timer's run, the region under
// drag and zoom, the pictures the host draws into it) and the window's showing,
// "Draw!", closing and collapsing to a thumbnail.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "app/ImageConvert.h"
#include "app/MainWindow.h"
#include "app/Opacity.h"
#include "app/ParametersWindow.h"
#include "app/PreviewCanvas.h"
#include "app/Program.h"
#include "core/Canvas.h"
#include "core/Resample.h"
#include "core/StockPictures.h"
#include "engine/Preview.h"
#include "engine/PreviewPicture.h"
#include "engine/StyleCatalogue.h"

namespace vm {
// ---------------------------------------------------------------------------
// The preview

void ParametersWindow::RefreshPicture() {
    // update() only schedules a paint, so several calls before the event loop runs cost one paint;
    // the methods below use repaint() instead, which paints before returning.
    previewCanvas_->update();
}

// StretchIntoPreview fills only the inside of picture_ and leaves its outermost pixel ring as it
// was; an empty image leaves the picture unchanged.
void ParametersWindow::ShowInPreview(const Bitmap24& image) {
    StretchIntoPreview(picture_, image);
    previewCanvas_->repaint();
}

// The progress line runs along the picture's bottom two rows from column 0 to x, drawn over
// whatever the preview shows.
void ParametersWindow::PreviewProgressLine(int x) {
    DrawPreviewProgressLine(picture_, x);
    previewCanvas_->repaint();
}

// Shows the raw source under the region, with no effect applied, so a drag or zoom is seen at
// once; the effect itself waits for the preview timer.
void ParametersWindow::RedrawRegion() {
    const Bitmap24 region =
        CopyPreviewRegion(program_.Images.Source, region_.X(), region_.Y(), region_.Side());
    ShowRegionInPicture(picture_, region);
    previewCanvas_->repaint();
}

// The timer is stopped first so each arming gives at most one run. The run is skipped while the
// left button is held, a drawing is busy, the window is hidden, a stop is pending, or another
// preview is running.
void ParametersWindow::onPreviewTimer() {
    previewTimer_.Stop();
    RunState& state = program_.State;
    if (LeftButtonHeld() || state.Busy || !isVisible() || state.StopRequested ||
        state.PreviewBusyCode != 0)
        return;
    DrawingParameters& parameters = program_.Parameters;
    // A nonzero PreviewBusyCode marks a preview in progress and holds its style code; the guard
    // above and closeEvent read it, and both exits below set it back to 0.
    state.PreviewBusyCode = parameters.StyleCode();
    const int side = region_.Side();
    Bitmap24 region = CopyPreviewRegion(program_.Images.Source, region_.X(), region_.Y(), side);
    ShowRegionInPicture(picture_, region);
    // A fresh side x side result for the computation to write into, so nothing from an earlier
    // style shows through.
    previewResult_ = Bitmap24(side, side);
    previewCanvas_->repaint();

    const WorkingImages& images = program_.Images;
    if (StyleFactsFor(parameters.StyleCode()).MergesWithResult &&
        images.Source.Width() != images.Result.Width()) {
        // The merge cannot run on pictures of different widths: this preview, and the
        // selection, become "Frame, texture and text only" without a new request.
        const bool stop = state.StopRequested;
        onStyleRowChosen(kNoEffectRow);
        // onStyleRowChosen sets StopRequested and, while the window is visible, arms the timer;
        // restoring the flag and stopping the timer let this run go on with the new row.
        state.StopRequested = stop;
        previewTimer_.Stop();
    }
    // A collapsed window keeps the 80 x 80 geometry that Collapse gave it, so its width is left
    // alone.
    if (!collapsed_) {
        const int wide = StyleFactsFor(parameters.StyleCode()).CustomBrushButtons;
        setFixedWidth(wide ? kWideClientWidth : kClientWidth);
    }
    // The stroke-size rule runs before ApplyStyleControls because that method copies each slot's
    // value back into its slider.
    parameters.ApplyStrokeSizeRule();
    ApplyStyleControls();

    PreviewComputation computation(program_.MakePreviewSession(), region_.X(), region_.Y(), side);
    // On failure both flags are cleared before the message box opens, so a later timer run can
    // pass the guard; previewsComputed_ counts only runs that finished.
    try {
        computation.Compute(region, previewResult_);
    } catch (const std::exception& error) {
        state.Busy = false;
        state.PreviewBusyCode = 0;
        ShowMessage(QString::fromLocal8Bit(error.what()));
        return;
    }
    ++previewsComputed_;
    state.Busy = false;
    state.PreviewBusyCode = 0;
    // At zoom 100 the result's inside is copied as it stands; any other zoom is resampled to the
    // 200 x 200 picture.
    ShowPreviewResult(picture_, previewResult_, region_.Zoom(),
                      StyleFactsFor(parameters.StyleCode()).SoftensPreview);
    previewCanvas_->repaint();
}

// The timer is disabled for the whole drag and any running work is asked to stop. The zoom is set
// again from the slider before the region moves.
void ParametersWindow::onPreviewPressed(QPoint position) {
    previewTimer_.SetEnabled(false);
    program_.State.StopRequested = true;
    dragging_ = true;
    lastDrag_ = position;
    region_.SetZoom(PreviewRegion::ZoomForSlider(previewZoomSlider_->value()), SourceWidth(),
                    SourceHeight());
    previewCanvas_->setCursor(Qt::ClosedHandCursor);
}

void ParametersWindow::onPreviewDragged(QPoint position) {
    if (!dragging_) return;
    // The region moves by the pointer's change since the last event: going from (50, 60) to (53,
    // 58) passes (3, -2). The source size is passed with it.
    region_.Drag(position.x() - lastDrag_.x(), position.y() - lastDrag_.y(), SourceWidth(),
                 SourceHeight());
    RedrawRegion();
    lastDrag_ = position;
    previewTimer_.Increase(100, 500);
}

// Re-enables the timer that onPreviewPressed disabled, so the preview is computed once for the
// region where the drag ended.
void ParametersWindow::onPreviewReleased() {
    previewTimer_.SetEnabled(true);
    dragging_ = false;
    previewTimer_.CapInterval(700);
    previewCanvas_->setCursor(Qt::OpenHandCursor);
}

void ParametersWindow::onPreviewZoomMoved() {
    region_.SetZoom(PreviewRegion::ZoomForSlider(previewZoomSlider_->value()), SourceWidth(),
                    SourceHeight());
    // The tooltip shows the zoom as a percentage. It is placed 4 pixels to the right of the
    // slider, at the pointer's height, so it follows the thumb while the slider is dragged.
    const QString hint = QString::number(region_.Zoom()) + QStringLiteral("%");
    previewZoomSlider_->setToolTip(hint);
    if (previewZoomSlider_->isVisible()) {
        const QPoint at(previewZoomSlider_->width() + 4,
                        previewZoomSlider_->mapFromGlobal(QCursor::pos()).y());
        QToolTip::showText(previewZoomSlider_->mapToGlobal(at), hint, previewZoomSlider_);
    }
    RedrawRegion();
    previewTimer_.Increase(100, 700);
}

void ParametersWindow::ResetPreviewZoom() {
    // The blocker keeps setValue from emitting, so onPreviewZoomMoved does not run, redraw or
    // touch the timer; signals come back when it leaves scope.
    const QSignalBlocker block(previewZoomSlider_);
    previewZoomSlider_->setValue(PreviewRegion::SliderForZoom(PreviewRegion::kMaxZoom));
    region_.ResetZoom();
}

void ParametersWindow::ResetPreviewRegion(bool clearFirst) {
    if (clearFirst) picture_.Fill(kWhite);
    region_.Centre(SourceWidth(), SourceHeight());
    // Until the armed preview fires, the picture shows the source's top-left 200 x 200 corner, not
    // the newly centred region.
    CopySourceCorner(picture_, program_.Images.Source);
    RefreshPicture();
    ArmPreview(500);
}

// ---------------------------------------------------------------------------
// Showing, drawing, closing, collapsing

void ParametersWindow::MakeTopMost(bool topMost) {
    // Qt hides a visible window when its flags change, so the window is shown again only if it was
    // visible before; an unchanged setting returns early.
    if (topMost == topMost_) return;
    topMost_ = topMost;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (visible) show();
}

void ParametersWindow::FirstActivation() {
    // The flag is set first, so this setup runs on the first uncollapsed show only. The paint
    // textures load only when stock pictures exist, and only then does Resources.Textures point at
    // them.
    firstActivationDone_ = true;
    SetTextureTile(program_.Parameters.Finishing().EffectiveTextureIndex());
    region_.FirstActivation(SourceWidth());
    ShowFirstRegion(picture_, program_.Images.Source, region_.X(), region_.Y());
    RefreshPicture();
    if (const StockPictures* stock = program_.Resources.Stock) {
        ProgressSink sink(program_.State, program_.Host);
        LoadPaintTextures(program_.Textures, stock->Get(StockPicture::WatercolourTexture),
                          stock->Get(StockPicture::ImpastoTexture), &sink);
        program_.Resources.Textures = &program_.Textures;
    }
    SetOpacity(this, 255);
}

void ParametersWindow::ShowWindow() {
    // Restore ends by showing the window itself, so a collapsed window needs nothing more here.
    if (collapsed_) {
        Restore();
        return;
    }
    show();
    raise();
    RefreshPicture();
}

void ParametersWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Collapse and Restore call show() during their animations; those shows skip all of the setup
    // below. Restore's last show() comes after both flags are cleared, so it runs in full.
    if (collapsed_ || animating_) return;
    placeShown_ = true;
    if (!firstActivationDone_) FirstActivation();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const int screenHeight = screen->geometry().height();
        // Keeps 600 pixels below the window's top on the primary screen: on a 768-pixel screen, y
        // = 300 gives 900 > 768, so the window moves to y = 168; it never goes above 0.
        if (y() + 600 > screenHeight) move(x(), std::max(0, screenHeight - 600));
    }
    DrawingParameters& parameters = program_.Parameters;
    if (!StyleFactsFor(parameters.StyleCode()).MergesWithResult) {
        CopyRegionToPicture(picture_, program_.Images.Source, region_.X(), region_.Y());
        RefreshPicture();
    }
    const WorkingImages& images = program_.Images;
    const bool mergeAvailable = MergeRowAvailable(images.Source.Width(), images.Source.Height(),
                                                  images.Result.Width(), images.Result.Height());
    // The merge row is offered only when MergeRowAvailable accepts the source and result sizes; if
    // the rule changes the selected row, the controls are rebuilt for the new row.
    const int row = ApplyMergeRowRule(parameters.SelectedRow(), mergeAvailable);
    if (row != parameters.SelectedRow()) onStyleRowChosen(row);
    ArmPreview(500);
}

void ParametersWindow::onDraw() {
    // While the batch window is visible, "Draw!" only closes this window and does not start the
    // main run.
    if (main_.BatchWindowVisible()) {
        close();
        return;
    }
    // Stops any preview, arms the main window's run timer for 400 ms, then hides this window and
    // gives focus back to the main window.
    program_.State.StopRequested = true;
    main_.RunTimer().Arm(400);
    hide();
    main_.activateWindow();
    main_.setFocus();
}

void ParametersWindow::closeEvent(QCloseEvent* event) {
    RunState& state = program_.State;
    // While a drawing is busy, the close is refused: a stop is requested and the window is hidden
    // 500 ms later instead, so the window object stays alive.
    if (state.Busy) {
        state.StopRequested = true;
        event->ignore();
        QTimer::singleShot(500, this, [this] { hide(); });
        return;
    }
    const int previewing = state.PreviewBusyCode;
    // The range check keeps StyleFactsFor inside the style table; 0 means no preview is running.
    if (previewing > 0 && previewing < kStyleCount && StyleFactsFor(previewing).ClosingStopsPreview)
        state.StopRequested = true;
    event->accept();
}

void ParametersWindow::Collapse() {
    if (animating_) return;
    // The window is grabbed before its content is hidden, so the shot shows the whole window.
    // Geometry is saved only when not already collapsed, so a thumbnail size never replaces it.
    const QPixmap shot = grab();
    if (!collapsed_) rememberedGeometry_ = geometry();
    collapsed_ = true;
    // animating_ keeps a second Collapse or a Restore from starting while processEvents below
    // delivers events, such as the pointer entering the window.
    animating_ = true;
    content_->hide();
    menuBar_->hide();
    collapsedPicture_->setPixmap(shot);
    collapsedPicture_->show();
    collapsedPicture_->raise();
    setMinimumSize(1, 1);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const QPoint start = pos();
    const QPoint target(main_.x() + 11, main_.y() + 112);
    show();
    for (int step = 1; step <= 90; ++step) {
        // 90 steps of about 2 ms shrink a square from 525 to 80 pixels. At step 45, 525 - 445 * 45
        // / 90 = 525 - 222 = 303. The position moves in a straight line toward a point 11 and 112
        // pixels from the main window's corner.
        const int s = 525 - (525 - 80) * step / 90;
        const QPoint at = start + (target - start) * step / 90;
        setGeometry(at.x(), at.y(), s, s);
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    // The thumbnail: an 80 x 80 reduction of the window's picture, half transparent.
    Bitmap24 full = FromQImage(shot.toImage());
    Bitmap24 small(80, 80);
    // An empty grab leaves the 80 x 80 bitmap as it was constructed rather than resampling
    // nothing.
    if (!full.Empty()) StretchBilinear(full, small);
    collapsedPicture_->setPixmap(QPixmap::fromImage(ToQImage(small)));
    setGeometry(target.x(), target.y(), 80, 80);
    SetOpacity(this, 180);
    animating_ = false;
}

void ParametersWindow::Restore() {
    if (!collapsed_ || animating_) return;
    animating_ = true;
    QRect goal = rememberedGeometry_;
    // A remembered side under 100, such as the 0 width of a rectangle never set, is replaced by
    // 525 wide or 562 high.
    if (goal.width() < 100) goal.setWidth(525);
    if (goal.height() < 100) goal.setHeight(562);
    const QPoint start = pos();
    SetOpacity(this, 255);
    // The square grows from 80 to 525 pixels while moving to the saved corner; setGeometry(goal)
    // then gives the saved size.
    for (int step = 1; step <= 90; ++step) {
        const int s = 80 + (525 - 80) * step / 90;
        const QPoint at = start + (goal.topLeft() - start) * step / 90;
        setGeometry(at.x(), at.y(), s, s);
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    collapsed_ = false;
    collapsedPicture_->hide();
    // Changing the flags hides the window, so show() comes last, after collapsed_ and animating_
    // are cleared, letting showEvent run its full path.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    menuBar_->show();
    content_->show();
    setGeometry(goal);
    setFixedSize(goal.size());
    animating_ = false;
    LayoutControls();
    show();
}

void ParametersWindow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // Moving the pointer onto the thumbnail restores the window; nothing happens during an
    // animation.
    if (collapsed_ && !animating_) Restore();
}

}  // namespace vm
