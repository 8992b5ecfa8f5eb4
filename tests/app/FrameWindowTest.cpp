// The frame window: its controls' ranges and start values, the controls of each
// style, the model it writes, the preview, and the "..." button of the
// drawing-parameters window. VELLUMAIRE_SCREENSHOTS=dir saves the window there.
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include "AppTestSupport.h"
#include "app/FrameWindow.h"
#include "app/HintTiming.h"
#include "core/StockPictures.h"
#include "engine/FrameFinishing.h"
#include "engine/FramePreview.h"
#include "i18n/Languages.h"

using namespace vm;
using namespace vm::test;

// Every slot builds its own Windows, so no setting written by one test carries into the next, and
// the frame window is always reached through the parameters window's Frames().
class FrameWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // While the window is open every control's hint shows at once; once it has closed,
    // after 200 ms. The pause is what the toolkit asks the widgets' style.
    void hintsShowAtOnceWhileTheWindowIsOpen() {
        Windows w;
        FrameWindow& frames = w.parameters.Frames();
        // pauseOf asks the widget's own style for the tooltip wake-up delay, passing the widget
        // in, so the check sees what the toolkit would use for that widget and not only what
        // HintPause returns.
        const auto pauseOf = [](const QWidget& widget) {
            return widget.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, &widget);
        };
        frames.show();
        QCOMPARE(HintPause(), 0);
        QCOMPARE(pauseOf(frames), 0);
        // Checking the main window as well shows that the zero pause reaches beyond the frame
        // window's own widgets while it is open.
        QCOMPARE(pauseOf(w.main), 0);
        frames.close();
        // After closing, the pause becomes kHintPauseAfterFrames, the 200 ms named above, and
        // asking the parameters window shows that it holds for another window too.
        QCOMPARE(HintPause(), kHintPauseAfterFrames);
        QCOMPARE(pauseOf(w.parameters), kHintPauseAfterFrames);
    }

    void rangesAndStartValues() {
        Windows w;
        FrameWindow& frames = w.parameters.Frames();
        struct Range {
            const char* name;
            int minimum, maximum, start;
        };
        // Each row gives a spin box's object name, minimum, maximum and start value. QVERIFY2
        // stops with that name when the child is missing, before the pointer is used.
        for (const Range& r : {Range{"Edit1", 0, 1000, 150}, Range{"Edit2", 0, 500, 75},
                               Range{"UpDown2", 1, 12, 1}, Range{"UpDown3", 1, 5, 1}}) {
            auto* box = frames.findChild<QSpinBox*>(QLatin1String(r.name));
            QVERIFY2(box, r.name);
            QCOMPARE(box->minimum(), r.minimum);
            QCOMPARE(box->maximum(), r.maximum);
            QCOMPARE(box->value(), r.start);
        }
        // The three sliders share one range, -255 to 255, and all start at 0.
        for (const char* name : {"TrackBar1", "TrackBar2", "TrackBar3"}) {
            auto* slider = frames.findChild<QSlider*>(QLatin1String(name));
            QVERIFY2(slider, name);
            QCOMPARE(slider->minimum(), -255);
            QCOMPARE(slider->maximum(), 255);
            QCOMPARE(slider->value(), 0);
        }
        auto* list = frames.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        // The texts are compared exactly, spaces included: "Simple frame " ends with one space,
        // and "Realistic frame  1" has two spaces before its number.
        QCOMPARE(list->count(), 6);
        QCOMPARE(list->itemText(0), QStringLiteral("Simple frame "));
        QCOMPARE(list->itemText(2), QStringLiteral("Realistic frame  1"));
        QCOMPARE(list->itemText(5), QStringLiteral("Brushstrokes"));
        // The OK button's caption follows no table line: "OK", for Korean "확인".
        auto* ok = frames.findChild<QPushButton*>(QStringLiteral("Button1"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        // Each language table is applied to the program's parameters and then read back by
        // ApplyTexts. The list ends with English, so the window title check that follows sees
        // English text again.
        for (const auto& [language, caption] : {std::pair{"Hangul", QStringLiteral("확인")},
                                                std::pair{"French", QStringLiteral("OK")},
                                                std::pair{"English", QStringLiteral("OK")}}) {
            w.program.Parameters.ApplyLanguage(FindLanguage(language)->Table());
            frames.ApplyTexts();
            QCOMPARE(ok->text(), caption);
        }
        QCOMPARE(frames.windowTitle(), QStringLiteral("Frame parameters"));
        // Before any style is chosen, the preview equals BlankFramePreview.
        QVERIFY(frames.PreviewPicture() == BlankFramePreview());
    }

    void eachStyleShowsItsControlsAndWritesTheModel() {
        Windows w;
        FrameWindow& frames = w.parameters.Frames();
        frames.show();
        auto* list = frames.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        QCOMPARE(list->currentIndex(), kLinedFrame);
        struct Shown {
            int style;
            bool line, distance, realistic, coloured;
        };
        // Each row names a style and which style-specific controls must then be visible: Shape2
        // for the lined frame, Edit2 for the triptych, UpDown2 for the realistic frame and
        // TrackBar1 for the coloured frame. Edit1 must be visible for every style.
        for (const Shown& s : {Shown{kSimpleFrame, false, false, false, false},
                               Shown{kLinedFrame, true, false, false, false},
                               Shown{kRealisticFrame, false, false, true, false},
                               Shown{kColouredFrame, false, false, false, true},
                               Shown{kTriptychFrame, false, true, false, false},
                               Shown{kBrushstrokeFrame, false, false, false, false}}) {
            list->setCurrentIndex(s.style);
            // setCurrentIndex does not emit activated, which the combo box sends only on a user's
            // choice, so the test emits it itself to run the handler that writes FrameStyle.
            emit list->activated(s.style);
            QCOMPARE(w.program.Parameters.Finishing().Frame.FrameStyle, s.style);
            QCOMPARE(frames.findChild<QPushButton*>(QStringLiteral("Shape2"))->isVisible(), s.line);
            QCOMPARE(frames.findChild<QSpinBox*>(QStringLiteral("Edit2"))->isVisible(), s.distance);
            QCOMPARE(frames.findChild<QSpinBox*>(QStringLiteral("UpDown2"))->isVisible(),
                     s.realistic);
            QCOMPARE(frames.findChild<QSlider*>(QStringLiteral("TrackBar1"))->isVisible(),
                     s.coloured);
            QVERIFY(frames.findChild<QSpinBox*>(QStringLiteral("Edit1"))->isVisible());
        }
        auto* margin = frames.findChild<QSpinBox*>(QStringLiteral("Edit1"));
        // The spin box clamps 5000 to its maximum of 1000 before the value reaches the model.
        margin->setValue(5000);  // the up-down's range holds
        QCOMPARE(w.program.Parameters.Finishing().Frame.FrameMargin, 1000);
        frames.findChild<QSpinBox*>(QStringLiteral("UpDown3"))->setValue(4);
        QCOMPARE(w.program.Parameters.Finishing().Frame.ColouredFrameNumber, 4);
        // Setting UpDown3 to 4 also renames the coloured entry in the list, so the entry's number
        // follows the chosen frame.
        QCOMPARE(list->itemText(kColouredFrame), QStringLiteral("Colored frame 4"));
        frames.hide();
    }

    void swatchesAndPreview() {
        Windows w;
        FrameWindow& frames = w.parameters.Frames();
        // The override replaces the colour dialog, so clicking Shape1 sets the fill to (200, 10,
        // 10) without a dialog waiting for an answer.
        frames.ColourDialogOverride = [](Rgb) { return std::optional<Rgb>(Rgb{200, 10, 10}); };
        frames.show();
        frames.findChild<QPushButton*>(QStringLiteral("Shape1"))->click();
        QCOMPARE(w.program.Parameters.Finishing().FrameFillColour, (Rgb{200, 10, 10}));
        // A colour change leaves a 200 ms wait before the preview and a swap leaves 50 ms. The
        // test takes a negative PendingPreviewDelay to mean the preview has been redrawn.
        QCOMPARE(frames.PendingPreviewDelay(), 200);
        frames.findChild<QPushButton*>(QStringLiteral("SwapColours"))->click();
        // Swapping exchanges the two colours, so the fill turning white shows that white was the
        // line colour before.
        QCOMPARE(w.program.Parameters.Finishing().FrameFillColour, kWhite);
        QCOMPARE(w.program.Parameters.Finishing().FrameLineColour, (Rgb{200, 10, 10}));
        QCOMPARE(frames.PendingPreviewDelay(), 50);
        QVERIFY(RunLoopUntil([&] { return frames.PendingPreviewDelay() < 0; }));
        // The lined frame's corner: white bands, the red line, the picture at (75, 75).
        const Bitmap24& p = frames.PreviewPicture();
        // Pixel (80, 80) lies 5 pixels past the picture's corner at (75, 75), so it must show
        // source pixel (5, 5).
        QCOMPARE(p.Pixel(10, 10), kWhite);
        QCOMPARE(p.Pixel(100, 73), (Rgb{200, 10, 10}));
        QCOMPARE(p.Pixel(80, 80), w.program.Images.Source.Pixel(5, 5));
        // Screenshots are saved only when VELLUMAIRE_SCREENSHOTS names a folder. The folder is
        // created if needed, and each file is named by its style number.
        if (const QByteArray dir = qgetenv("VELLUMAIRE_SCREENSHOTS"); !dir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(dir));
            for (int style : {kLinedFrame, kRealisticFrame, kTriptychFrame, kBrushstrokeFrame}) {
                auto* list = frames.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
                list->setCurrentIndex(style);
                emit list->activated(style);
                QVERIFY(RunLoopUntil([&] { return frames.PendingPreviewDelay() < 0; }));
                frames.grab().save(QString::fromLocal8Bit(dir) +
                                   QStringLiteral("/frame-window-%1.png").arg(style));
            }
        }
        frames.hide();
    }

    // The brushstroke corner view: strokes on the top and left bands below a margin of
    // 350 (the picture beyond the blended rows and columns stays), bands alone above.
    void brushstrokePreviewPaintsTheBands() {
        Windows w;
        FrameWindow& frames = w.parameters.Frames();
        FinishingSettings& f = w.program.Parameters.Finishing();
        auto* list = frames.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        frames.show();
        // Margin 150 gives a wide band, 40 a narrow one, and 350 the case in which no strokes may
        // appear.
        for (const int margin : {150, 40, 350}) {
            f.Frame.FrameMargin = margin;
            list->setCurrentIndex(kBrushstrokeFrame);
            emit list->activated(kBrushstrokeFrame);
            QVERIFY(RunLoopUntil([&] { return frames.PendingPreviewDelay() < 0; }));
            // bands is the preview drawn straight from the settings, the source and the stock
            // pictures, and serves as the stroke-free picture to compare against.
            const Bitmap24 bands =
                FramePreview(f, w.program.Images.Source, StockPictures::Shared());
            const Bitmap24& shown = frames.PreviewPicture();
            // reach is the margin rounded down to even, at least 10, halved, plus 21. Margin 150
            // gives 75 + 21 = 96, margin 40 gives 20 + 21 = 41, and margin 350 gives 175 + 21 =
            // 196.
            const int reach = std::max(10, margin / 2 * 2) / 2 + 21;
            int inBands = 0, beyond = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 200; ++x) {
                    const bool differs = !(shown.Pixel(x, y) == bands.Pixel(x, y));
                    (x < reach || y < reach ? inBands : beyond) += differs;
                }
            QCOMPARE(beyond, 0);
            // Below 350, more than 200 differing pixels show that strokes were painted; at 350,
            // not one pixel may differ.
            if (margin < 350)
                QVERIFY2(inBands > 200, qPrintable(QString::number(inBands)));
            else
                QCOMPARE(inBands, 0);
        }
        frames.hide();
    }

    void frameButtonTicksTheBoxAndOpensTheWindow() {
        Windows w;
        w.parameters.ShowWindow();
        // The timer is set before the click, so the frame window that the click opens is accepted
        // 300 ms later even if the click does not return until that window closes.
        QTimer::singleShot(300, [&] { w.parameters.Frames().accept(); });
        w.parameters.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        // After the click, AddFrame is ticked and the parameters window is still visible.
        QVERIFY(w.program.Parameters.Finishing().AddFrame);
        QVERIFY(w.parameters.isVisible());
    }
};

// QTEST_MAIN creates the QApplication that the windows need, unlike the appless main of the
// arithmetic test.
QTEST_MAIN(FrameWindowTest)
#include "FrameWindowTest.moc"
