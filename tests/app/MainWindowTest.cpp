// The main window: the stop question, the idle handler, undo and redo through a
// load-draw-undo sequence, the save command's overwrite question, the progress display.
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "AppTestSupport.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/StyleCatalogue.h"
#include "tests/core/codecs/CodecFixtures.h"

using namespace vm;
using namespace vm::test;

namespace {

// A uniform picture with one black row at height h / 2 (row 24 for a height of 48), so the picture
// is never a single flat colour.
Bitmap24 Picture(int w, int h, Rgb colour) {
    Bitmap24 image(w, h);
    image.Fill(colour);
    for (int x = 0; x < w; ++x) image.SetPixel(x, h / 2, kBlack);
    return image;
}

// Gives an empty array when the file cannot be opened, so a missing file fails the signature and
// equality checks.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Presses "Draw!" and waits until the run has gone through.
bool DrawAndWait(Windows& w) {
    // The run counter is read first because Busy is already false before a run starts; waiting on
    // Busy alone could end before the run had even begun.
    const int before = w.main.RunsStarted();
    w.parameters.ShowWindow();
    w.parameters.onDraw();
    // Succeeds only once at least one more run has started and Busy is clear again, that is, once
    // the run has gone through.
    return RunLoopUntil([&] { return w.main.RunsStarted() > before && !w.program.State.Busy; });
}

}  // namespace

// Message boxes are answered through AnswerNextBox, and file dialogs through the main window's
// override hooks wherever a slot sets one.
class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void EscapeDuringARunAsksAndStops() {
        Windows w;
        w.main.show();
        // Busy is set by hand, so Escape meets a run state without any drawing going on.
        w.program.State.Busy = true;
        w.program.State.StopRequested = false;
        // Prepares the OK answer for the next message box and records what that box showed.
        auto box = AnswerNextBox(QMessageBox::Ok);
        QTest::keyClick(&w.main, Qt::Key_Escape);
        QVERIFY(box->seen);
        QCOMPARE(box->title, QStringLiteral("Cancel operation"));
        QCOMPARE(box->text, QStringLiteral("Do you really wish to stop the process?"));
        QCOMPARE(box->icon, QMessageBox::Question);
        QCOMPARE(box->buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QVERIFY(box->onTop);
        // OK sets the stop request and brings the drawing-parameters window up.
        QVERIFY(w.program.State.StopRequested);
        QVERIFY(w.parameters.isVisible());
    }

