// The main window's manual brush: switching it on and off, the brush cursor, and the
// strokes painted with the mouse on the result picture.
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "app/ImageTools.h"
#include "app/MainWindow.h"
#include "app/ManualBrushWindow.h"
#include "app/ParametersWindow.h"
#include "app/PicturePanel.h"
#include "app/Program.h"
#include "core/StockPictures.h"
#include "engine/ManualBrush.h"
#include "engine/StyleContext.h"
#include "i18n/StringTable.h"

namespace vm {

namespace {

// Takes the brush shape from the program's own stock pictures when present, or else from the
// shared set.
const Bitmap24& StockBrush(const Program& program) {
    const StockPictures* stock = program.Resources.Stock;
    return (stock ? *stock : StockPictures::Shared()).Get(StockPicture::ManualBrush);
}

}  // namespace

bool MainWindow::ManualBrushMode() const {
    // False until ImageTools exists.
    return tools_ && tools_->ManualBrushMode;
}

ManualBrushWindow& MainWindow::BrushWindow() {
    ImageTools& tools = Tools();
    if (!tools.Brush) {
        // Created on first use. A brush change rebuilds the cursor only while the brush is on.
        tools.Brush = new ManualBrushWindow(StockBrush(program_), this);
        tools.Brush->OnBrushChanged = [this] {
            if (ManualBrushMode()) BuildBrushCursor();
        };
        // Closing the window ends the brush.
        tools.Brush->OnClosed = [this] {
            ImageTools& t = Tools();
            // A second close does nothing. Otherwise the stroke state, mask and dab are dropped, a
            // stop is requested, the normal cursor returns, and the parameters window comes back
            // unless the batch window is showing or the main window is hidden.
            if (!t.ManualBrushMode) return;
            t.ManualBrushMode = false;
            t.Stroking = false;
            t.Mask.Release();
            t.Dab = Bitmap24();
            program_.State.StopRequested = true;
            resultPanel_->Picture()->unsetCursor();
            if (parameters_ && !BatchWindowVisible() && isVisible()) parameters_->ShowWindow();
        };
    }
    return *tools.Brush;
}

void MainWindow::CloseManualBrush() {
    if (tools_ && tools_->Brush && tools_->Brush->isVisible()) tools_->Brush->close();
}

void MainWindow::ToggleManualBrush() {
    ImageTools& tools = Tools();
    // When the brush is on, closing its window turns it off through OnClosed. Turning it on is
    // refused while a run is busy.
    if (tools.ManualBrushMode) {
        CloseManualBrush();
        return;
    }
    if (program_.State.Busy) return;
    ManualBrushWindow& window = BrushWindow();
    window.setWindowTitle(QString::fromStdString(program_.Parameters.Strings().Line(203)));
    // The window is placed beside the main window only the first time. Later shows keep wherever
    // the user moved it.
    if (!window.Placed) {
        window.Placed = true;
        window.move(x() + 25, y() + 140);
    }
    window.show();
    window.raise();
    tools.ManualBrushMode = true;
    BuildBrushCursor();
    WorkingImages& images = program_.Images;
    // The mask is sized to the result picture.
    tools.Mask.Reset(images.Result.Width(), images.Result.Height());
    // The last result state is the picture before painting.
    images.SaveToHistory(kResultSide, images.ResultStyleName);
    AfterHistoryStep();
}

void MainWindow::BuildBrushCursor() {
    if (!tools_ || !tools_->Brush) return;
    const ManualBrushWindow& window = *tools_->Brush;
    // The diameter scales with zoom, at least 16 and at most 250, plus 1, then doubled if the
    // brush is doubled. Example: zoom 100 with brush size 60 gives d=50 and s=51, or 102 doubled.
    // Zoom 400 with size 120 gives d=400, capped to s=251.
    const int d = std::max(zoom_ * window.BrushSize() / 120, 16);
    int s = std::min(d, 250) + 1;
    if (window.Doubled()) s *= 2;
    QPixmap shape(s, s);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        // A white outer ring and a black inner ring keep the outline visible on light and dark
        // pictures. A small cross marks the centre, which is also the cursor's hotspot.
        painter.setPen(Qt::white);
        painter.drawEllipse(0, 0, s - 1, s - 1);
        painter.setPen(Qt::black);
        painter.drawEllipse(1, 1, s - 3, s - 3);
        const int c = s / 2;
        painter.drawLine(c, c - 3, c, c + 4);
        painter.drawLine(c - 3, c, c + 4, c);
    }
    resultPanel_->Picture()->setCursor(QCursor(shape, s / 2, s / 2));
}

