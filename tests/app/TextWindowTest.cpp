// The add-text window: the live preview on the result, Cancel leaving the result
// as it was, OK writing the text and pushing it, the number boxes and the position
// list, dragging the text on the result picture, and a result replaced while the
// window is open. VELLUMAIRE_SCREENSHOTS=dir saves the window and the result there.
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include "AppTestSupport.h"
#include "app/ImageConvert.h"
#include "app/MainActions.h"
#include "app/MainWindow.h"
#include "app/PicturePanel.h"
#include "app/TextWindow.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/StyleCatalogue.h"

using namespace vm;
using namespace vm::test;

namespace {

// A picture whose every pixel differs from its neighbours, so that pixels put back
// in the wrong place show.
Bitmap24 Gradient(int w, int h, int seed) {
    Bitmap24 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(x * 3 + seed), static_cast<uint8_t>(y * 5),
                               static_cast<uint8_t>((x + y) * seed)});
    return image;
}

bool DrawAndWait(Windows& w) {
    const int before = w.main.RunsStarted();
    // "Frame, texture and text only": the finishing alone, the same every time.
    w.parameters.onStyleRowChosen(kNoEffectRow);
    w.parameters.ShowWindow();
    w.parameters.onDraw();
    return RunLoopUntil([&] { return w.main.RunsStarted() > before && !w.program.State.Busy; });
}

}  // namespace

class TextWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(QFontDatabase::addApplicationFont(
                    QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) >= 0);
    }

    void openingAndCancellingLeavesTheResult() {
        Windows w;
        w.program.Parameters.Finishing().Text.Font.Name = std::string("DejaVu Sans");
        const Bitmap24 before = w.program.Images.Result;
        TextWindow& text = w.main.Text();
        text.show();
        QVERIFY(text.Preview().TextPlaced);
        QVERIFY(!(w.program.Images.Result == before));  // the preview is on the result
        auto* position = text.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        QCOMPARE(position->currentIndex(), 9);
        QCOMPARE(position->count(), 10);
        text.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
        QVERIFY(!text.isVisible());
        QVERIFY(w.program.Images.Result == before);
    }

    void okWritesThePreviewedTextAndPushesIt() {
        Windows w;
        w.program.Parameters.Finishing().Text.Font.Name = std::string("DejaVu Sans");
        TextWindow& text = w.main.Text();
        text.show();
        auto* edit = text.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        edit->setText(QStringLiteral("Signed"));
        const Bitmap24 previewed = w.program.Images.Result;
        const int states = w.program.Images.HistoryCount();
        text.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        QVERIFY(!text.isVisible());
        QVERIFY(w.program.Images.Result == previewed);
        QCOMPARE(w.program.Images.HistoryCount(), states + 1);
        QCOMPARE(w.program.Parameters.Finishing().Text.Text, std::string("Signed"));
        if (const QByteArray dir = qgetenv("VELLUMAIRE_SCREENSHOTS"); !dir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(dir));
            ToQImage(w.program.Images.Result)
                .save(QString::fromLocal8Bit(dir) + QStringLiteral("/text-result.png"));
        }
    }

    // Paste, Copy and the two turns give up their keys while the window is shown, so
    // that r, R, l and L (with or without Shift) and Ctrl+C / Ctrl+V stay in the text
    // box; closing gives them back.
    void typedKeysStayInTheTextBox() {
        Windows w;
        struct Lifted {
            ActionId id;
            QKeySequence key;
        };
        const Lifted lifted[] = {{ActionId::Paste, QKeySequence(Qt::CTRL | Qt::Key_V)},
                                 {ActionId::Copy, QKeySequence(Qt::CTRL | Qt::Key_C)},
                                 {ActionId::RotateLeft, QKeySequence(Qt::Key_L)},
                                 {ActionId::RotateRight, QKeySequence(Qt::Key_R)}};
        TextWindow& text = w.main.Text();
        text.show();
        QVERIFY(QTest::qWaitForWindowExposed(&text));
        text.activateWindow();
        for (const Lifted& l : lifted) QVERIFY(w.main.Action(l.id)->shortcut().isEmpty());
        QCOMPARE(w.main.Action(ActionId::Undo)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        auto* edit = text.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("rRlL"));
        QTest::keyClick(edit, 'R', Qt::ShiftModifier);
        QCOMPARE(edit->text(), QStringLiteral("rRlLR"));
        QCOMPARE(w.program.Parameters.Finishing().Text.Text, std::string("rRlLR"));
        text.close();
        for (const Lifted& l : lifted) QCOMPARE(w.main.Action(l.id)->shortcut(), l.key);
        // The window shown a second time lifts them again.
        text.show();
        for (const Lifted& l : lifted) QVERIFY(w.main.Action(l.id)->shortcut().isEmpty());
        text.close();
        for (const Lifted& l : lifted) QCOMPARE(w.main.Action(l.id)->shortcut(), l.key);
    }

    void numberBoxesAndPositions() {
        Windows w;
        TextWindow& text = w.main.Text();
        text.show();
        auto* xBar = text.findChild<QScrollBar*>(QStringLiteral("ScrollBar1"));
        auto* xBox = text.findChild<QLineEdit*>(QStringLiteral("Edit2"));
        auto* position = text.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        QCOMPARE(xBar->maximum(), w.program.Images.Result.Width());
        QVERIFY(xBar->minimum() < 0);
        position->setCurrentIndex(1);
        emit position->activated(1);
        QCOMPARE(xBar->value(), 3);  // top left, no frame
        QCOMPARE(text.Preview().TextLeft, 2);
        struct Typed {
            QString text;
            int expected;
        };
        for (const Typed& t : {Typed{QStringLiteral("40"), 40}, Typed{QStringLiteral("-5"), 40},
                               Typed{QStringLiteral("abc"), 40}, Typed{QStringLiteral("99999"), 40},
                               Typed{QStringLiteral("0"), 0}}) {
            xBox->setText(t.text);
            emit xBox->editingFinished();
            QCOMPARE(xBar->value(), t.expected);
            QCOMPARE(xBox->text(), QString::number(t.expected));
        }
        if (const QByteArray dir = qgetenv("VELLUMAIRE_SCREENSHOTS"); !dir.isEmpty())
            text.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/text-window.png"));
        text.close();
    }

    // The left button on the text takes it along: the text is centred on the pointer,
    // the position becomes user defined, the coordinate boxes follow, no history state
    // is pushed, and the picture does not pan. Elsewhere the press pans as usual.
    void draggingTheTextOnTheResult() {
        for (const int zoom : {100, 50}) {
            Windows w;
            w.main.resize(1000, 700);
            w.main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w.main));
            TextSettings& settings = w.program.Parameters.Finishing().Text;
            settings.Font.Name = std::string("DejaVu Sans");
            settings.TextPosition = 5;  // the middle, which the panel shows
            w.program.Images.TakeNewPicture(Gradient(400, 300, 3));
            w.main.RefreshPictures();
            w.main.SetZoom(zoom);
            w.main.CenterImages();
            const Bitmap24 clean = w.program.Images.Result;
            const int states = w.program.Images.HistoryCount();
            TextWindow& text = w.main.Text();
            text.show();
            auto* xBar = text.findChild<QScrollBar*>(QStringLiteral("ScrollBar1"));
            auto* yBar = text.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"));
            auto* xBox = text.findChild<QLineEdit*>(QStringLiteral("Edit2"));
            auto* yBox = text.findChild<QLineEdit*>(QStringLiteral("Edit3"));
            auto* position = text.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
            PictureView* picture = w.main.ResultPanel()->Picture();
            const QPoint placed = picture->pos();
            const TextExtent alone =
                w.program.TextGlyphs.Measure(settings.EffectiveFont(), settings.Text);
            const auto onScreen = [zoom](int x, int y) {
                return QPoint(x * zoom / 100, y * zoom / 100);
            };

            // A press beside the text pans and leaves the text where it is.
            const int x0 = xBar->value(), y0 = yBar->value();
            // (A short move, which does not coast.)
            QTest::mousePress(picture, Qt::LeftButton, {}, onScreen(20, 20));
            QTest::mouseMove(picture, onScreen(23, 22));
            QTest::mouseRelease(picture, Qt::LeftButton, {}, onScreen(23, 22));
            QCOMPARE(xBar->value(), x0);
            QCOMPARE(yBar->value(), y0);
            QCOMPARE(position->currentIndex(), 5);
            picture->move(placed);

            const Rgb beforeDrag = w.program.Images.Result.Pixel(0, 0);
            const QPoint grip = onScreen(text.Preview().TextLeft + alone.Width / 2,
                                         text.Preview().TextTop + alone.Height / 2);
            QTest::mousePress(picture, Qt::LeftButton, {}, grip);
            QCOMPARE(position->currentIndex(), 0);
            QCOMPARE(settings.TextPosition, 0);
            const QPoint target = grip - QPoint(70, 40);
            QTest::mouseMove(picture, target);
            const int px = target.x() * 100 / zoom, py = target.y() * 100 / zoom;
            QCOMPARE(xBar->value(), px - alone.Width / 2);
            QCOMPARE(yBar->value(), py - alone.Height / 2);
            QCOMPARE(xBox->text(), QString::number(xBar->value()));
            QCOMPARE(yBox->text(), QString::number(yBar->value()));
            QCOMPARE(text.Preview().TextLeft, xBar->value() - 1);
            QCOMPARE(text.Preview().TextTop, yBar->value() - 5);
            // The result is the clean picture with the text written at the new place.
            Bitmap24 expected = clean;
            WriteTextAt(expected, settings, xBar->value() - 1, yBar->value() - 5,
                        w.program.TextGlyphs);
            QVERIFY(w.program.Images.Result == expected);
            QCOMPARE(picture->pos(), placed);
            QTest::mouseRelease(picture, Qt::LeftButton, {}, target);
            QCOMPARE(w.program.Images.HistoryCount(), states);
            // Released: moving on does not carry the text.
            const int xDropped = xBar->value();
            QTest::mouseMove(picture, target + QPoint(30, 30));
            QCOMPARE(xBar->value(), xDropped);
            QCOMPARE(w.program.Images.Result.Pixel(0, 0), beforeDrag);
            text.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
            QVERIFY(w.program.Images.Result == clean);
            if (const QByteArray dir = qgetenv("VELLUMAIRE_SCREENSHOTS"); !dir.isEmpty()) {
                QDir().mkpath(QString::fromLocal8Bit(dir));
                ToQImage(expected).save(QString::fromLocal8Bit(dir) +
                                        QStringLiteral("/text-dragged-%1.png").arg(zoom));
            }
        }
    }

    // Near an edge of the panel beyond which the picture goes on, dragging the text moves
    // both pictures 4 pixels so that more of that side shows.
    void draggingTheTextToAnEdgeShowsMoreOfThePicture() {
        Windows w;
        w.main.resize(1000, 700);
        w.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        TextSettings& settings = w.program.Parameters.Finishing().Text;
        settings.Font.Name = std::string("DejaVu Sans");
        settings.TextPosition = 5;
        w.program.Images.TakeNewPicture(Gradient(400, 300, 3));
        w.main.RefreshPictures();
        constexpr int kZoom = 400;  // the picture reaches beyond every edge of the panel
        w.main.SetZoom(kZoom);
        w.main.CenterImages();
        TextWindow& text = w.main.Text();
        text.show();
        PicturePanel* panel = w.main.ResultPanel();
        PictureView* picture = panel->Picture();
        PictureView* source = w.main.SourcePanel()->Picture();
        QVERIFY(picture->x() < 0 && picture->x() + picture->width() > panel->width());
        QVERIFY(picture->y() < 0 && picture->y() + picture->height() > panel->height());
        const TextExtent alone =
            w.program.TextGlyphs.Measure(settings.EffectiveFont(), settings.Text);
        struct Edge {
            const char* what;
            QPoint inPanel;
            QPoint moved;
        };
        const int pw = panel->width(), ph = panel->height();
        const Edge edges[] = {{"left", {3, ph / 2}, {4, 0}},
                              {"right", {pw - 3, ph / 2}, {-4, 0}},
                              {"top", {pw / 2, 3}, {0, 4}},
                              {"bottom", {pw / 2, ph - 3}, {0, -4}},
                              {"inside", {pw / 2, ph / 2}, {0, 0}}};
        for (const Edge& e : edges) {
            const QPoint grip((text.Preview().TextLeft + alone.Width / 2) * kZoom / 100,
                              (text.Preview().TextTop + alone.Height / 2) * kZoom / 100);
            const QPoint before = picture->pos(), sourceBefore = source->pos();
            QTest::mousePress(picture, Qt::LeftButton, {}, grip);
            QTest::mouseMove(picture, e.inPanel - picture->pos());
            QVERIFY2(picture->pos() - before == e.moved, e.what);
            QVERIFY2(source->pos() - sourceBefore == e.moved, e.what);
            QTest::mouseRelease(picture, Qt::LeftButton, {}, e.inPanel - picture->pos());
        }
        text.close();
    }

    // A result replaced while the window is open (a run, a picture loaded or pasted)
    // keeps every pixel: the preview's kept part belonged to the old result and is never
    // put onto the new one. An open window previews its text on the new result; a run
    // that writes the text itself closes the window.
    void aResultReplacedWhileTheWindowIsOpenStaysIntact() {
        QTemporaryDir dir;
        struct Case {
            const char* what;
            // Prepares the document and answers the result the change must leave.
            std::function<Bitmap24(Windows&)> prepare;
            std::function<void(Windows&)> change;
            bool staysOpen;
        };
        const auto runOnce = [](bool addText) {
            return [addText](Windows& w) {
                w.program.Parameters.Finishing().AddText = addText;
                w.program.Images.TakeNewPicture(Gradient(220, 140, 2));
                if (!DrawAndWait(w)) return Bitmap24();
                const Bitmap24 drawn = w.program.Images.Result;
                // The window opens on another result, which the next run replaces.
                w.program.Images.Result = Gradient(220, 140, 7);
                w.main.RefreshPictures();
                return drawn;
            };
        };
        const Case cases[] = {
            {"a run", runOnce(false), [](Windows& w) { QVERIFY(DrawAndWait(w)); }, true},
            {"a run writing the text", runOnce(true), [](Windows& w) { QVERIFY(DrawAndWait(w)); },
             false},
            {"a loaded picture",
             [&dir](Windows& w) {
                 // Of the old result's size, so that its kept part would land on it.
                 const Bitmap24& old = w.program.Images.Result;
                 const Bitmap24 file = Gradient(old.Width(), old.Height(), 5);
                 SaveBmpFile(dir.filePath(QStringLiteral("new.bmp")).toStdString(), file);
                 return file;
             },
             [&dir](Windows& w) {
                 QVERIFY(w.main.LoadImageFile(dir.filePath(QStringLiteral("new.bmp"))));
             },
             true},
            {"a pasted picture",
             [](Windows& w) {
                 // Larger than the old result, so that its kept part would land on it.
                 const Bitmap24& old = w.program.Images.Result;
                 const Bitmap24 clip = Gradient(old.Width() + 40, old.Height() + 30, 9);
                 QGuiApplication::clipboard()->setImage(ToQImage(clip));
                 return clip;
             },
             [](Windows& w) { w.main.onPasteFromClipboard(); }, true},
        };
        for (const Case& c : cases) {
            Windows w;
            w.main.show();
            w.program.Parameters.Finishing().Text.Font.Name = std::string("DejaVu Sans");
            const Bitmap24 expected = c.prepare(w);
            QVERIFY2(!expected.Empty(), c.what);
            TextWindow& text = w.main.Text();
            text.show();
            QVERIFY2(text.Preview().TextPlaced, c.what);
            c.change(w);
            const Bitmap24& result = w.program.Images.Result;
            QVERIFY2(text.isVisible() == c.staysOpen, c.what);
            if (c.staysOpen) {
                // The preview sits on the new result, and only there.
                QVERIFY2(text.Preview().ShowsPreview(result), c.what);
                QVERIFY2(!(result == expected), c.what);
                text.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
            }
            QVERIFY2(result == expected, c.what);
        }
    }
};

QTEST_MAIN(TextWindowTest)
#include "TextWindowTest.moc"
