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
