// The drawing-parameters window: the preview timer's rules, the region under
// drag and zoom, "Draw!" and the keys that move the style selection.
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>

#include "AppTestSupport.h"
#include "app/StyleList.h"
#include "app/WindowPlaces.h"
#include "engine/StyleCatalogue.h"

using namespace vm;
using namespace vm::test;

namespace {

// A picture of w x h with a diagonal gradient, so regions differ from each other.
Bitmap24 Gradient(int w, int h) {
    Bitmap24 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(x % 256), static_cast<uint8_t>(y % 256),
                               static_cast<uint8_t>((x + y) % 256)});
    return image;
}

bool LeftButtonHeldForTest() {
    return QGuiApplication::mouseButtons() & Qt::LeftButton;
}

}  // namespace

class ParametersWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void KeepOnScreenMovesAWindowAsLittleAsPossible() {
        const QRect area(0, 30, 1000, 700);  // a panel above
        const struct {
            QPoint place, expected;
        } cases[] = {
            {{100, 100}, {100, 100}},  // inside: unchanged
            {{900, 100}, {800, 100}},  // past the right edge
            {{-50, 10}, {0, 30}},      // off the left and under the panel
            {{5000, 5000}, {800, 330}},
        };
        for (const auto& c : cases)
            QCOMPARE(KeepOnScreen(c.place, QSize(200, 400), area), c.expected);
        // Larger than the area: its top-left corner stays in it.
        QCOMPARE(KeepOnScreen({300, 300}, QSize(1200, 900), area), QPoint(0, 30));
    }

    void ReopensWhereTheUserLeftIt() {
        QPoint left;
        {
            Windows w;
            w.parameters.ShowWindow();
            QVERIFY(QTest::qWaitForWindowExposed(&w.parameters));
            const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
            w.parameters.move(area.left() + 37, area.top() + 45);
            left = w.parameters.pos();
            w.parameters.hide();
        }
        {
            Windows w;  // the next session
            QCOMPARE(w.parameters.pos(), left);
        }
        // A place from a larger screen comes back within this one.
        StoreWindowPlace(QStringLiteral("DrawingParameters"), QPoint(20000, 20000));
        Windows w;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(area.contains(QRect(w.parameters.pos(), w.parameters.size())));
    }

    void SliderChangeArmsTheTimer() {
        Windows w;
        w.main.show();
        w.parameters.ShowWindow();
        w.parameters.PreviewTimer().Stop();
        w.program.State.StopRequested = false;
        QSlider* slider = w.parameters.Slider(0);
        slider->setValue(slider->value() + 10);
        QCOMPARE(w.parameters.PreviewTimer().Interval(), 500);
        QVERIFY(w.parameters.PreviewTimer().Pending());
        QVERIFY(w.program.State.StopRequested);
        // The value is stored for the selected style and shown in its value label.
        QCOMPARE(w.program.Parameters.Slot(0), slider->value());
        QCOMPARE(w.parameters.ValueLabel(0)->text(), QString::number(slider->value()));
    }

    void StyleSelectionArmsHundredOrFiveHundredWhenBusy() {
        Windows w;
        w.main.show();
        w.parameters.ShowWindow();
        w.parameters.PreviewTimer().Stop();
        w.parameters.onStyleRowChosen(8);
        QCOMPARE(w.parameters.PreviewTimer().Interval(), 100);
        w.program.State.Busy = true;
        w.parameters.onStyleRowChosen(11);
        QCOMPARE(w.parameters.PreviewTimer().Interval(), 500);
        QVERIFY(w.program.State.StopRequested);
        QCOMPARE(w.program.Parameters.StyleCode(), StyleCodeForRow(11));
        QCOMPARE(w.parameters.StyleBox()->text(),
                 QString::fromStdString(w.program.Parameters.RowCaption(11)));
        // A hidden window selects without arming.
        w.parameters.hide();
        w.parameters.PreviewTimer().Stop();
        w.parameters.onStyleRowChosen(2);
        QCOMPARE(w.parameters.PreviewTimer().Interval(), 0);
    }

    void TimerIncreasesAreCapped() {
        Windows w;
        w.main.show();
        w.parameters.ShowWindow();
        CountdownTimer& timer = w.parameters.PreviewTimer();
        timer.Stop();
        // The soften-edges box adds 100 up to 500; a stopped timer counts as 0.
        for (int i = 1; i <= 7; ++i) {
            w.parameters.onSoftenEdgesClicked();
            QCOMPARE(timer.Interval(), std::min(100 * i, 500));
        }
        timer.Arm(1200);
        w.parameters.onSoftenEdgesClicked();
        QCOMPARE(timer.Interval(), 500);
    }

    void MaxShortcutAndCaptionDoubleClick() {
        Windows w;
        w.main.show();
        w.parameters.ShowWindow();
        w.parameters.onStyleRowChosen(26);  // Emergence: "MAX" beside slot 1
        QCOMPARE(w.program.Parameters.StyleCode(), 22);
        RunLoopUntil([&] { return w.parameters.PreviewsComputed() > 0; }, 2000);
        w.program.State.StopRequested = false;
        w.parameters.PreviewTimer().Stop();
        QTest::mouseClick(w.parameters.ValueLabel(1), Qt::LeftButton);
        QCOMPARE(w.parameters.Slider(1)->value(), 255);
        QCOMPARE(w.program.Parameters.Slot(1), 255);
        QCOMPARE(w.parameters.ValueLabel(1)->text(), QStringLiteral("MAX"));
        QCOMPARE(w.parameters.PreviewTimer().Interval(), 200);
        QVERIFY(w.program.State.StopRequested);
        // A style without the shortcut: clicking the value label does nothing.
        w.parameters.onStyleRowChosen(1);
        w.parameters.PreviewTimer().Stop();
        const int before = w.parameters.Slider(1)->value();
        QTest::mouseClick(w.parameters.ValueLabel(1), Qt::LeftButton);
        QCOMPARE(w.parameters.Slider(1)->value(), before);
        QCOMPARE(w.parameters.PreviewTimer().Interval(), 0);
        // Double-clicking a caption brings that slot back to its factory value only.
        w.parameters.Slider(0)->setValue(3);
        w.parameters.Slider(2)->setValue(7);
        QTest::mouseDClick(w.parameters.CaptionLabel(2), Qt::LeftButton);
        QCOMPARE(w.program.Parameters.Slot(2), FactoryParameters(0)[2]);
        QCOMPARE(w.parameters.Slider(2)->value(), FactoryParameters(0)[2]);
        QCOMPARE(w.program.Parameters.Slot(0), 3);
        QCOMPARE(w.parameters.PreviewTimer().Interval(), 100);
    }

    void DrawTwiceStartsOneRun() {
        Windows w;
        w.main.show();
        w.main.activateWindow();
        w.program.Parameters.SelectRow(kNoEffectRow);
        w.parameters.ShowWindow();
        RunLoop(50);
        const int before = w.main.RunsStarted();
        QTest::mouseClick(w.parameters.DrawButton(), Qt::LeftButton);
        QVERIFY(w.program.State.StopRequested);
        QCOMPARE(w.main.RunTimer().Interval(), 400);
        QVERIFY(!w.parameters.isVisible());
        w.parameters.ShowWindow();
        QTest::mouseClick(w.parameters.DrawButton(), Qt::LeftButton);
        QVERIFY(RunLoopUntil([&] { return w.main.RunsStarted() > before; }));
        RunLoop(900);
        QCOMPARE(w.main.RunsStarted(), before + 1);
        QCOMPARE(w.main.RunTimer().Interval(), 0);
    }

    void DragOnANarrowSourceKeepsXAtZero() {
        Windows w;
        w.program.Images.TakeNewPicture(Gradient(150, 600));
        w.main.show();
        w.parameters.ShowWindow();
        QCOMPARE(w.parameters.Region().X(), 0);
        QWidget* picture = w.parameters.findChild<QWidget*>(QStringLiteral("Image2"));
        QVERIFY(picture);
        CountdownTimer& timer = w.parameters.PreviewTimer();
        timer.Stop();
        QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(!timer.Enabled());
        QVERIFY(w.program.State.StopRequested);
        const QPoint path[] = {{60, 60}, {20, 30}, {150, 180}, {190, 10}, {5, 5}};
        int steps = 0;
        for (QPoint p : path) {
            QMouseEvent move(QEvent::MouseMove, p, picture->mapToGlobal(p), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(picture, &move);
            ++steps;
            QCOMPARE(w.parameters.Region().X(), 0);
            QCOMPARE(timer.Interval(), std::min(100 * steps, 500));
            QVERIFY(!timer.Pending());
        }
        QVERIFY(w.parameters.Region().Y() > 0);
        QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(timer.Enabled());
        QVERIFY(timer.Pending());
        QCOMPARE(timer.Interval(), 500);
    }

    void ZoomingFromHundredToFiftyMovesTheOrigin() {
        Windows w;
        w.program.Images.TakeNewPicture(Gradient(1000, 800));
        w.main.show();
        w.parameters.ShowWindow();
        // First activation: x at the middle less 100, y at the top.
        QCOMPARE(w.parameters.Region().X(), 400);
        QCOMPARE(w.parameters.Region().Y(), 0);
        QCOMPARE(w.parameters.Region().Side(), 200);
        w.parameters.PreviewTimer().Stop();
        w.parameters.ZoomSlider()->setValue(PreviewRegion::SliderForZoom(50));
        QCOMPARE(w.parameters.Region().Zoom(), 50);
        QCOMPARE(w.parameters.Region().Side(), 400);
        QCOMPARE(w.parameters.Region().X(), 300);
        QCOMPARE(w.parameters.Region().Y(), 0);  // -100, clamped at 0
        QCOMPARE(w.parameters.PreviewTimer().Interval(), 100);
    }

    // Held still on the zoom slider past the preview's delay, then released: the
    // preview that gave way to the held button is armed again, not left stale.
    void ZoomSliderReleaseArmsAPreviewThatGaveWay() {
        Windows w;
        w.program.Images.TakeNewPicture(Gradient(1000, 800));
        w.main.show();
        w.parameters.ShowWindow();
        QSlider* zoom = w.parameters.ZoomSlider();
        CountdownTimer& timer = w.parameters.PreviewTimer();
        // On the handle, so that the slider does not page towards the pointer.
        QStyleOptionSlider option;
        option.initFrom(zoom);
        option.orientation = zoom->orientation();
        option.minimum = zoom->minimum();
        option.maximum = zoom->maximum();
        option.sliderPosition = zoom->sliderPosition();
        option.sliderValue = zoom->value();
        option.upsideDown = !zoom->invertedAppearance();
        const QPoint at =
            zoom->style()
                ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, zoom)
                .center();
        QTest::mousePress(zoom, Qt::LeftButton, {}, at);
        QVERIFY(LeftButtonHeldForTest());
        zoom->setValue(PreviewRegion::SliderForZoom(50));
        QVERIFY(timer.Pending());
        const int before = w.parameters.PreviewsComputed();
        QVERIFY(RunLoopUntil([&] { return !timer.Pending(); }, 3000));
        QCOMPARE(w.parameters.PreviewsComputed(), before);  // gave way to the held button
        QTest::mouseRelease(zoom, Qt::LeftButton, {}, at);
        QVERIFY(RunLoopUntil([&] { return w.parameters.PreviewsComputed() > before; }, 3000));
        QCOMPARE(w.parameters.Region().Zoom(), 50);
    }

    void PreviewRunsAfterTheDelayAndShowsTheStyle() {
        Windows w;
        Bitmap24 grey(300, 300);
        grey.Fill(Rgb{90, 90, 90});
        w.program.Images.TakeNewPicture(grey);
        w.program.Parameters.SelectRow(kNoEffectRow);
        w.main.show();
        w.parameters.ShowWindow();
        const int before = w.parameters.PreviewsComputed();
        QVERIFY(RunLoopUntil([&] { return w.parameters.PreviewsComputed() > before; }, 3000));
        // Style 14 without finishing shows the region itself inside the two outlines.
        const Bitmap24& picture = w.parameters.PreviewPicture();
        QCOMPARE(picture.Pixel(100, 100), (Rgb{90, 90, 90}));
        QCOMPARE(picture.Pixel(0, 0), kBlack);
        QCOMPARE(picture.Pixel(1, 100), kBlack);
        QCOMPARE(w.program.State.PreviewBusyCode, 0);
        // Every slider and label of style 14 is hidden.
        for (int slot = 0; slot < kSlotCount; ++slot) {
            QVERIFY(!w.parameters.Slider(slot)->isVisible());
            QVERIFY(!w.parameters.CaptionLabel(slot)->isVisible());
        }
    }

    // The preview computes on the window's own thread, so a slider moved meanwhile is
    // served at the style's next chance for events: Painting 10 lets them run after every
    // stroke, and the move (no button held) stops that computation and arms a fresh one;
    // the region-growing watercolour lets none run while the window is visible, so the
    // move waits until its preview has been shown.
    void SliderMovedWhileAPreviewComputes_data() {
        QTest::addColumn<int>("styleCode");
        QTest::addColumn<bool>("servedDuringThePreview");
        QTest::newRow("painting 10") << 28 << true;
        QTest::newRow("watercolour") << 8 << false;
    }
    void SliderMovedWhileAPreviewComputes() {
        QFETCH(int, styleCode);
        QFETCH(bool, servedDuringThePreview);
        Windows w;
        w.program.Images.TakeNewPicture(Gradient(1000, 800));
        w.program.Parameters.SelectStyleCode(styleCode);
        w.main.show();
        w.parameters.ShowWindow();
        w.parameters.PreviewTimer().Stop();
        RunState& state = w.program.State;
        state.Busy = state.StopRequested = false;
        state.PreviewBusyCode = 0;
        QSlider* slider = w.parameters.Slider(0);
        const int moved = slider->value() < slider->maximum() ? slider->value() + 1 : 0;
        int previewWhenServed = -1;
        QTimer::singleShot(0, &w.parameters, [&] {
            previewWhenServed = state.PreviewBusyCode;
            slider->setValue(moved);
        });
        const int before = w.parameters.PreviewsComputed();
        w.parameters.onPreviewTimer();
        QCOMPARE(w.parameters.PreviewsComputed(), before + 1);
        if (servedDuringThePreview) {
            QCOMPARE(previewWhenServed, styleCode);
            QVERIFY(state.StopRequested);
            QCOMPARE(w.parameters.PreviewTimer().Interval(), 500);
        } else {
            QCOMPARE(previewWhenServed, -1);
            QVERIFY(RunLoopUntil([&] { return previewWhenServed != -1; }, 3000));
            QCOMPARE(previewWhenServed, 0);
        }
        QCOMPARE(w.program.Parameters.Slot(0), moved);
    }

    void ArrowKeysMoveTheSelectionNotTheSliders() {
        Windows w;
        w.main.show();
        w.parameters.ShowWindow();
        w.parameters.activateWindow();
        w.parameters.onStyleRowChosen(1);
        // A slider used with the mouse does not keep the focus.
        QTest::mouseClick(w.parameters.Slider(0), Qt::LeftButton, {}, QPoint(150, 10));
        RunLoop(20);
        QVERIFY(!w.parameters.Slider(0)->hasFocus());
        QTest::keyClick(&w.parameters, Qt::Key_Down);
        QCOMPARE(w.program.Parameters.SelectedRow(), 2);
        QTest::keyClick(&w.parameters, Qt::Key_Down);
        QCOMPARE(w.program.Parameters.SelectedRow(), 3);
        QTest::keyClick(&w.parameters, Qt::Key_Up);
        QCOMPARE(w.program.Parameters.SelectedRow(), 2);
        QVERIFY(w.parameters.List()->isVisible());
        QTest::keyClick(&w.parameters, Qt::Key_Escape);
        QVERIFY(!w.parameters.List()->isVisible());
    }

    void UpOntoTheUnavailableMergeRowTakesRow31() {
        Windows w;
        w.program.Images.TakeNewPicture(Gradient(300, 200));
        w.program.Images.Result = Gradient(320, 200);
        w.main.show();
        w.parameters.ShowWindow();
        w.parameters.activateWindow();
        w.parameters.onStyleRowChosen(33);
        QTest::keyClick(&w.parameters, Qt::Key_Up);
        QCOMPARE(w.program.Parameters.SelectedRow(), 31);
        QVERIFY(!w.parameters.List()->MergeAvailable());
    }
};

QTEST_MAIN(ParametersWindowTest)
#include "ParametersWindowTest.moc"
