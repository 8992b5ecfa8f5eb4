// The add-text window: the live preview on the result, Cancel leaving the result
// as it was, OK writing the text and pushing it, the number boxes and the position
// list. VELLUMAIRE_SCREENSHOTS=dir saves the window and the result there.
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "AppTestSupport.h"
#include "app/ImageConvert.h"
#include "app/MainActions.h"
#include "app/MainWindow.h"
#include "app/TextWindow.h"

using namespace vm;
using namespace vm::test;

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
};

QTEST_MAIN(TextWindowTest)
#include "TextWindowTest.moc"