    void EscapeStopsARealRun() {
        Windows w;
        w.main.show();
        w.main.activateWindow();
        // The picture is large and varied (the casts wrap values modulo 256), so the run lasts
        // long enough for Escape to land while the run shows its progress.
        Bitmap24 big(3000, 2000);
        for (int y = 0; y < big.Height(); ++y)
            for (int x = 0; x < big.Width(); ++x)
                big.SetPixel(x, y,
                             Rgb{static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 3),
                                 static_cast<uint8_t>((x ^ y) & 255)});
        w.program.Images.TakeNewPicture(big);
        w.parameters.onStyleRowChosen(1);  // Pencil sketch 1
        const int runs = w.main.RunsStarted();
        const int count = w.program.Images.HistoryCount();
        // As soon as the run shows its progress, Escape is pressed and answered with OK.
        bool pressed = false;
        std::shared_ptr<BoxSeen> box;
        // Polls every millisecond from the event loop. The pressed flag keeps it to a single
        // Escape, sent only once the run is busy and its progress bar is up.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (pressed || !w.program.State.Busy || !w.main.ProgressBar()->isVisible()) return;
            pressed = true;
            box = AnswerNextBox(QMessageBox::Ok);
            QTest::keyClick(&w.main, Qt::Key_Escape);
        });
        watch.start(1);
        w.parameters.ShowWindow();
        w.parameters.onDraw();
        // Waits up to 20 seconds for the started run to go through.
        QVERIFY(RunLoopUntil([&] { return w.main.RunsStarted() > runs; }, 20000));
        watch.stop();
        QVERIFY(pressed);
        QVERIFY(box && box->seen);
        // The stopped run still completes: the partly drawn result is pushed and the
        // progress display is back to idle.
        QCOMPARE(w.program.Images.HistoryCount(), count + 1);
        QVERIFY(!w.main.ProgressBar()->isVisible());
        QVERIFY(w.main.MainMenuBar()->isVisible());
        QVERIFY(w.parameters.isVisible());
    }

    void EscapeAnsweredWithCancelGoesOn() {
        Windows w;
        w.main.show();
        w.program.State.Busy = true;
        w.program.State.StopRequested = false;
        // Cancel leaves the stop request clear and the parameters window hidden, the opposite of
        // OK.
        auto box = AnswerNextBox(QMessageBox::Cancel);
        QTest::keyClick(&w.main, Qt::Key_Escape);
        QVERIFY(box->seen);
        QVERIFY(!w.program.State.StopRequested);
        QVERIFY(!w.parameters.isVisible());
    }

    void EscapeWhenIdleAsksNothing() {
        Windows w;
        w.main.show();
        w.program.State.Busy = false;
        auto box = AnswerNextBox(QMessageBox::Ok);
        QTest::keyClick(&w.main, Qt::Key_Escape);
        // Gives any box time to appear; none should, since no run is going on.
        RunLoop(100);
        box->Cancel();
        QVERIFY(!box->seen);
        QVERIFY(!w.program.State.StopRequested);
    }

    void IdleHandlerClearsTheRunFlags() {
        Windows w;
        w.main.show();
        RunState& state = w.program.State;
        // Every run flag is set at once, including a non-zero preview code, so the checks below
        // show that the idle handler clears each of them.
        state.StopRequested = true;
        state.Busy = true;
        state.Quiet = true;
        state.PreviewBusyCode = 7;
        RunLoop(100);
        QVERIFY(!state.StopRequested);
        QVERIFY(!state.Busy);
        QVERIFY(!state.Quiet);
        QCOMPARE(state.PreviewBusyCode, 0);
        QVERIFY(w.main.FirstIdleDone());
    }

    void ProgressDisplayFollowsTheReports() {
        Windows w;
        w.main.show();
        RunState& state = w.program.State;
        state.Busy = true;
        // Reports go through a ProgressSink on the program's state and host; the window reacts to
        // them only while Busy is set.
        ProgressSink sink(state, w.program.Host);
        // The first report, 0 of 100, swaps the status and source labels for the progress bar and
        // percentage, and the main menu bar for the processing one.
        sink.ReportProgress(0, 100, 1, 3);
        QVERIFY(w.main.ProgressBar()->isVisible());
        QVERIFY(w.main.PercentLabel()->isVisible());
        QVERIFY(!w.main.StatusLabel()->isVisible());
        QVERIFY(!w.main.SourceLabel()->isVisible());
        QVERIFY(w.main.ProcessingMenuBar()->isVisible());
        QVERIFY(!w.main.MainMenuBar()->isVisible());
        QCOMPARE(w.main.PercentLabel()->text(), QStringLiteral("0%"));
        sink.ReportProgress(50, 100, 2, 3);
        QCOMPARE(w.main.ProgressBar()->value(), 50);
        QCOMPARE(w.main.PercentLabel()->text(), QStringLiteral("50%"));
        // A full count keeps the bar until the third value reaches the fourth: 99 of 99 with 1 of
        // 2 leaves it shown, while 2 of 2 hides it and brings back the status line and main menu.
        sink.ReportProgress(99, 99, 1, 2);
        QVERIFY(w.main.ProgressBar()->isVisible());
        sink.ReportProgress(99, 99, 2, 2);
        QVERIFY(!w.main.ProgressBar()->isVisible());
        QVERIFY(w.main.StatusLabel()->isVisible());
        QVERIFY(w.main.MainMenuBar()->isVisible());
        QVERIFY(!w.main.ProcessingMenuBar()->isVisible());
        // With the busy flag clear (a filter in the preview) nothing changes.
        state.Busy = false;
        sink.ReportProgress(0, 100, 1, 1);
        QVERIFY(!w.main.ProgressBar()->isVisible());
    }

    void UndoRedoEnablingThroughLoadDrawUndo() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        // A 64 x 48 PNG in a temporary folder, loaded below so that undo has a real picture behind
        // it.
        SavePngFile(path.toStdString(), Picture(64, 48, Rgb{200, 120, 40}));
        Windows w;
        w.main.show();
        w.main.activateWindow();
        // Start-up: the two built-in states, nothing to undo or redo.
        QVERIFY(!w.main.UndoAction()->isEnabled());
        QVERIFY(!w.main.RedoAction()->isEnabled());
        // Loading pushes new states, so undo becomes available while there is still nothing to
        // redo.
        QVERIFY(w.main.LoadImageFile(path));
        QVERIFY(w.main.UndoAction()->isEnabled());
        QVERIFY(!w.main.RedoAction()->isEnabled());
        QCOMPARE(w.program.Images.Source.Width(), 64);

        // The no-effect row still runs a full draw and pushes a result.
        w.parameters.onStyleRowChosen(kNoEffectRow);
        QVERIFY(DrawAndWait(w));
        const QString styleName = QString::fromStdString(w.program.Parameters.StyleBoxText());
        // After a drawing, the status line holds the style's name followed by three spaces.
        QCOMPARE(w.main.StatusLabel()->text(), styleName + QStringLiteral("   "));
        QVERIFY(w.main.UndoAction()->isEnabled());
        QVERIFY(!w.main.RedoAction()->isEnabled());

        w.main.onUndo();  // back to the copy of the source
        QVERIFY(w.main.RedoAction()->isEnabled());
        QVERIFY(w.main.UndoAction()->isEnabled());
        QCOMPARE(w.main.StatusLabel()->text(), QStringLiteral("   "));
        w.main.onRedo();  // the drawing again, with its name
        QVERIFY(!w.main.RedoAction()->isEnabled());
        QCOMPARE(w.main.StatusLabel()->text(), styleName + QStringLiteral("   "));

        // Undo first, then draw again: the state that was ahead is dropped, so redo is off again.
        w.main.onUndo();
        // Lets the undo settle before the next run starts.
        RunLoop(50);
        QVERIFY(DrawAndWait(w));  // drawing again drops the state ahead
        QVERIFY(!w.main.RedoAction()->isEnabled());
        // Undo while a run is going on does nothing.
        w.program.State.Busy = true;
        // With Busy set by hand, the undo below must leave the history count unchanged.
        const int count = w.program.Images.HistoryCount();
        w.main.onUndo();
        QCOMPARE(w.program.Images.HistoryCount(), count);
    }

    void AnErrorOfARunIsShownAndTheProgramGoesOn() {
        Windows w;
        w.main.show();
        w.main.activateWindow();
        // A picture wider than a row may be: the painter refuses it with the size error.
        w.program.Images.TakeNewPicture(Bitmap24(kMaxRowPixels, 2));
        w.parameters.onStyleRowChosen(15);  // Painting 5 (watercolor)
        const int count = w.program.Images.HistoryCount();
        // The error box is answered with OK, and the wait below ends as soon as the box has been
        // shown.
        auto box = AnswerNextBox(QMessageBox::Ok);
        w.parameters.ShowWindow();
        w.parameters.onDraw();
        QVERIFY(RunLoopUntil([&] { return box->seen; }));
        QCOMPARE(box->icon, QMessageBox::Critical);
        QVERIFY(!box->text.isEmpty());
        RunLoop(100);
        // No history push, the flags cleared by the idle handler, the display idle again.
        QCOMPARE(w.program.Images.HistoryCount(), count);
        QVERIFY(!w.program.State.Busy);
        QVERIFY(!w.main.ProgressBar()->isVisible());
        QVERIFY(w.main.MainMenuBar()->isVisible());
        // The run timer's interval is back at 0 after the failed run.
        QCOMPARE(w.main.RunTimer().Interval(), 0);
        // And the program goes on: another style draws.
        w.program.Images.TakeNewPicture(Picture(30, 20, Rgb{1, 2, 3}));
        // A small picture with the no-effect row proves that a later run still completes.
        w.parameters.onStyleRowChosen(kNoEffectRow);
        QVERIFY(DrawAndWait(w));
    }

    void DecliningTheOverwriteQuestionWritesNothing() {
        QTemporaryDir dir;
        // A file that is not a picture, so any write over it shows in its bytes.
        const QString existing = dir.filePath(QStringLiteral("drawing.jpg"));
        {
            QFile file(existing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture, and it stays so");
        }
        const QByteArray before = ReadAll(existing);
        Windows w;
        w.main.show();
        // Replaces the save dialog: it answers with the existing path and entry 1, which writes a
        // JPEG, as the check of the bytes further down shows.
        w.main.SaveDialogOverride = [&](const QString&, const QString&, int& entry) {
            entry = 1;
            return existing;
        };
        auto box = AnswerNextBox(QMessageBox::Cancel);
        w.main.onSavePicture();
        QVERIFY(box->seen);
        QCOMPARE(box->icon, QMessageBox::Warning);
        QCOMPARE(box->buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box->text, QStringLiteral("A file with this name already exists. Do you wish to "
                                           "overwrite it?"));
        QVERIFY(box->onTop);
        // Declining leaves the bytes as they were and adds no other file to the folder.
        QCOMPARE(ReadAll(existing), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);

        // Answered with OK the file is replaced by the result as a JPEG with the density.
        auto yes = AnswerNextBox(QMessageBox::Ok);
        // Same dialog answer, now confirmed: the file starts with the JPEG signature and carries
        // the source's density.
        w.main.onSavePicture();
        QVERIFY(yes->seen);
        const QByteArray after = ReadAll(existing);
        QVERIFY(after.startsWith("\xFF\xD8"));
        QCOMPARE(ReadJpegDensity(existing.toStdString()), w.program.Images.SourceDpi);
    }

    void PhotoTakenTurnedOpensUprightAndItsDrawingKeepsTheMetadata() {
        using namespace vm::fixtures;
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("turned.jpg"));
        // A fake ICC profile and an EXIF block are inserted as two segments of the JPEG, so both
        // kinds of metadata can be followed through the save.
        const Bytes icc = FakeIccProfile("RGB ");
        // Stored 64 x 32, taken with the camera turned a quarter: seen 32 x 64.
        const Bytes jpeg = MakeJpeg(Picture(64, 32, Rgb{200, 120, 40}), JpegKind::Baseline, 95);
        const Bytes bytes = WithSegment(WithSegment(jpeg, 0xE2, IccSegment(icc)), 0xE1,
                                        ExifBlock(6, true, "Camera"));
        {
            QFile file(photo);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qint64>(bytes.size()));
        }
        Windows w;
        w.main.show();
        QVERIFY(w.main.LoadImageFile(photo));
        // Opened upright: the stored 64 x 32 picture becomes 32 wide and 64 high.
        QCOMPARE(w.program.Images.Source.Width(), 32);
        QCOMPARE(w.program.Images.Source.Height(), 64);

        QString target;
        // The hook reads target by reference, so each save below goes to the path set just before
        // it.
        w.main.SaveDialogOverride = [&](const QString&, const QString&, int& entry) {
            entry = 1;
            return target;
        };
        // Keeping photo metadata is on by default.
        QVERIFY(w.main.KeepPhotoMetadata());
        target = dir.filePath(QStringLiteral("kept.jpg"));
        w.main.onSavePicture();
        const LoadedImage kept = LoadImageFile(target.toStdString());
        QCOMPARE(kept.Image.Width(), 32);
        // The saved pixels are already upright, so the kept EXIF reports orientation 1, while the
        // camera text and the ICC profile come through unchanged.
        QCOMPARE(ExifOrientation(kept.Metadata.Exif), 1);
        QVERIFY(std::string(kept.Metadata.Exif.begin(), kept.Metadata.Exif.end()).find("Camera") !=
                std::string::npos);
        QVERIFY(kept.Metadata.Icc == icc);

        // With keeping switched off, the saved file carries no metadata at all.
        w.main.SetKeepPhotoMetadata(false);
        target = dir.filePath(QStringLiteral("plain.jpg"));
        w.main.onSavePicture();
        const LoadedImage plain = LoadImageFile(target.toStdString());
        QCOMPARE(plain.Image.Width(), 32);
        QVERIFY(plain.Metadata.Empty());
    }

    void SavingAsPngAppendsTheExtension() {
        QTemporaryDir dir;
        Windows w;
        w.main.show();
        // Any other suggested name gets an empty path back, which cancels the save, so the file
        // check below also proves the suggestion made for the built-in picture.
        w.main.SaveDialogOverride = [&](const QString&, const QString& suggested, int& entry) {
            // The suggestion for the built-in picture.
            if (suggested != QStringLiteral("Vellumaire image.jpg")) return QString();
            // Entry 2 is PNG, so the bare name copy gets .png appended.
            entry = 2;
            return dir.filePath(QStringLiteral("copy"));
        };
        // Ready for an overwrite question that must not come, since copy.png does not exist yet.
        auto box = AnswerNextBox(QMessageBox::Ok);
        w.main.onSavePicture();
        RunLoop(50);
        box->Cancel();
        QVERIFY(!box->seen);
        const QString written = dir.filePath(QStringLiteral("copy.png"));
        QVERIFY(QFile::exists(written));
        const Bitmap24 back = DecodePng(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(ReadAll(written).constData()),
                                     static_cast<size_t>(ReadAll(written).size())));
        QCOMPARE(back.Width(), w.program.Images.Result.Width());
        // The written PNG decodes back to exactly the current result.
        QVERIFY(back == w.program.Images.Result);
    }

    // The real save dialog: the filter is chosen first, then the name is typed.
    void SavedFileFollowsTheTypedNameAndFilter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QByteArray>("magic");
        const QByteArray jpeg("\xFF\xD8"), png("\x89PNG"), bmp("BM");
        // A typed extension of a listed type wins over the filter (out.png under JPG is written as
        // a PNG). A name without extension takes the filter's extension. A gif name gets .png
        // appended under PNG but keeps its name under BMP.
        QTest::newRow("png typed, JPG") << "out.png" << 0 << "out.png" << png;
        QTest::newRow("jpeg typed, JPG") << "drawing.jpeg" << 0 << "drawing.jpeg" << jpeg;
        QTest::newRow("JPG typed, BMP") << "drawing.JPG" << 2 << "drawing.JPG" << jpeg;
        QTest::newRow("BMP typed, PNG") << "scan.BMP" << 1 << "scan.BMP" << bmp;
        QTest::newRow("none, JPG") << "result" << 0 << "result.jpg" << jpeg;
        QTest::newRow("none, PNG") << "result" << 1 << "result.png" << png;
        QTest::newRow("none, BMP") << "result" << 2 << "result.bmp" << bmp;
        QTest::newRow("gif typed, PNG") << "anim.gif" << 1 << "anim.gif.png" << png;
        QTest::newRow("gif typed, BMP") << "anim.gif" << 2 << "anim.gif" << bmp;
    }

    void SavedFileFollowsTheTypedNameAndFilter() {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, saved);
        QFETCH(QByteArray, magic);
        QTemporaryDir dir;
        Windows w;
        w.main.show();
        QStringList filters;
        bool answered = false;
        // Parented to the main window, so it is deleted along with it. onSavePicture blocks inside
        // the dialog's own event loop, and this timer acts from within that loop.
        auto* poll = new QTimer(&w.main);
        QObject::connect(poll, &QTimer::timeout, [&] {
            // Only Qt's widget dialog can be driven. Without its type list or name field the
            // dialog is rejected, answered stays false and the slot fails.
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            poll->stop();
            filters = dialog->nameFilters();
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!types || !name) return dialog->reject();
            // As a user picks the type: the arrow keys on the list.
            for (int i = 0; i < filter; ++i) QTest::keyClick(types, Qt::Key_Down);
            // The filter is picked with Down presses from the first entry (0 JPG, 1 PNG, 2 BMP). A
            // full path is typed, so the file lands in the temporary folder whatever folder the
            // dialog shows.
            name->setText(dir.filePath(typed));
            answered = true;
            QMetaObject::invokeMethod(dialog, "accept");
        });
        poll->start(10);
        w.main.onSavePicture();
        QVERIFY(answered);
        QCOMPARE(filters, (QStringList{QStringLiteral("JPG Image files (*.jpg *.jpeg)"),
                                       QStringLiteral("PNG Image files (*.png)"),
                                       QStringLiteral("BMP Image files (*.bmp)")}));
        // Exactly one file must exist, under the expected name, and it must start with the
        // expected signature.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{saved});
        QVERIFY(ReadAll(dir.filePath(saved)).startsWith(magic));
    }

    void ZoomKeepsItsLimits() {
        Windows w;
        w.main.show();
        // Below the minimum, so 3 rises to 5.
        w.main.SetZoom(3);
        QCOMPARE(w.main.Zoom(), 5);
        // A wheel step down at the minimum holds at 5, a step up goes to 10, and 5000 falls to the
        // 1000 maximum.
        QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&w.main, &down);
        QCOMPARE(w.main.Zoom(), 5);
        QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&w.main, &up);
        QCOMPARE(w.main.Zoom(), 10);
        w.main.SetZoom(5000);
        QCOMPARE(w.main.Zoom(), 1000);
        // The zoom box under the zoom label takes 5..1000 and nothing else.
        w.main.SetZoom(100);
        auto* label = w.main.findChild<QLabel*>(QStringLiteral("Label2"));
        auto* box = w.main.findChild<QLineEdit*>(QStringLiteral("SkinEdit1"));
        QVERIFY(label && box);
        // 3 and 1001 lie outside 5..1000 and leave the zoom at 100, while 500 is taken. After
        // Return the box is hidden again in each case.
        for (const auto& [typed, expected] :
             {std::pair{"3", 100}, std::pair{"1001", 100}, std::pair{"500", 500}}) {
            QTest::mouseClick(label, Qt::LeftButton);
            QVERIFY(box->isVisible());
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(typed));
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(w.main.Zoom(), expected);
            QVERIFY(!box->isVisible());
        }
    }

    void ToolBarButtonsRunTheirCommandsOnRelease() {
        Windows w;
        w.main.show();
        RunLoop(50);
        // Tool buttons are found by the object name icon followed by their number.
        auto button = [&](int k) {
            return w.main.findChild<QToolButton*>(QStringLiteral("icon%1").arg(k));
        };
        QLabel* hoverFrame = w.main.findChild<QLabel*>(QStringLiteral("highlight"));
        QVERIFY(button(9) && hoverFrame);
        // The hover frame follows the pointer over the available buttons only.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        // Sent straight to the button, so no real pointer movement is needed.
        QApplication::sendEvent(button(9), &enter);
        QVERIFY(hoverFrame->isVisible());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button(9), &leave);
        QVERIFY(!hoverFrame->isVisible());
        QVERIFY(!button(7)->isEnabled());  // cropping comes later
        QApplication::sendEvent(button(7), &enter);
        QVERIFY(!hoverFrame->isVisible());
        // "Drawing parameters": not during a run, then on a left click.
        w.program.State.Busy = true;
        // During a run the parameters button does nothing; once Busy is clear, the same click
        // shows the window.
        QTest::mouseClick(button(9), Qt::LeftButton);
        QVERIFY(!w.parameters.isVisible());
        w.program.State.Busy = false;
        QTest::mouseClick(button(9), Qt::LeftButton);
        QVERIFY(w.parameters.isVisible());
        // Undo waits for something to undo, like its menu item.
        QCOMPARE(button(5)->isEnabled(), w.main.UndoAction()->isEnabled());
        // The zoom buttons: right clicks step by 100, the middle one goes back to 100 %.
        QTest::mouseClick(button(17), Qt::RightButton);
        // A right click on icon17 takes 100 to 200, and a right click on icon15 brings it back to
        // 100.
        QCOMPARE(w.main.Zoom(), 200);
        QTest::mouseClick(button(15), Qt::RightButton);
        QCOMPARE(w.main.Zoom(), 100);
        w.main.SetZoom(350);
        // A left click on icon16 resets 350 to 100.
        QTest::mouseClick(button(16), Qt::LeftButton);
        QCOMPARE(w.main.Zoom(), 100);
    }

    void ZoomIconClickClimbsTheLadderAndHoldingRepeats() {
        Windows w;
        w.main.show();
        RunLoop(50);
        auto button = [&](int k) {
            return w.main.findChild<QToolButton*>(QStringLiteral("icon%1").arg(k));
        };
        QVERIFY(button(15) && button(17));
        // Left clicks walk the ladder: up from 100 to 150 and 200, then down through 150, 100, 67
        // and 50.
        w.main.SetZoom(100);
        for (const auto& [icon, expected] :
             {std::pair{17, 150}, std::pair{17, 200}, std::pair{15, 150}, std::pair{15, 100},
              std::pair{15, 67}, std::pair{15, 50}}) {
            QTest::mouseClick(button(icon), Qt::LeftButton);
            QCOMPARE(w.main.Zoom(), expected);
        }
        // From between two rungs, to the nearer one in the clicked direction; the ends hold.
        w.main.SetZoom(120);
        // 120 lies between 100 and 150, so a step down lands on 100. At 1000 a step up stays put.
        QTest::mouseClick(button(15), Qt::LeftButton);
        QCOMPARE(w.main.Zoom(), 100);
        w.main.SetZoom(1000);
        QTest::mouseClick(button(17), Qt::LeftButton);
        QCOMPARE(w.main.Zoom(), 1000);
        // A click that lasts a little while the repeat already runs still ends on the rung.
        // (On a loaded machine the 60 ms loop can outlast the click's 250 ms; such a
        // press is a hold and proves nothing here.)
        w.main.SetZoom(100);
        QElapsedTimer pressed;
        pressed.start();
        QTest::mousePress(button(17), Qt::LeftButton);
        RunLoop(60);
        // A press released within 200 ms still counts as a click and must stop on 150; a longer
        // press is not checked.
        const bool stillAClick = pressed.elapsed() < 200;
        QTest::mouseRelease(button(17), Qt::LeftButton);
        if (stillAClick) QCOMPARE(w.main.Zoom(), 150);
        // Held, the zoom keeps running at the repeat's pace and stays where the release
        // finds it.
        w.main.SetZoom(100);
        QTest::mousePress(button(17), Qt::LeftButton);
        // Holding for 300 ms, then waiting until the zoom passes 200, shows that the repeat keeps
        // stepping.
        RunLoop(300);
        QVERIFY(RunLoopUntil([&] { return w.main.Zoom() > 200; }));
        const int held = w.main.Zoom();
        QTest::mouseRelease(button(17), Qt::LeftButton);
        QCOMPARE(w.main.Zoom(), held);
        // The right button's large steps are unchanged.
        w.main.SetZoom(100);
        QTest::mouseClick(button(17), Qt::RightButton);
        QCOMPARE(w.main.Zoom(), 200);
    }

    void RedoAndZoomKeysBesideTheMenuKeys() {
        Windows w;
        w.main.show();
        w.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.main));
        // The menu shows the redo command's own key first; the desktop keys come after it.
        QCOMPARE(w.main.RedoAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+Z")));
        // The redo action's own shortcut is Ctrl+Alt+Z. A picture, a different result and a swap
        // give several history states to move between.
        w.program.Images.TakeNewPicture(Picture(40, 30, Rgb{10, 200, 10}));
        w.program.Images.Result = Picture(40, 30, Rgb{250, 20, 20});
        w.main.onSwap();
        // The place in the history is the pair of the source and result state indices.
        auto place = [&] {
            return std::pair{w.program.Images.SourceStateIndex(),
                             w.program.Images.ResultStateIndex()};
        };
        const auto latest = place();
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier},
              std::pair{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
              std::pair{Qt::Key_Y, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
            // Each redo key is tried after a Ctrl+Z that moves back and enables redo, and the key
            // must then restore the latest place.
            QTest::keyClick(&w.main, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(place() != latest);
            QVERIFY(w.main.RedoAction()->isEnabled());
            QTest::keyClick(&w.main, key, modifiers);
            QVERIFY2(place() == latest, qPrintable(QKeySequence(key | modifiers).toString()));
        }

        // Ctrl with + or = steps up the ladder and Ctrl with - steps down, also from the keypad.
        // 120 goes down to 100 as it does with the icon, and Ctrl+0 resets 350 to 100.
        const std::tuple<Qt::Key, Qt::KeyboardModifiers, int, int> zoomKeys[] = {
            // key, modifiers, zoom before, zoom after
            {Qt::Key_Plus, Qt::ControlModifier, 100, 150},
            {Qt::Key_Equal, Qt::ControlModifier, 150, 200},
            {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 200, 300},
            {Qt::Key_Minus, Qt::ControlModifier, 300, 200},
            {Qt::Key_Minus, Qt::ControlModifier, 120, 100},
            {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 100, 67},
            {Qt::Key_0, Qt::ControlModifier, 350, 100},
        };
        for (const auto& [key, modifiers, from, to] : zoomKeys) {
            w.main.SetZoom(from);
            QTest::keyClick(&w.main, key, modifiers);
            QVERIFY2(w.main.Zoom() == to,
                     qPrintable(QStringLiteral("%1 from %2: %3")
                                    .arg(QKeySequence(key | modifiers).toString())
                                    .arg(from)
                                    .arg(w.main.Zoom())));
        }
        // Ctrl+9 fits as the right click on the 100 % icon does.
        auto* actualSize = w.main.findChild<QToolButton*>(QStringLiteral("icon16"));
        QVERIFY(actualSize);
        w.main.SetZoom(350);
        QTest::mouseClick(actualSize, Qt::RightButton);
        // The right click on icon16 fits the picture. 350 must change, so the comparison with
        // Ctrl+9 means something.
        const int fit = w.main.Zoom();
        QVERIFY(fit != 350);
        w.main.SetZoom(350);
        QTest::keyClick(&w.main, Qt::Key_9, Qt::ControlModifier);
        QCOMPARE(w.main.Zoom(), fit);
        // Not during a run, like the icons.
        w.main.SetZoom(100);
        // Busy blocks the zoom keys just as it blocks the icons.
        w.program.State.Busy = true;
        QTest::keyClick(&w.main, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(w.main.Zoom(), 100);
        w.program.State.Busy = false;
        // The keypad's + without Ctrl still zooms continuously while held.
        QTest::keyPress(&w.main, Qt::Key_Plus, Qt::KeypadModifier);
        // Keypad + without Ctrl keeps zooming while held. Once it is released, the zoom is
        // unchanged 60 ms later.
        QVERIFY(RunLoopUntil([&] { return w.main.Zoom() > 150; }));
        QTest::keyRelease(&w.main, Qt::Key_Plus, Qt::KeypadModifier);
        const int released = w.main.Zoom();
        RunLoop(60);
        QCOMPARE(w.main.Zoom(), released);
    }

    void FullScreenViewClosesOnAClickThatStartsNoPan() {
        Windows w;
        w.main.show();
        RunLoop(50);
        // Image2 is the widget that the full-screen view opens from and that a drag pans.
        QWidget* image2 = w.main.findChild<QWidget*>(QStringLiteral("Image2"));
        QVERIFY(image2);
        bool opened = false;
        QPoint before;
        // The double click below opens a modal view and blocks. This timer fires inside the view's
        // loop, checks the view and closes it with one click.
        QTimer::singleShot(100, [&] {
            QWidget* view = QApplication::activeModalWidget();
            // The view is recognised by its object name, TForm7.
            opened = view && view->objectName() == QStringLiteral("TForm7");
            if (!view) return;
            // Borderless, on top, the size of the screen.
            QVERIFY(view->windowFlags().testFlag(Qt::FramelessWindowHint));
            QVERIFY(view->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            before = image2->pos();
            QTest::mouseClick(view, Qt::LeftButton);
        });
        QTest::mouseDClick(image2, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(opened);
        // The release of the closing click and a drag right after it move nothing.
        QTest::mousePress(image2, Qt::LeftButton, {}, QPoint(5, 5));
        // Press, move 55 pixels with the button held and release right after the closing click:
        // the guard keeps Image2 where it was.
        QMouseEvent move(QEvent::MouseMove, QPointF(60, 60), image2->mapToGlobal(QPointF(60, 60)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(image2, &move);
        QTest::mouseRelease(image2, Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(image2->pos(), before);
        // After the guard's 300 ms a drag pans again (when the picture is larger than the panel).
        RunLoop(400);
        // After 400 ms, past the 300 ms guard, and at 400 % zoom, a drag from (200, 200) to (150,
        // 170) moves the picture.
        w.main.SetZoom(400);
        const QPoint start = image2->pos();
        QTest::mousePress(image2, Qt::LeftButton, {}, QPoint(200, 200));
        QMouseEvent drag(QEvent::MouseMove, QPointF(150, 170),
                         image2->mapToGlobal(QPointF(150, 170)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(image2, &drag);
        QTest::mouseRelease(image2, Qt::LeftButton, {}, QPoint(150, 170));
        QVERIFY(image2->pos() != start);
    }

    void DroppingSeveralFilesOpensTheFirst() {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.png"));
        const QString second = dir.filePath(QStringLiteral("second.png"));
        SavePngFile(first.toStdString(), Picture(30, 20, Rgb{200, 0, 0}));
        SavePngFile(second.toStdString(), Picture(50, 40, Rgb{0, 0, 200}));
        Windows w;
        w.main.show();
        const int count = w.program.Images.HistoryCount();
        // Only the first path opens: a picture 30 wide with a red corner pixel, and a result that
        // equals it.
        w.main.DropFiles({first, second});
        QCOMPARE(w.program.Images.Source.Width(), 30);
        QCOMPARE(w.program.Images.Source.Pixel(0, 0), (Rgb{200, 0, 0}));
        QVERIFY(w.program.Images.Result == w.program.Images.Source);
        // A dropped picture is named Vellumaire image, not after its file.
        QCOMPARE(w.program.Images.SourceName, std::string("Vellumaire image"));
        // The source before the drop, then the new source and its copy.
        QCOMPARE(w.program.Images.HistoryCount(), count + 3);
        QVERIFY(
            w.main.SourceLabel()->text().startsWith(QStringLiteral("Vellumaire image - 30x20")));
        // During a run a drop is ignored.
        w.program.State.Busy = true;
        // A drop during a run leaves the open picture in place.
        w.main.DropFiles({second});
        QCOMPARE(w.program.Images.Source.Width(), 30);
    }

    // GIF files open by a drop and by the open command like the other formats.
    void GifFilesOpenByDropAndOpenCommand() {
        QTemporaryDir dir;
        // The smallest GIF: one black pixel (colour table black, white; LZW clear, 0, end).
        const QByteArray gif(
            "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"
            ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
            35);
        // An upper-case extension must open like the lower-case ones.
        const QString path = dir.filePath(QStringLiteral("dot.GIF"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(gif);
        }
        Windows w;
        w.main.show();
        w.main.DropFiles({path});
        QCOMPARE(w.program.Images.Source.Width(), 1);
        QCOMPARE(w.program.Images.Source.Pixel(0, 0), (Rgb{0, 0, 0}));
        // A different picture is taken first, so a width of 1 afterwards proves the open command
        // loaded the file again.
        w.program.Images.TakeNewPicture(Picture(30, 20, Rgb{1, 2, 3}));
        w.main.OpenDialogOverride = [&](const QString&) { return path; };
        w.main.onOpenPicture();
        QCOMPARE(w.program.Images.Source.Width(), 1);
        // Opened by the open command, the picture takes its file name.
        QCOMPARE(w.program.Images.SourceName, std::string("dot.GIF"));
    }

    void PastingAPictureOfTheResultsSizeKeepsTheResult() {
        Windows w;
        w.main.show();
        const Bitmap24 result = w.program.Images.Result;
        // The clip is the same size as the result, so the paste replaces the source and keeps the
        // drawing.
        QImage clip(result.Width(), result.Height(), QImage::Format_RGB888);
        clip.fill(QColor(10, 20, 30));
        QGuiApplication::clipboard()->setImage(clip);
        // Skipped where the clipboard cannot hold a picture.
        if (QGuiApplication::clipboard()->image().isNull()) QSKIP("no clipboard on this platform");
        w.main.onPasteFromClipboard();
        QCOMPARE(w.program.Images.Source.Pixel(5, 5), (Rgb{10, 20, 30}));
        QVERIFY(w.program.Images.Result == result);
        // A picture of another size replaces the result by its copy.
        QImage other(40, 30, QImage::Format_RGB888);
        // A 40 x 30 picture differs in size, so the result becomes a copy of the new source and
        // the parameters window opens.
        other.fill(QColor(200, 100, 0));
        QGuiApplication::clipboard()->setImage(other);
        w.main.onPasteFromClipboard();
        QVERIFY(w.program.Images.Result == w.program.Images.Source);
        QVERIFY(w.program.Images.ResultIsCopy);
        QVERIFY(w.parameters.isVisible());
    }

    void PastingFromAnEmptyClipboardSaysSo() {
        Windows w;
        w.main.show();
        // A probe picture checks that the clipboard works before it is cleared.
        QImage probe(2, 2, QImage::Format_RGB888);
        probe.fill(Qt::white);
        QGuiApplication::clipboard()->setImage(probe);
        if (QGuiApplication::clipboard()->image().isNull()) QSKIP("no clipboard on this platform");
        QGuiApplication::clipboard()->clear();
        const Bitmap24 source = w.program.Images.Source;
        const int count = w.program.Images.HistoryCount();
        w.main.onPasteFromClipboard();
        // The steps still run (history, the drawing-parameters window); the pictures stay.
        QVERIFY(w.program.Images.Source == source);
        // An empty clipboard still adds two history states and shows the parameters window, while
        // the source stays as it was.
        QCOMPARE(w.program.Images.HistoryCount(), count + 2);
        QVERIFY(w.parameters.isVisible());
        QVERIFY(w.main.SourceLabel()->text().startsWith(
            QStringLiteral("The clipboard holds no picture")));
        // A real paste writes the plain status line again.
        QGuiApplication::clipboard()->setImage(probe);
        w.main.onPasteFromClipboard();
        // After a real paste, the source label no longer mentions the clipboard.
        QVERIFY(!w.main.SourceLabel()->text().contains(QStringLiteral("clipboard")));
    }

    void TitleNamesThePictureAndMarksAnUnsavedDrawing() {
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("harbour.png"));
        SavePngFile(photo.toStdString(), Picture(30, 20, Rgb{40, 90, 160}));
        Windows w;
        // The recent-pictures list is written into the temporary folder.
        w.main.SetRecentPicturesFile(dir.filePath(QStringLiteral("recent")));
        w.main.show();
        QVERIFY(!w.main.isWindowModified());
        w.main.OpenDialogOverride = [&](const QString&) { return photo; };
        w.main.onOpenPicture();
        // The title starts with the file name followed by Qt's [*] mark, which shows only while
        // the window is flagged modified.
        QVERIFY(w.main.windowTitle().startsWith(QStringLiteral("harbour.png[*]")));
        QVERIFY(!w.main.DrawingUnsaved());
        // A drawing makes the result work to keep: the mark shows until it is saved.
        w.program.Parameters.SelectStyleCode(1);
        // A drawing makes the result unsaved and flags the window, and saving it as PNG (entry 2)
        // clears the flag.
        QVERIFY(DrawAndWait(w));
        QVERIFY(w.main.DrawingUnsaved());
        QVERIFY(w.main.isWindowModified());
        w.main.SaveDialogOverride = [&](const QString&, const QString&, int& entry) {
            entry = 2;
            return dir.filePath(QStringLiteral("drawing.png"));
        };
        w.main.onSavePicture();
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("drawing.png"))));
        QVERIFY(!w.main.isWindowModified());
        // A paste takes the name away.
        QImage clip(8, 8, QImage::Format_RGB888);
        clip.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(clip);
        // Only where the clipboard holds a picture: the paste drops the file name, and the title
        // is the program name alone.
        if (!QGuiApplication::clipboard()->image().isNull()) {
            w.main.onPasteFromClipboard();
            QCOMPARE(w.main.windowTitle(), QStringLiteral("Vellumaire[*]"));
        }
    }

    void UnsavedWorkIsAskedForBeforeItIsThrownAway() {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.png"));
        const QString second = dir.filePath(QStringLiteral("second.png"));
        SavePngFile(first.toStdString(), Picture(30, 20, Rgb{40, 90, 160}));
        SavePngFile(second.toStdString(), Picture(20, 30, Rgb{200, 90, 10}));
        Windows w;
        w.main.SetRecentPicturesFile(dir.filePath(QStringLiteral("recent")));
        w.main.show();
        QVERIFY(w.main.LoadImageFile(first));
        w.program.Parameters.SelectStyleCode(1);
        QVERIFY(DrawAndWait(w));
        QVERIFY(w.main.DrawingUnsaved());
        const Bitmap24 drawing = w.program.Images.Result;
        int asked = 0;
        int answer = QMessageBox::Cancel;
        bool askedWhileRunning = false;
        // Replaces the discard question: it counts the calls, notes whether any came during a run,
        // and returns the answer set at that moment.
        w.main.DiscardQuestionOverride = [&](bool running) {
            ++asked;
            askedWhileRunning = askedWhileRunning || running;
            return answer;
        };
        w.main.OpenDialogOverride = [&](const QString&) { return second; };
        // Cancel: nothing opens, the window stays open.
        w.main.onOpenPicture();
        QCOMPARE(asked, 1);
        QVERIFY(!askedWhileRunning);
        QVERIFY(w.program.Images.Result == drawing);
        // close returns false while the answer is Cancel, and the window stays visible.
        QVERIFY(!w.main.close());
        QVERIFY(w.main.isVisible());
        // Save with a cancelled save dialog keeps the work too.
        answer = QMessageBox::Save;
        // A save dialog that returns an empty path: the Save answer leads to no save, and the
        // drawing stays.
        w.main.SaveDialogOverride = [](const QString&, const QString&, int&) { return QString(); };
        w.main.onOpenPicture();
        QVERIFY(w.program.Images.Result == drawing);
        // Discard opens the other picture, which is no drawing: no question after it.
        answer = QMessageBox::Discard;
        // Discard lets the second picture open. It is no drawing, so the drop that follows asks
        // nothing.
        w.main.onOpenPicture();
        QCOMPARE(w.program.Images.Source.Width(), 20);
        QVERIFY(!w.main.DrawingUnsaved());
        asked = 0;
        w.main.DropFiles({first});
        QCOMPARE(asked, 0);
        QCOMPARE(w.program.Images.Source.Width(), 30);
    }

    void RecentPicturesListTheLastOpenedAndDropMissingOnes() {
        QTemporaryDir dir;
        const QString recentFile = dir.filePath(QStringLiteral("recent"));
        QStringList photos;
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            photos << dir.filePath(QLatin1String(name));
            SavePngFile(photos.back().toStdString(), Picture(10, 10, Rgb{1, 2, 3}));
        }
        {
            // These windows are gone before the second set reads the same list file.
            Windows w;
            w.main.SetRecentPicturesFile(recentFile);
            for (const QString& photo : photos) QVERIFY(w.main.LoadImageFile(photo));
            // Reopening a.png puts it first; the others follow newest first, each numbered with an
            // & accelerator.
            QVERIFY(w.main.LoadImageFile(photos[0]));  // again: moves to the top
            const QList<QAction*> items = w.main.RecentMenu()->actions();
            QCOMPARE(items.size(), 3);
            QCOMPARE(items[0]->text(), QStringLiteral("&1 a.png"));
            QCOMPARE(items[1]->text(), QStringLiteral("&2 c.png"));
            QCOMPARE(items[2]->text(), QStringLiteral("&3 b.png"));
        }
        // The next start reads the list; a picture gone since is dropped with a message.
        QVERIFY(QFile::remove(photos[2]));
        // c.png has been removed, so this start finds one of the three entries missing.
        Windows w;
        w.main.SetRecentPicturesFile(recentFile);
        QCOMPARE(w.main.RecentMenu()->actions().size(), 3);
        auto box = AnswerNextBox(QMessageBox::Ok);
        // The second item is c.png: choosing it shows a message naming it and removes it from the
        // menu.
        w.main.RecentMenu()->actions()[1]->trigger();
        QVERIFY(box->seen);
        QVERIFY(box->text.contains(QStringLiteral("c.png")));
        QCOMPARE(w.main.RecentMenu()->actions().size(), 2);
        // One that is there opens.
        w.main.RecentMenu()->actions()[1]->trigger();
        // The second item is now b.png, which opens, and the stored list then begins with its
        // absolute path.
        QCOMPARE(w.program.Images.SourceName, std::string("b.png"));
        QCOMPARE(RecentPictures::Load(recentFile.toStdString()).Paths().front(),
                 QFileInfo(photos[1]).absoluteFilePath().toStdString());
    }

    void SwapTwiceComesBack() {
        Windows w;
        w.main.show();
        w.program.Images.TakeNewPicture(Picture(40, 30, Rgb{10, 200, 10}));
        w.program.Images.Result = Picture(40, 30, Rgb{250, 20, 20});
        const Bitmap24 source = w.program.Images.Source;
        const Bitmap24 result = w.program.Images.Result;
        const int count = w.program.Images.HistoryCount();
        // Two swaps add four history states in all. The second swap brings both pictures back and
        // leaves the result marked as a copy.
        w.main.onSwap();
        QVERIFY(w.program.Images.Source == result);
        w.main.onSwap();
        QVERIFY(w.program.Images.Source == source);
        QVERIFY(w.program.Images.Result == result);
        QCOMPARE(w.program.Images.HistoryCount(), count + 4);
        QVERIFY(w.program.Images.ResultIsCopy);
        QVERIFY(w.main.UndoAction()->isEnabled());
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
