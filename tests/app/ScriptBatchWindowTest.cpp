// The script and batch windows on the offscreen platform: reached from the menus, the
// Escape rules while the batch window shows, a batch drawn through the run timer, a
// script run through the parameters window's "Draw!", and the number editing.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "AppTestSupport.h"
#include "app/BatchWindow.h"
#include "app/ScriptWindow.h"
#include "app/TextWindow.h"
#include "core/ColourTone.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/Document.h"
#include "engine/ScriptRunner.h"
#include "engine/StyleCatalogue.h"

using namespace vm;
using namespace vm::test;

namespace {

Bitmap24 Picture(int seed) {
    Bitmap24 image(36, 28);
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 36; ++x)
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(x * 7 + seed), static_cast<uint8_t>(y * 9),
                               static_cast<uint8_t>((x * y * seed) & 255)});
    return image;
}

}  // namespace

class ScriptBatchWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void MenusOpenBothWindows() {
        Windows w;
        w.main.show();
        QAction* batch = w.main.Action(ActionId::Batch);
        QAction* script = w.main.Action(ActionId::Script);
        QVERIFY(batch->isEnabled() && script->isEnabled());
        QCOMPARE(batch->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
        QCOMPARE(script->shortcut(), QKeySequence(Qt::Key_F5));
        // Refused while a run draws.
        w.program.State.Busy = true;
        w.main.Trigger(ActionId::Script);
        QVERIFY(!w.main.findChild<ScriptWindow*>());
        w.program.State.Busy = false;

        w.main.Trigger(ActionId::Script);
        ScriptWindow& scripts = w.main.Scripts();
        QVERIFY(scripts.isVisible());
        QVERIFY(w.parameters.isVisible());  // the drawing-parameters command runs first
        QCOMPARE(scripts.objectName(), QStringLiteral("TForm14"));
        QCOMPARE(scripts.windowTitle(), QStringLiteral("Script"));
        QCOMPARE(scripts.Table()->objectName(), QStringLiteral("StringGrid1"));
        QCOMPARE(scripts.Table()->rowCount(), 49);
        QVERIFY(scripts.Table()->isColumnHidden(kScriptCodeColumn));
        QCOMPARE(scripts.Table()->horizontalHeaderItem(0)->text(), QStringLiteral("Action"));

        w.main.Trigger(ActionId::Batch);
        BatchWindow& batchWindow = w.main.Batch();
        QVERIFY(batchWindow.isVisible());
        QVERIFY(!w.parameters.isVisible());  // closed for the batch window
        QCOMPARE(batchWindow.objectName(), QStringLiteral("TForm2"));
        QCOMPARE(batchWindow.windowTitle(), QStringLiteral("Batch processing"));
        for (const char* name :
             {"ListBox1", "Edit1", "CheckBox1", "Button1", "Button2", "Button4", "Button5"})
            QVERIFY2(batchWindow.findChild<QWidget*>(QLatin1String(name)), name);
        QVERIFY(!batchWindow.OverwriteBox()->isChecked());
    }

    // While the batch window shows, Escape and "Cancel operation" ask nothing, R and L
    // rotate nothing; closing the window gives them back and clears Busy.
    void EscapeRulesWhileTheBatchWindowShows() {
        Windows w;
        w.main.show();
        w.main.Trigger(ActionId::Batch);
        QVERIFY(w.main.BatchWindowVisible());
        QVERIFY(w.main.Action(ActionId::RotateLeft)->shortcut().isEmpty());
        QVERIFY(w.main.Action(ActionId::RotateRight)->shortcut().isEmpty());
        w.program.State.Busy = true;
        w.program.State.StopRequested = false;
        auto box = AnswerNextBox(QMessageBox::Ok);
        QTest::keyClick(&w.main, Qt::Key_Escape);
        w.main.onCancelOperation();
        RunLoop(100);
        box->Cancel();
        QVERIFY(!box->seen);
        QVERIFY(!w.program.State.StopRequested);

        w.main.Batch().close();
        QVERIFY(!w.main.BatchWindowVisible());
        QVERIFY(!w.program.State.Busy);
        QCOMPARE(w.main.Action(ActionId::RotateLeft)->shortcut(), QKeySequence(Qt::Key_L));
        QCOMPARE(w.main.Action(ActionId::RotateRight)->shortcut(), QKeySequence(Qt::Key_R));
        // Afterwards Escape asks again.
        w.program.State.Busy = true;
        auto again = AnswerNextBox(QMessageBox::Cancel);
        QTest::keyClick(&w.main, Qt::Key_Escape);
        QVERIFY(again->seen);
    }

