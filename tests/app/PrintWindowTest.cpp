// The print preview window: its controls, the orientation chosen from the result's shape,
// the placement modes and up-downs, the preview page, and printing to a PDF file (one
// page of the chosen size holding the picture; nothing written when it fails).
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "AppTestSupport.h"
#include "app/PrintWindow.h"

using namespace vm;
using namespace vm::test;

namespace {

// A strong red unlike the white page and the grey shadow, so the pixel at the preview's centre can
// only match it if the picture itself was painted there.
const Rgb kRed{200, 30, 30};

// Replaces the result with a uniform kRed bitmap of width x height and calls RefreshSizes so the
// stored sizes match it; each test calls this before opening the print window, which then reads
// the new shape.
void SetResult(Program& program, int width, int height) {
    Bitmap24 picture(width, height);
    picture.Fill(kRed);
    program.Images.Result = picture;
    program.Images.RefreshSizes();
}

// Opens the window the way the menu does and finds it by object name under the main window;
// findChild returns null when no such child exists, which the first test checks before using it.
PrintWindow* OpenPrintWindow(Windows& w) {
    w.main.Trigger(ActionId::Print);
    return w.main.findChild<PrintWindow*>(QStringLiteral("Form6"));
}

// Puts the printer on A4 paper writing a PDF file.
void UsePdfA4(PrintWindow& window) {
    // PDF output with an empty file name: no printer is involved, and the target file comes later
    // from PdfFileDialogOverride.
    window.Printer().setOutputFormat(QPrinter::PdfFormat);
    window.Printer().setOutputFileName(QString());
    // A4 fixes the page size that FullPageScale, the preview page and the 842 x 595 MediaBox check
    // below all depend on.
    window.Printer().setPageSize(QPageSize(QPageSize::A4));
}

// Returns an empty array when the file cannot be opened, so the "%PDF-" check fails cleanly
// instead of reading nothing by accident.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class PrintWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void ControlsCarryTheirNamesAndCaptions() {
        Windows w;
        SetResult(w.program, 300, 200);
        PrintWindow* window = OpenPrintWindow(w);
        QVERIFY(window && window->isVisible());
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Captions are compared exactly, trailing spaces included, so trimming any caption makes
        // these checks fail.
        QCOMPARE(window->windowTitle(), QStringLiteral("Print preview "));
        const struct {
            const char* name;
            const char* text;
        } radios[] = {{"RadioButton1", "Vertical "},
                      {"RadioButton2", "Horizontal "},
                      {"RadioButton3", "Full page "},
                      {"RadioButton4", "Center image "},
                      {"RadioButton5", "User-defined position "}};
        for (const auto& r : radios) {
            auto* radio = window->findChild<QRadioButton*>(QLatin1String(r.name));
            QVERIFY2(radio, r.name);
            QCOMPARE(radio->text(), QLatin1String(r.text));
        }
        for (const char* name : {"UpDown1", "UpDown2", "UpDown3"})
            QVERIFY2(window->findChild<UpDownButtons*>(QLatin1String(name)), name);
        auto* memo = window->findChild<QLineEdit*>(QStringLiteral("Memo1"));
        QVERIFY(memo && memo->isReadOnly() && !memo->text().isEmpty());
        QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(),
                 QStringLiteral("100%"));
        QCOMPARE(window->findChild<QPushButton*>(QStringLiteral("Button1"))->text(),
                 QStringLiteral("OK"));
        QCOMPARE(window->findChild<QPushButton*>(QStringLiteral("Button2"))->text(),
                 QStringLiteral("Cancel"));
        // "Center image" at the start.
        QVERIFY(window->findChild<QRadioButton*>(QStringLiteral("RadioButton4"))->isChecked());

        // The printer box's "..." opens the system's printer dialog, whose button only
        // chooses; the box then names the printer.
        QString dialogButton;
        // The printer dialog is modal, so the click below blocks inside its event loop; this
        // single-shot fires there after 200 ms, records the OK button's caption and rejects the
        // dialog so click() can return. If no modal dialog is up by then, dialogButton stays empty
        // and the comparison fails.
        QTimer::singleShot(200, window, [&dialogButton] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
                    dialogButton = buttons->button(QDialogButtonBox::Ok)->text();
                dialog->reject();
            }
        });
        window->findChild<QToolButton*>(QStringLiteral("PrinterButton"))->click();
        QCOMPARE(dialogButton, QStringLiteral("OK"));
        QVERIFY(!memo->text().isEmpty());

        // Refused while a run draws.
        window->hide();
        // With a run drawing, the Print action is refused: the window hidden just above is not
        // shown again.
        w.program.State.Busy = true;
        w.main.Trigger(ActionId::Print);
        QVERIFY(!window->isVisible());
    }

    void OrientationFollowsTheResultsShape() {
        Windows w;
        const struct {
            int width, height;
            bool landscape;
        } cases[] = {{300, 200, true}, {200, 300, false}, {250, 250, false}};
        for (const auto& c : cases) {
            SetResult(w.program, c.width, c.height);
            PrintWindow* window = OpenPrintWindow(w);
            QCOMPARE(window->Settings().Landscape, c.landscape);
            QCOMPARE(window->Printer().pageLayout().orientation() == QPageLayout::Landscape,
                     c.landscape);
            QCOMPARE(window->findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->isChecked(),
                     c.landscape);
            // The preview page is 130 pixels on its short side.
            const QRect page = window->PreviewPageArea();
            // kPreviewPageSide runs along the short side: the height when landscape, the width
            // when portrait.
            QCOMPARE(c.landscape ? page.height() : page.width(), kPreviewPageSide);
            window->hide();
        }
    }

    void PlacementModesUpDownsAndTheScaleBox() {
        Windows w;
        // A picture large enough that the full-page scale on A4 is not 100%.
        SetResult(w.program, 3000, 2000);
        PrintWindow* window = OpenPrintWindow(w);
        UsePdfA4(*window);
        auto* fullPage = window->findChild<QRadioButton*>(QStringLiteral("RadioButton3"));
        auto* userDefined = window->findChild<QRadioButton*>(QStringLiteral("RadioButton5"));
        auto* scaleBox = window->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        auto* offsetX = window->findChild<UpDownButtons*>(QStringLiteral("UpDown2"));

        fullPage->click();
        // The expected scale comes from the same function applied to the current page and picture
        // size, so the test does not hard-code a number.
        const int full = FullPageScale(window->CurrentPage(), 3000, 2000);
        QCOMPARE(window->Settings().Scale, full);
        QCOMPARE(scaleBox->text(), QStringLiteral("%1%").arg(full));

        // An up-down click chooses the user-defined position and shows the value.
        offsetX->UpButton()->click();
        QVERIFY(userDefined->isChecked());
        QCOMPARE(window->Settings().OffsetX, 1);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Label5"))->text(), QStringLiteral("1"));
        QCOMPARE(window->Settings().Scale, full);

        // Typed scale: the number without its "%", within 5..1000; other text changes nothing.
        scaleBox->clear();
        // keyClicks types one character at a time, so Scale passes through the partial texts
        // first; only the final 250 is checked.
        QTest::keyClicks(scaleBox, QStringLiteral("250%"));
        QCOMPARE(window->Settings().Scale, 250);
        scaleBox->clear();
        QTest::keyClicks(scaleBox, QStringLiteral("abc"));
        QCOMPARE(window->Settings().Scale, 250);
        QCOMPARE(scaleBox->text(), QStringLiteral("abc"));  // left as typed
        auto* scaleUpDown = window->findChild<UpDownButtons*>(QStringLiteral("UpDown1"));
        // The up-down starts from the stored 250, not from the box's "abc", and rewrites the box
        // with its "%" sign.
        scaleUpDown->UpButton()->click();
        QCOMPARE(window->Settings().Scale, 251);
        QCOMPARE(scaleBox->text(), QStringLiteral("251%"));

        // "Center image" takes the offsets back to 0 and keeps the scale.
        window->findChild<QRadioButton*>(QStringLiteral("RadioButton4"))->click();
        QCOMPARE(window->Settings().OffsetX, 0);
        QCOMPARE(window->Settings().Scale, 251);
    }

    void PreviewShowsThePageItsShadowAndThePicture() {
        Windows w;
        SetResult(w.program, 300, 200);
        PrintWindow* window = OpenPrintWindow(w);
        UsePdfA4(*window);
        // Full page, so the picture is large in the preview but, as checked below, never wider
        // than the page.
        window->findChild<QRadioButton*>(QStringLiteral("RadioButton3"))->click();
        QWidget* area = window->findChild<QWidget*>(QStringLiteral("PaintBox1"));
        const QImage shot = area->grab().toImage();
        const QRect page = window->PreviewPageArea();
        const PageRect picture = window->PreviewPicture();
        QVERIFY(picture.Width > 10 && picture.Width <= page.width());
        // PreviewPicture is relative to the page, so the page's top-left corner is added to reach
        // widget coordinates in the grab.
        const QPoint centre(page.left() + picture.Left + picture.Width / 2,
                            page.top() + picture.Top + picture.Height / 2);
        QCOMPARE(shot.pixelColor(centre), QColor(200, 30, 30));
        // A page corner outside the picture is white, the shadow beyond the page dark.
        QCOMPARE(shot.pixelColor(page.topLeft() + QPoint(1, 1)), QColor(Qt::white));
        // Four pixels past the page's bottom-right corner lies the drop shadow, expected as dark
        // grey 64.
        QCOMPARE(shot.pixelColor(page.bottomRight() + QPoint(4, 4)), QColor(64, 64, 64));
    }

    void PrintsOnePageToAPdfFile() {
        Windows w;
        SetResult(w.program, 300, 200);
        PrintWindow* window = OpenPrintWindow(w);
        UsePdfA4(*window);
        QTemporaryDir dir;
        // The target has no extension, yet the file read below is target plus ".pdf", so printing
        // adds the extension.
        const QString target = dir.filePath(QStringLiteral("drawing"));
        QString suggested;
        // Stands in for the save dialog: records the suggested path and answers with the target
        // without showing anything.
        window->PdfFileDialogOverride = [&](const QString& s) {
            suggested = s;
            return target;
        };
        QStringList errors;
        window->ErrorOverride = [&errors](const QString& e) { errors << e; };

        // True on success, and the window is hidden afterwards.
        QVERIFY(window->PrintAndClose());
        QVERIFY(errors.isEmpty());
        QVERIFY(!window->isVisible());
        QVERIFY(suggested.endsWith(QStringLiteral("Vellumaire image.pdf")));
        const QByteArray pdf = ReadAll(target + QStringLiteral(".pdf"));
        QVERIFY(pdf.startsWith("%PDF-"));
        // One page, A4 turned to landscape (842 x 595 points), holding the 300 x 200 picture.
        int pages = 0;
        // Counts page objects; the lookahead (?!s) skips the "/Type /Pages" tree node, so the
        // count is the number of real pages.
        for (auto it = QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))
                           .globalMatch(QString::fromLatin1(pdf));
             it.hasNext(); it.next())
            ++pages;
        QCOMPARE(pages, 1);
        // A4 is 595 x 842 points; landscape puts 842 first, and the optional ".0" decimals accept
        // either number style.
        QVERIFY(QRegularExpression(QStringLiteral("/MediaBox \\[0 0 842(\\.0+)? 595(\\.0+)?\\]"))
                    .match(QString::fromLatin1(pdf))
                    .hasMatch());
        // The image is embedded at its own 300 x 200 pixels, not resampled to the page.
        QVERIFY(QRegularExpression(QStringLiteral("/Width 300\\s*/Height 200"))
                    .match(QString::fromLatin1(pdf))
                    .hasMatch());
        // Only the file asked for: no part file left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("drawing.pdf")});
    }

    void NoPdfWithoutAFileOrAWritableFolder() {
        Windows w;
        SetResult(w.program, 40, 30);
        PrintWindow* window = OpenPrintWindow(w);
        UsePdfA4(*window);
        QStringList errors;
        window->ErrorOverride = [&errors](const QString& e) { errors << e; };
        // The file dialog cancelled: nothing printed, the window stays.
        window->PdfFileDialogOverride = [](const QString&) { return QString(); };
        QVERIFY(!window->PrintAndClose());
        QVERIFY(window->isVisible());
        QVERIFY(errors.isEmpty());

        QTemporaryDir dir;
        // A file inside a folder that does not exist, so the write must fail.
        const QString missing = dir.filePath(QStringLiteral("no such folder/drawing.pdf"));
        window->PdfFileDialogOverride = [&missing](const QString&) { return missing; };
        QVERIFY(!window->PrintAndClose());
        // Exactly one error is reported, and it names the file asked for.
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().contains(QStringLiteral("drawing.pdf")));
        // The temporary folder stays empty: neither the missing folder nor a partial file is
        // created.
        QVERIFY(QDir(dir.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
    }
};

// Builds the application object and runs each private slot in turn; each test makes its own
// Windows, so none depends on another.
QTEST_MAIN(PrintWindowTest)
#include "PrintWindowTest.moc"