bool MainWindow::BrushMouse(QEvent* event) {
    // Returns true when the brush takes the event. Returns false when the brush is off or the
    // event type is not one it handles.
    if (!ManualBrushMode()) return false;
    ImageTools& tools = *tools_;
    RunState& state = program_.State;
    WorkingImages& images = program_.Images;
    // The brush acts only when no run and no preview are in progress. Busy events are swallowed
    // rather than passed on.
    const bool idle = !state.Busy && state.PreviewBusyCode == 0;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    // View coordinates become picture pixels: at zoom 200, view point (300,100) becomes (150,50).
    const int px = at.x() * 100 / zoom_, py = at.y() * 100 / zoom_;
    ManualBrushWindow& window = BrushWindow();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (!idle) return true;
            // The mask is rebuilt if the result changed size since the brush was turned on, for
            // instance after a resize.
            if (tools.Mask.Width() != images.Result.Width() ||
                tools.Mask.Height() != images.Result.Height())
                tools.Mask.Reset(images.Result.Width(), images.Result.Height());
            tools.Mask.Fill(255);
            tools.Dab = MakeBrushDab(StockBrush(program_), window.BrushSize(), window.Doubled());
            TakeOffTextPreview();  // the stroke paints the picture, not the previewed text
            // A copy of the untouched result is kept so an error can restore it.
            tools.Clean = images.Result;
            tools.Stroking = true;
            return true;
        case QEvent::MouseMove: {
            // Painting happens only during a stroke with the left button held. Busy is set around
            // each dab.
            if (!idle || !tools.Stroking || !(mouse->buttons() & Qt::LeftButton)) return true;
            state.Busy = true;
            PaintDab(images.Result, px, py, tools.Dab, tools.Mask, window.Opacity());
            state.Busy = false;
            RepaintResult();
            // Near an edge beyond which the picture continues, both pictures scroll.
            PictureView* picture = resultPanel_->Picture();
            const QPoint inPanel = picture->mapTo(resultPanel_, at);
            // Within 50 px of a panel edge beyond which the picture extends, it scrolls by (50 −
            // distance)/3 + 1. For example, 20 px from the left edge gives dx = 11. The source
            // view is then recentred on the result's centre.
            const int band = 50;
            int dx = 0, dy = 0;
            if (inPanel.x() < band && picture->x() < 0) dx = (band - inPanel.x()) / 3 + 1;
            if (resultPanel_->width() - inPanel.x() < band &&
                picture->x() + picture->width() > resultPanel_->width())
                dx = -((band - (resultPanel_->width() - inPanel.x())) / 3 + 1);
            if (inPanel.y() < band && picture->y() < 0) dy = (band - inPanel.y()) / 3 + 1;
            if (resultPanel_->height() - inPanel.y() < band &&
                picture->y() + picture->height() > resultPanel_->height())
                dy = -((band - (resultPanel_->height() - inPanel.y())) / 3 + 1);
            if (dx != 0 || dy != 0) {
                picture->move(picture->x() + dx, picture->y() + dy);
                PictureView* source = sourcePanel_->Picture();
                source->move(picture->x() + (picture->width() - source->width()) / 2,
                             picture->y() + (picture->height() - source->height()) / 2);
                UpdatePanels();
            }
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (!idle || !tools.Stroking) return true;
            tools.Stroking = false;
            // The style code marks the preview as busy while the stroke is finished.
            const int code = program_.Parameters.StyleCode();
            state.PreviewBusyCode = code;
            state.Busy = true;
            // Computed from both picture sizes so the source lines up with the result.
            const BrushOffset offset =
                SourceOffsetInResult(images.Source.Width(), images.Source.Height(),
                                     images.Result.Width(), images.Result.Height());
            PaintDab(images.Result, px, py, tools.Dab, tools.Mask, window.Opacity());
            if (parameters_ && parameters_->isVisible()) parameters_->hide();
            QApplication::setOverrideCursor(Qt::WaitCursor);
            BrushBox box;
            try {
                ProgressSink progress(state, program_.Host);
                const bool quiet = state.Quiet;
                state.Quiet = true;  // no step of the brush reports progress
                EffectContext context = MakeStyleContext(
                    program_.Rng, progress, program_.Parameters, images, program_.Resources.Stock,
                    program_.Resources.Textures, program_.CurrentTextureTile());
                context.ManualBrushActive = true;
                // FinishBrushStroke returns the changed area. An empty box means nothing changed,
                // and no history step follows.
                box = FinishBrushStroke(images.Result, tools.Clean, images.Source, tools.Mask,
                                        offset.X, offset.Y, code, context, program_.Parameters);
                state.Quiet = quiet;
            } catch (const std::exception& error) {
                // On error the result is restored from the clean copy and the busy flags are
                // cleared.
                images.Result = tools.Clean;
                state.Busy = false;
                state.PreviewBusyCode = 0;
                QApplication::restoreOverrideCursor();
                RepaintResult();
                TextResultReplaced();
                ShowError(error);
                return true;
            }
            QApplication::restoreOverrideCursor();
            styleLabel_->setText(QString::fromStdString(program_.Parameters.StyleBoxText()) +
                                 QStringLiteral("   "));
            RepaintResult();
            state.Busy = false;
            // The mask is refilled for the next stroke.
            tools.Mask.Fill(255);
            if (code == 13) {
                state.Busy = false;
                state.PreviewBusyCode = 0;
            }
            if (!box.Empty()) {
                images.ResultIsCopy = false;
                images.ResultStyleName = program_.Parameters.StyleBoxText();
                images.SaveToHistory(kResultSide, images.ResultStyleName);
                AfterHistoryStep();
            }
            TextResultReplaced();
            if (window.isVisible()) window.activateWindow();
            // The dab and the clean copy are released between strokes.
            tools.Dab = Bitmap24();
            tools.Clean = Bitmap24();
            return true;
        }
        case QEvent::MouseButtonDblClick:
            return true;  // no full-screen view while the brush is on
        default:
            // Other event types are left to the normal handlers.
            return false;
    }
}

}  // namespace vm