    void ABatchDrawsEveryFileThroughTheRunTimer() {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.png"));
        const QString b = dir.filePath(QStringLiteral("b.bmp"));
        SavePngFile(a.toStdString(), Picture(1));
        SaveBmpFile(b.toStdString(), Picture(2));
        Windows w;
        w.main.show();
        w.main.Trigger(ActionId::Batch);
        BatchWindow& batch = w.main.Batch();
        batch.FilesDialogOverride = [&] { return QStringList{a, b}; };
        batch.onAddFiles();
        QCOMPARE(batch.List()->count(), 2);
        QCOMPARE(batch.OutputFolder()->text(), dir.path() + QLatin1Char('/'));
        // A folder that does not exist is emptied when the box loses the focus.
        batch.OutputFolder()->setText(dir.filePath(QStringLiteral("missing/")));
        batch.CheckOutputFolder();
        QVERIFY(batch.OutputFolder()->text().isEmpty());
        QDir(dir.path()).mkdir(QStringLiteral("out"));
        batch.OutputFolder()->setText(dir.filePath(QStringLiteral("out/")));
        // The user picks the sepia photograph (StyleCode 19) in the parameters window.
        batch.ChooseStyleOverride = [&] {
            w.parameters.onStyleRowChosen(RowForStyleCode(19));
            w.program.State.StopRequested = true;  // as choosing a style leaves it
        };
        const int runs = w.main.RunsStarted();
        batch.onProcess();
        QCOMPARE(w.main.RunsStarted(), runs + 2);
        QVERIFY(!batch.isVisible());
        QCOMPARE(batch.List()->count(), 0);

        SilentSettings sepia;
        sepia.StyleNumber = 20;
        const Bitmap24 expected = RunStyleHeadless(Picture(2), sepia, DefaultHeadlessResources());
        const QString outB = dir.filePath(QStringLiteral("out/b_Vellumaire.bmp"));
        QVERIFY(DecodeBmp(ReadWholeFile(outB.toStdString())) == expected);
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("out/a_Vellumaire.png"))));

        // A second batch without the overwrite box draws again but keeps the files.
        SaveBmpFile(outB.toStdString(), Picture(5));
        w.main.Trigger(ActionId::Batch);
        batch.AddFiles({b});
        batch.OutputFolder()->setText(dir.filePath(QStringLiteral("out/")));
        batch.onProcess();
        QCOMPARE(w.main.RunsStarted(), runs + 3);
        QVERIFY(DecodeBmp(ReadWholeFile(outB.toStdString())) == Picture(5));
    }

    // The script window runs its grid through "Draw!" and the run timer: the same pictures
    // as the headless runner gives for the same steps.
    void AScriptRunsThroughTheWindows() {
        Windows w;
        w.main.show();
        QVERIFY(RunLoopUntil([&] { return w.main.FirstIdleDone(); }));
        RunLoop(200);
        w.program.Images.TakeNewPicture(Picture(3));
        w.main.Trigger(ActionId::Script);
        ScriptWindow& script = w.main.Scripts();
        script.RunDelayMs = 50;
        ScriptGrid& grid = script.Grid();
        grid.SetCurrentRow(1);
        w.parameters.onStyleRowChosen(RowForStyleCode(19));
        grid.AddCurrentEffect(w.program.Parameters);
        grid.AddOperation(kScriptInvert, EnglishTable());
        script.ShowGrid();
        QCOMPARE(script.Table()->item(1, 0)->text(), QStringLiteral("Invert colors"));

        LosslessStateCodec codec;
        Document headless(codec);
        headless.Resources = DefaultHeadlessResources();
        headless.TextureSheet = headless.Resources.TextureSheet;
        headless.Images.StartWith(Picture(3), Picture(3));
        QCOMPARE(static_cast<int>(RunScriptHeadless(grid, headless).Outcome),
                 static_cast<int>(ScriptOutcome::Finished));

        // The veil over the result panel is up while the steps run, and only then.
        bool veiled = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            veiled = veiled || (script.Running() && w.main.WorkingIndicatorShown());
        });
        watch.start(10);
        const int runs = w.main.RunsStarted();
        script.onRunScript();
        QVERIFY(
            RunLoopUntil([&] { return w.main.RunsStarted() > runs && !script.Running(); }, 20000));
        QCOMPARE(static_cast<int>(script.LastRun().Outcome),
                 static_cast<int>(ScriptOutcome::Finished));
        QVERIFY(w.program.Images.Result == headless.Images.Result);
        QVERIFY(w.program.Images.Source == Picture(3));  // the start source again
        QVERIFY(w.parameters.isVisible());
        QVERIFY(veiled);
        QVERIFY(!w.main.WorkingIndicatorShown());
    }

    // A rotate step gives way to the add-text window, as the R and L keys do.
    void RotateStepsWaitForTheTextWindow() {
        Windows w;
        w.main.show();
        QVERIFY(RunLoopUntil([&] { return w.main.FirstIdleDone(); }));
        w.program.Images.TakeNewPicture(Picture(3));
        ScriptWindow& script = w.main.Scripts();
        script.RunDelayMs = 20;
        script.Grid().SetCurrentRow(1);
        script.Grid().AddOperation(kScriptRotateRight, EnglishTable());
        for (const bool textShown : {true, false}) {
            w.program.Images.Result = Picture(4);
            if (textShown)
                w.main.Text().show();
            else
                w.main.Text().hide();
            script.onRunScript();
            QVERIFY(RunLoopUntil([&] { return !script.Running() && !script.RunPending(); }));
            QCOMPARE(static_cast<int>(script.LastRun().Outcome),
                     static_cast<int>(ScriptOutcome::Finished));
            QCOMPARE(w.program.Images.Result.Width(), textShown ? 36 : 28);
        }
    }

    // A number typed into a style step's cell sets the cell and shows the step in the
    // parameters window; in an operation's row only the cell changes.
    void EditingANumberShowsTheStep() {
        Windows w;
        w.main.show();
        w.main.Trigger(ActionId::Script);
        ScriptWindow& script = w.main.Scripts();
        RunLoop(1100);  // the guard after opening
        ScriptGrid& grid = script.Grid();
        grid.SetCell(0, 1, "Painting");
        grid.SetCell(kScriptCodeColumn, 1, "4");
        grid.SetCell(kScriptCodeColumn, 2, "110");
        script.ShowGrid();
        const int slot = 1;
        const int32_t value = StyleFactsFor(4).Slots[slot].Minimum + 1;
        script.InputOverride = [&](const QString& prompt, QString& text) {
            if (prompt != QStringLiteral("# = ")) return false;
            text = QString::number(value);
            return true;
        };
        w.parameters.onStyleRowChosen(1);
        script.onCellClicked(1, slot + 1, Qt::LeftButton);
        QCOMPARE(QString::fromStdString(grid.Cell(slot + 1, 1)), QString::number(value));
        QCOMPARE(w.program.Parameters.StyleCode(), 4);
        QCOMPARE(w.program.Parameters.Slot(slot), value);

        w.parameters.onStyleRowChosen(1);
        script.onCellClicked(2, 2, Qt::LeftButton);
        QCOMPARE(QString::fromStdString(grid.Cell(2, 2)), QString::number(value));
        QCOMPARE(w.program.Parameters.StyleCode(), 0);  // untouched
        // Text that is no integer leaves the cell as it was.
        script.InputOverride = [](const QString&, QString& text) {
            text = QStringLiteral("ten");
            return true;
        };
        script.onCellClicked(2, 2, Qt::LeftButton);
        QCOMPARE(QString::fromStdString(grid.Cell(2, 2)), QString::number(value));
    }
};

QTEST_MAIN(ScriptBatchWindowTest)
#include "ScriptBatchWindowTest.moc"
