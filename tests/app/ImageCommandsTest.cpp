// The image commands of the main window and the source-image tools: keys and menus,
// history entries walked by undo and redo, refusal while busy, the clipboard, the
// wallpaper chain with a fake runner, the help and donation addresses, the resize and
// modify-source windows and the manual brush.
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "AppTestSupport.h"
#include "app/ImageConvert.h"
#include "app/ImageTools.h"
#include "app/ManualBrushWindow.h"
#include "app/ModifySourceWindow.h"
#include "app/PicturePanel.h"
#include "app/ResizeWindow.h"
#include "app/TextWindow.h"
#include "app/ToolBar.h"
#include "app/Wallpaper.h"
#include "core/ColourTone.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/StyleCatalogue.h"

using namespace vm;
using namespace vm::test;

namespace {

// Smooth gradients (which the JPEG history states keep closely), every corner distinct.
Bitmap24 Pattern(int w, int h, int seed) {
    // Each channel is a ramp over the picture plus a seed offset, and the cast to uint8_t wraps
    // sums above 255. For seed 1 at (0, 0) the pixel is (20, 20, 30). For seed 2 it is (40, 20,
    // 60). At x = 59 of a 60-wide picture, red is 59 * 200 / 60 + 40 = 236. Red follows x and
    // green follows y, so no two corners are alike and any turn is visible.
    Bitmap24 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(x * 200 / w + seed * 20),
                               static_cast<uint8_t>(y * 200 / h + 20),
                               static_cast<uint8_t>((x + y) * 150 / (w + h) + seed * 30)});
    return image;
}

// The windows with a small picture loaded, the program's waits skipped and its
// messages and browser calls recorded.
struct Commands : Windows {
    // Inform texts pile up in messages, so a check can count them. Each address given to
    // OpenAddress goes to opened.
    QStringList messages, opened;
    // The source (seed 1) and result (seed 2) differ, so a command that touches only one side can
    // be told apart. One result-side state is saved here, so each check reads HistoryCount first
    // and counts pushes from there.
    Commands(int w = 60, int h = 40) {
        program.Images.TakeNewPicture(Pattern(w, h, 1));
        program.Images.Result = Pattern(w, h, 2);
        program.Images.ResultIsCopy = false;
        program.Images.ResultStyleName = "Cartoon 1";
        program.Images.SaveToHistory(kResultSide, "Cartoon 1");
        main.RefreshPictures();
        ImageTools& tools = main.Tools();
        tools.Pause = [](int) {};
        tools.Inform = [this](const QString& text) { messages << text; };
        // Returning true reports the address as opened, without any browser being started.
        tools.OpenAddress = [this](const QString& address) {
            opened << address;
            return true;
        };
        // The window is shown and activated so QTest key clicks reach its shortcuts. A timeout
        // from the wait is discarded and the checks go on anyway.
        main.show();
        main.activateWindow();
        (void)QTest::qWaitForWindowActive(&main);
    }
    // Shorthand for the program's working pictures, their history and their sizes.
    WorkingImages& images() { return program.Images; }
};

// A runner that answers from a table of programs and records every call.
struct FakeDesktop {
    // Programs missing from this table get a default-constructed CommandOutcome.
    QMap<QString, CommandOutcome> answers;
    // Each call is stored as the program and its arguments joined by single spaces. An argument
    // that holds a space is not quoted, so checks take the program as the text before the first
    // space.
    QStringList calls;
    // Values written by "gsettings set", keyed by the key name, which is the third argument.
    QMap<QString, QString> stored;
    bool forgetful = false;
    // The lambda captures this, so the FakeDesktop must outlive every use of the runner it hands
    // out.
    CommandRunner Runner() {
        return [this](const QString& program, const QStringList& arguments) {
            calls << (QStringList{program} + arguments).join(QLatin1Char(' '));
            CommandOutcome outcome = answers.value(program, CommandOutcome{});
            // A settings store that keeps what is set reads it back; a forgetful one does not.
            const bool gsettings = program == QLatin1String("gsettings");
            // Only a successful set on a keeping store is stored. The arguments are set, schema,
            // key, value, so indexes 2 and 3 are the key and the value.
            if (gsettings && arguments.value(0) == QLatin1String("set") && outcome.Succeeded() &&
                !forgetful)
                stored[arguments.value(2)] = arguments.value(3);
            // A get answers with the stored value in single quotes and a newline, the way
            // gsettings prints a string. A key never stored reads back as "''\n", so a read-back
            // after a set can fail.
            if (gsettings && arguments.value(0) == QLatin1String("get"))
                outcome.Output = "'" + stored.value(arguments.value(2)).toUtf8() + "'\n";
            return outcome;
        };
    }
};

// The largest difference of any byte of two pictures of one size (the history keeps
// JPEG states, so a restored picture is close to the pushed one, not equal).
int MaxDifference(const Bitmap24& a, const Bitmap24& b) {
    // 256 is above any possible byte difference (at most 255), so pictures of different sizes
    // never count as Restored.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return 256;
    int most = 0;
    // Row(y) is read as 3 * Width() bytes, three per pixel.
    for (int y = 0; y < a.Height(); ++y)
        for (int i = 0; i < 3 * a.Width(); ++i)
            most = std::max(most, std::abs(a.Row(y)[i] - b.Row(y)[i]));
    return most;
}
// A restored picture may be off by up to 24 in any byte, to allow for the JPEG states in the
// history.
bool Restored(const Bitmap24& a, const Bitmap24& b) {
    return MaxDifference(a, b) <= 24;
}
// The mean difference of all bytes, for drawings whose fine lines the JPEG states blur.
double MeanDifference(const Bitmap24& a, const Bitmap24& b) {
    // The same sentinel as above, so size mismatches fail the "< 4" checks.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return 256;
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int i = 0; i < 3 * a.Width(); ++i) sum += std::abs(a.Row(y)[i] - b.Row(y)[i]);
    // For 60 x 40 the sum is divided by 7200 bytes.
    return sum / (3.0 * a.Width() * a.Height());
}

// The case table uses this where a program should succeed.
const CommandOutcome kOk{true, 0, {}};
// Differs from kOk only in its second field, 1 instead of 0, and the case table uses it where a
// program should fail.
const CommandOutcome kFails{true, 1, {}};

}  // namespace

// QtTest runs each private slot below as its own test case, in order.
class ImageCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    // A clockwise turn of the 60 x 40 picture maps (x, y) to (39 - y, x), so (0, 0) lands at (39,
    // 0). After R then L the picture is back as it was. One more L gives the counter-clockwise
    // turn, which maps (0, 0) to (0, 59), and a final R undoes it.
    void KeysTurnBothPicturesButNotWhileTheTextWindowIsOpen() {
        Commands w;
        const Bitmap24 source = w.images().Source, result = w.images().Result;
        const int count = w.images().HistoryCount();
        QTest::keyClick(&w.main, Qt::Key_R);
        QCOMPARE(w.images().Source.Width(), 40);
        QCOMPARE(w.images().Source.Pixel(39, 0), source.Pixel(0, 0));  // clockwise
        QCOMPARE(w.images().Result.Pixel(39, 0), result.Pixel(0, 0));
        // The panel scales the turned 40-pixel width by the zoom percent, so at zoom 100 it is 40
        // pixels wide.
        QCOMPARE(w.main.SourcePanel()->Picture()->width(), 40 * w.main.Zoom() / 100);
        QTest::keyClick(&w.main, Qt::Key_L);
        QTest::keyClick(&w.main, Qt::Key_L);
        QCOMPARE(w.images().Source.Pixel(0, 59), source.Pixel(0, 0));  // counter-clockwise
        QTest::keyClick(&w.main, Qt::Key_R);
        QCOMPARE(w.images().Source, source);
        QCOMPARE(w.images().HistoryCount(), count);  // turns push nothing
        // While the text window is open, even a direct call of the slot leaves the pictures alone.
        w.main.Text().show();
        w.main.onRotateRight();
        QCOMPARE(w.images().Source, source);
        w.main.Text().hide();
    }

    void InvertAndAutomaticContrastPushTheirStatesAndUndoWalksThem() {
        Commands w;
        const Bitmap24 source = w.images().Source, result = w.images().Result;
        const int count = w.images().HistoryCount();
        QTest::keyClick(&w.main, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(w.images().HistoryCount(), count + 2);
        Bitmap24 inverted = source;
        InvertImage(inverted);
        QCOMPARE(w.images().Source, inverted);
        QTest::keyClick(&w.main, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w.images().HistoryCount(), count + 3);
        QCOMPARE(w.images().HistorySide(count + 3), kSourceSide);
        QVERIFY(w.images().Source != inverted);
        QVERIFY(!w.program.State.Busy);
        QVERIFY(w.main.UndoAction()->isEnabled());
        // Three undos walk back through the contrast state and both inversion states, in the
        // reverse of the push order.
        w.main.onUndo();  // the source before the contrast
        QVERIFY(Restored(w.images().Source, inverted));
        w.main.onUndo();  // the result before the inversion
        QVERIFY(Restored(w.images().Result, result));
        w.main.onUndo();
        QVERIFY(Restored(w.images().Source, source));
        // Two redos bring back the inversion. The result then differs from the one saved at the
        // start, which shows that the inversion changed the result too.
        w.main.onRedo();
        w.main.onRedo();
        QVERIFY(Restored(w.images().Source, inverted));
        QVERIFY(!Restored(w.images().Result, result));
    }

    // Every action id is triggered, and several slots are called directly, while Busy is set. None
    // of this may change a picture, push a state, write the wallpaper file, show the modify window
    // or clear the Busy flag.
    void EveryCommandIsRefusedWhileBusy() {
        Commands w;
        FakeDesktop desktop;
        // The portal and runner would succeed, so a refused wallpaper command is the only reason
        // the file can be missing afterwards.
        w.main.Tools().Wallpaper.Portal = [](const QString&) { return PortalAnswer::Done; };
        w.main.Tools().Wallpaper.Run = desktop.Runner();
        QTemporaryDir folder;
        w.main.Tools().Wallpaper.Folder = folder.path();
        w.program.Links.DonationAddress = "https://example.org/donate";
        const Bitmap24 source = w.images().Source, result = w.images().Result;
        const int count = w.images().HistoryCount();
        w.program.State.Busy = true;
        // Trigger goes through the action table, and the direct slot calls below bypass it, so
        // both ways in are covered.
        for (const ActionId id : {ActionId::RotateRight, ActionId::RotateLeft, ActionId::Invert,
                                  ActionId::Autocontrast, ActionId::Copy, ActionId::Wallpaper,
                                  ActionId::Resize, ActionId::ModifySource, ActionId::Credits})
            w.main.Trigger(id);
        w.main.onRotateRight();
        w.main.onInvert();
        w.main.onAutocontrast();
        w.main.onWallpaper();
        w.main.onModifySource();
        QCOMPARE(w.images().Source, source);
        QCOMPARE(w.images().Result, result);
        QCOMPARE(w.images().HistoryCount(), count);
        QVERIFY(!QFile::exists(folder.path() + QStringLiteral("/Vellumaire.bmp")));
        QVERIFY(!w.main.Tools().Modify || !w.main.Tools().Modify->isVisible());
        QVERIFY(w.program.State.Busy);
        w.program.State.Busy = false;
    }

    void CopyPutsTheDrawingOnTheClipboard() {
        Commands w;
        // The clipboard is cleared first, so a picture left there by another case cannot make the
        // check pass.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&w.main, Qt::Key_C, Qt::ControlModifier);
        const QImage copied = QGuiApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        // The clipboard holds the result exactly, and copying leaves the zoom at 100.
        QCOMPARE(FromQImage(copied), w.images().Result);
        QCOMPARE(w.main.Zoom(), 100);
        // And back: pasting it makes it the source.
        w.main.onPasteFromClipboard();
        QCOMPARE(w.images().Source, w.images().Result);
        // A clipboard without a picture (empty, or text): the pictures stay, the steps
        // still push their two states, and the status line says why nothing changed.
        const Bitmap24 source = w.images().Source;
        // The count is taken afresh each round, so the second round measures only its own pushes.
        for (const bool text : {false, true}) {
            const int count = w.images().HistoryCount();
            if (text)
                QGuiApplication::clipboard()->setText(QStringLiteral("not a picture"));
            else
                QGuiApplication::clipboard()->clear();
            // The paste shows the drawing-parameters window; the key goes to the main window.
            w.main.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w.main));
            QTest::keyClick(&w.main, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(w.images().Source, source);
            // Two states are pushed even though the source is unchanged.
            QCOMPARE(w.images().HistoryCount(), count + 2);
            QVERIFY(w.main.SourceLabel()->text().startsWith(
                QStringLiteral("The clipboard holds no picture")));
        }
    }

    // Each case gives the portal's answer, the desktop name and the program answers. It then
    // states whether the wallpaper was set, by which method, and which programs ran, in order.
    void WallpaperTriesThePortalThenTheDesktopsCommands() {
        struct Case {
            const char* what;
            PortalAnswer portal;
            QString desktop;
            QMap<QString, CommandOutcome> answers;
            bool set;
            QString method;
            QStringList firstPrograms;  // the programs run, in order
            bool forgetful = false;     // gsettings without a service that keeps the value
        };
        // A listing of two property paths. In the case that reaches xfce, this answer is followed
        // by a second xfconf-query call.
        const CommandOutcome xfceList{true, 0,
                                      "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n/"
                                      "backdrop/single-workspace-mode\n"};
        // Portal Done runs no program. Cancelled runs none and is not set. With the portal
        // unavailable and no desktop name, a keeping gsettings store takes four gsettings calls. A
        // forgetful one makes two and then falls through to plasma and xfconf-query. "KDE" runs
        // only plasma. An unknown desktop name runs nothing. "ubuntu:GNOME" stops after one
        // failing gsettings call, even though xfconf-query would answer.
        const Case cases[] = {
            {"portal", PortalAnswer::Done, "GNOME", {}, true, "portal", {}},
            {"declined in the portal", PortalAnswer::Cancelled, "GNOME", {}, false, "", {}},
            {"gnome",
             PortalAnswer::Unavailable,
             "",
             {{"gsettings", kOk}},
             true,
             "gnome",
             {"gsettings", "gsettings", "gsettings", "gsettings"}},
            {"gnome's settings kept nowhere",
             PortalAnswer::Unavailable,
             "",
             {{"gsettings", kOk}},
             false,
             "",
             {"gsettings", "gsettings", "plasma-apply-wallpaperimage", "xfconf-query"},
             true},
            {"plasma only on plasma",
             PortalAnswer::Unavailable,
             "KDE",
             {{"gsettings", kOk}, {"plasma-apply-wallpaperimage", kOk}},
             true,
             "kde",
             {"plasma-apply-wallpaperimage"}},
            {"xfce after the others fail",
             PortalAnswer::Unavailable,
             "",
             {{"gsettings", kFails},
              {"plasma-apply-wallpaperimage", kFails},
              {"xfconf-query", xfceList}},
             true,
             "xfce",
             {"gsettings", "plasma-apply-wallpaperimage", "xfconf-query", "xfconf-query"}},
            {"nothing answers",
             PortalAnswer::Unavailable,
             "",
             {},
             false,
             "",
             {"gsettings", "plasma-apply-wallpaperimage", "xfconf-query"}},
            {"a desktop of none of them",
             PortalAnswer::Unavailable,
             "X-Cinnamon",
             {{"gsettings", kOk}},
             false,
             "",
             {}},
            {"ubuntu's gnome",
             PortalAnswer::Unavailable,
             "ubuntu:GNOME",
             {{"gsettings", kFails}, {"xfconf-query", xfceList}},
             false,
             "",
             {"gsettings"}},
        };
        for (const Case& c : cases) {
            QTemporaryDir folder;
            FakeDesktop desktop;
            desktop.answers = c.answers;
            desktop.forgetful = c.forgetful;
            WallpaperSetter setter;
            // The subfolder does not exist yet, so the setter has to make it before the picture is
            // written there.
            setter.Folder = folder.path() + QStringLiteral("/vellumaire");
            setter.CurrentDesktop = c.desktop;
            setter.Run = desktop.Runner();
            QString asked;
            // The portal is asked in every case, and what it is given is checked below to be the
            // file URI of the saved picture.
            setter.Portal = [&](const QString& uri) {
                asked = uri;
                return c.portal;
            };
            // Odd sizes, 7 x 5, to catch row padding in the saved file.
            const Bitmap24 picture = Pattern(7, 5, 3);
            const WallpaperResult result = setter.Set(picture);
            QVERIFY2(result.Set == c.set, c.what);
            QCOMPARE(result.Method, c.method);
            const QString path = folder.path() + QStringLiteral("/vellumaire/Vellumaire.bmp");
            QCOMPARE(result.Path, path);
            QCOMPARE(asked, QUrl::fromLocalFile(path).toString());
            // The file reads back exactly equal, since it is a BMP.
            QCOMPARE(LoadImageFile(path.toStdString()).Image, picture);
            QStringList programs;
            for (const QString& call : desktop.calls)
                programs << call.section(QLatin1Char(' '), 0, 0);
            QVERIFY2(programs == c.firstPrograms,
                     qPrintable(desktop.calls.join(QLatin1String(" | "))));
            // A message is expected exactly when the wallpaper was neither set nor cancelled in
            // the portal.
            QCOMPARE(result.Message.isEmpty(), c.set || result.Cancelled);
            // Arguments go as a list: the path is one argument, never a shell string.
            for (const QString& call : desktop.calls)
                if (call.startsWith(QLatin1String("plasma"))) QCOMPARE(call.section(' ', 1), path);
        }
    }

    // Apply is called directly with a path that holds a space. The first gsettings call must carry
    // it as a file URI with the space left as it is.
    void WallpaperArgumentsAndTheDataFolder() {
        FakeDesktop desktop;
        desktop.answers = {{"gsettings", kOk}};
        WallpaperSetter setter;
        setter.Run = desktop.Runner();
        setter.Portal = [](const QString&) { return PortalAnswer::Unavailable; };
        setter.CurrentDesktop = QStringLiteral("ubuntu:GNOME");
        QVERIFY(setter.Apply(QStringLiteral("/tmp/with space/Vellumaire.bmp")).Set);
        QCOMPARE(desktop.calls.value(0),
                 QStringLiteral("gsettings set org.gnome.desktop.background picture-uri "
                                "file:///tmp/with space/Vellumaire.bmp"));
        // The caller's XDG_DATA_HOME is kept, so it can be restored after the checks below change
        // it.
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", "/somewhere/data");
        // An absolute XDG_DATA_HOME gets the program's folder name appended.
        QCOMPARE(WallpaperSetter::DataFolder(), QStringLiteral("/somewhere/data/vellumaire"));
        qputenv("XDG_DATA_HOME", "relative/data");  // ignored, as the XDG rules say
        QCOMPARE(WallpaperSetter::DataFolder(),
                 QDir::homePath() + QStringLiteral("/.local/share/vellumaire"));
        // With the variable unset, the same fallback under the home folder is used as for a
        // relative value.
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(WallpaperSetter::DataFolder(),
                 QDir::homePath() + QStringLiteral("/.local/share/vellumaire"));
        // If the variable was unset at the start, the qunsetenv above has already left it that
        // way.
        if (!saved.isNull()) qputenv("XDG_DATA_HOME", saved);
    }

    // No answers are set, so every program gets the default outcome and the command must end in a
    // single message. That message names the folder, and the pictures and history stay as they
    // were.
    void WallpaperCommandSaysSoWhenNothingWorks() {
        Commands w;
        QTemporaryDir folder;
        FakeDesktop desktop;
        ImageTools& tools = w.main.Tools();
        tools.Wallpaper.Folder = folder.path();
        tools.Wallpaper.Run = desktop.Runner();
        tools.Wallpaper.Portal = [](const QString&) { return PortalAnswer::Unavailable; };
        const int count = w.images().HistoryCount();
        const Bitmap24 result = w.images().Result;
        QTest::keyClick(&w.main, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(w.messages.size(), 1);
        QVERIFY(w.messages[0].contains(QStringLiteral("could not be set")));
        QVERIFY(w.messages[0].contains(folder.path()));
        QCOMPARE(w.images().HistoryCount(), count);
        QCOMPARE(w.images().Result, result);
        // A folder that cannot be made: the error, and no desktop is asked.
        tools.Wallpaper.Folder = QStringLiteral("/proc/vellumaire-cannot-be-here");
        desktop.calls.clear();
        auto box = AnswerNextBox(QMessageBox::Ok);
        w.main.onWallpaper();
        QVERIFY(box->seen);
        QVERIFY(desktop.calls.isEmpty());
    }

    void EmptyAddressesDisableHelpAndDonation() {
        Commands w;
        // Tool buttons are found by the object name "icon" followed by their id.
        auto button = [&w](int id) {
            return w.main.findChild<QToolButton*>(QStringLiteral("icon%1").arg(id));
        };
        QVERIFY(button(kToolCoffee) && button(kToolOnlineHelp));
        // Clearing Links empties both addresses at once, and UpdateLinkCommands must be called for
        // the actions to notice.
        w.program.Links = {};
        w.main.UpdateLinkCommands();
        // No donation address: disabled; no help address and no page beside the tests.
        QVERIFY(!w.main.Action(ActionId::Coffee)->isEnabled());
        QVERIFY(!button(kToolCoffee)->isEnabled());
        QVERIFY(!w.main.Action(ActionId::OnlineHelp)->isEnabled());
        // F2, and both slots called directly, must open nothing while the addresses are empty.
        QTest::keyClick(&w.main, Qt::Key_F2);
        w.main.onDonation();
        w.main.onOnlineHelp();
        QVERIFY(w.opened.isEmpty());

        w.program.Links.DonationAddress = "https://example.org/donate";
        w.program.Links.HelpAddress = "https://example.org/help";
        w.main.UpdateLinkCommands();
        QVERIFY(w.main.Action(ActionId::Coffee)->isEnabled());
        QVERIFY(button(kToolOnlineHelp)->isEnabled());
        // F2 opens the donation address at once, without a box.
        QTest::keyClick(&w.main, Qt::Key_F2);
        QCOMPARE(w.opened, QStringList{QStringLiteral("https://example.org/donate")});
        // F1 first shows a box mentioning the online help. Once it is answered with Ok, the help
        // address becomes the second one opened.
        auto box = AnswerNextBox(QMessageBox::Ok);
        QTest::keyClick(&w.main, Qt::Key_F1);
        QVERIFY(box->seen);
        QVERIFY(box->text.contains(QStringLiteral("online help")));
        QCOMPARE(w.opened.value(1), QStringLiteral("https://example.org/help"));
    }

    // Prepare(400, 300) sets each scroll bar from 1 to three times the side, 1200 and 900. The
    // percent boxes start at 100, and keeping the ratio is on.
    void ResizeWindowRangesAspectAndRefusals() {
        Commands w(400, 300);
        ResizeWindow& window = w.main.Resizer();
        window.Prepare(400, 300);
        QCOMPARE(window.objectName(), QStringLiteral("TForm10"));
        QCOMPARE(window.WidthBar()->minimum(), 1);
        QCOMPARE(window.WidthBar()->maximum(), 1200);
        QCOMPARE(window.HeightBar()->maximum(), 900);
        QVERIFY(window.KeepRatioBox()->isChecked());
        QCOMPARE(window.WidthPercentBox()->text(), QStringLiteral("100"));
        // Typing a width: the height follows, the percents too.
        window.WidthBox()->clear();
        // A width of 200 keeps 400:300, giving a height of 200 * 300 / 400 = 150, which is 50%.
        QTest::keyClicks(window.WidthBox(), QStringLiteral("200"));
        QCOMPARE(window.HeightBox()->text(), QStringLiteral("150"));
        QCOMPARE(window.HeightPercentBox()->text(), QStringLiteral("50"));
        QCOMPARE(window.HeightBar()->value(), 150);
        // The height's scroll bar moved by the user: the width follows.
        window.HeightBar()->setFocus();
        QTest::mouseClick(
            window.HeightBar(), Qt::LeftButton, {},
            QPoint(window.HeightBar()->width() - 30, window.HeightBar()->height() / 2));
        // A click near the right end of the horizontal bar pages the value up.
        QVERIFY(window.HeightBar()->value() > 150);  // a page up
        QCOMPARE(window.HeightBox()->text(), QString::number(window.HeightBar()->value()));
        // The width is derived in integer steps. For a height of 160 this is 160 * 1000 / 300 =
        // 533, then 533 * 400 / 1000 = 213.
        QCOMPARE(window.WidthBox()->text(),
                 QString::number(window.HeightBar()->value() * 1000 / 300 * 400 / 1000));

        window.WidthPercentBox()->clear();
        // 500% is above the bar's range. The box is held at 300, and the width follows at 3 * 400
        // = 1200.
        QTest::keyClicks(window.WidthPercentBox(), QStringLiteral("500"));
        QCOMPARE(window.WidthPercentBox()->text(), QStringLiteral("300"));
        QCOMPARE(window.WidthBox()->text(), QStringLiteral("1200"));

        // OK with a width of 0: the message, and nothing changes.
        const int count = w.images().HistoryCount();
        const Bitmap24 source = w.images().Source;
        // A zero width is refused with one message, and nothing is pushed.
        window.WidthBox()->setText(QStringLiteral("0"));
        window.onOk();
        QCOMPARE(w.messages.size(), 1);
        QCOMPARE(w.images().Source, source);
        QCOMPARE(w.images().HistoryCount(), count);

        // A good size: both pictures, two states, the status line without the density.
        window.WidthBox()->setText(QStringLiteral("120"));
        window.HeightBox()->setText(QStringLiteral("90"));
        window.onOk();
        QCOMPARE(w.images().Source.Width(), 120);
        QCOMPARE(w.images().Result.Height(), 90);
        QCOMPARE(w.images().HistoryCount(), count + 2);
        QVERIFY(w.main.SourceLabel()->text().endsWith(QStringLiteral(" - 120x90")));
        // Two undos restore the source and give the result back its width of 400.
        w.main.onUndo();
        w.main.onUndo();
        QVERIFY(Restored(w.images().Source, source));
        QCOMPARE(w.images().Result.Width(), 400);
    }

    void ResizeBeyondTheWidthLimitIsRefused() {
        // At 11000 pixels wide, 300% stays inside the window's percent range, yet OK must refuse
        // it as too wide. That refusal gives one message, no resize and no push.
        Commands w(11000, 2);
        ResizeWindow& window = w.main.Resizer();
        window.Prepare(11000, 2);
        window.WidthPercentBox()->clear();
        QTest::keyClicks(window.WidthPercentBox(), QStringLiteral("300"));  // 33,000 pixels
        const int count = w.images().HistoryCount();
        window.onOk();
        QCOMPARE(w.messages.size(), 1);
        QVERIFY(w.messages[0].contains(QStringLiteral("too wide")));
        QCOMPARE(w.images().Source.Width(), 11000);
        QCOMPARE(w.images().HistoryCount(), count);
    }

    // F9 opens the window on a 300 x 200 source with the sample origin at (110, 0). The changes
    // counter starts at -1.
    void ModifySourceSampleApplyAndCancel() {
        Commands w(300, 200);
        const Bitmap24 source = w.images().Source;
        const int count = w.images().HistoryCount();
        QTest::keyClick(&w.main, Qt::Key_F9);
        ModifySourceWindow& window = w.main.Modifier();
        QVERIFY(window.isVisible());
        QCOMPARE(window.Origin(), (SampleOrigin{110, 0}));
        QCOMPARE(window.Slider(1)->minimum(), -100);
        QCOMPARE(window.Slider(4)->maximum(), 5);
        QCOMPARE(window.Slider(5)->maximum(), 9);
        QCOMPARE(window.ChangesPending(), -1);
        // A move while the button is held waits for the release.
        window.LeftButtonHeld = [] { return true; };
        window.Slider(1)->setValue(40);
        QVERIFY(!window.Timer().isActive());
        window.LeftButtonHeld = [] { return false; };
        window.Slider(1)->setValue(50);
        QVERIFY(window.Timer().isActive());
        // Once the timer stops, the sample has been redrawn. The extra 50 ms lets the pending
        // events run.
        QVERIFY(RunLoopUntil([&] { return !window.Timer().isActive(); }));
        RunLoop(50);
        // The expected sample is cut at the origin, brightened by 50 and outlined, and must match
        // exactly.
        Bitmap24 expected = CutSample(source, {110, 0});
        ChangeBrightness(expected, 50);
        OutlineSample(expected);
        QCOMPARE(window.Sample(), expected);
        QCOMPARE(w.images().Source, source);  // only the sample so far
        // Cancel leaves the source.
        window.close();
        QCOMPARE(w.images().Source, source);
        QCOMPARE(w.images().HistoryCount(), count);
        // Again, dragged, applied: the source brightened and pushed once.
        w.main.onModifySource();
        // Reopening resets the slider to 0.
        QCOMPARE(window.Slider(1)->value(), 0);
        window.DragSample(30, -10);
        // The origin moves opposite to the drag: (110 - 30, 0 + 10) = (80, 10).
        QCOMPARE(window.Origin(), (SampleOrigin{80, 10}));  // against the pointer
        window.Slider(1)->setValue(50);
        // Apply brightens the whole source exactly as ChangeBrightness would, pushes one state and
        // hides the window.
        window.onApply();
        Bitmap24 brighter = source;
        ChangeBrightness(brighter, 50);
        QCOMPARE(w.images().Source, brighter);
        QCOMPARE(w.images().HistoryCount(), count + 1);
        QVERIFY(!window.isVisible());
    }

    // By the opposite-direction rule, a drag of (-40, -40) would ask for (40, 40) on this 100 x 60
    // source. The origin must stay at (0, 0).
    void ModifySourceSampleOfANarrowSourceStaysAtZero() {
        Commands w(100, 60);
        w.main.onModifySource();
        ModifySourceWindow& window = w.main.Modifier();
        QCOMPARE(window.Origin(), (SampleOrigin{0, 0}));
        window.DragSample(-40, -40);
        QCOMPARE(window.Origin(), (SampleOrigin{0, 0}));
        window.close();
    }

    void UndoAndRedoWalkAMixedSequence() {
        Commands w(60, 40);
        w.parameters.onStyleRowChosen(1);  // Pencil sketch 1
        w.parameters.ShowWindow();
        const int runs = w.main.RunsStarted();
        w.parameters.onDraw();
        // The run is started and then waited for, until a new run has begun and Busy has cleared
        // again.
        QVERIFY(RunLoopUntil([&] { return w.main.RunsStarted() > runs && !w.program.State.Busy; }));
        const Bitmap24 source = w.images().Source, drawing = w.images().Result;
        const int start = w.images().HistoryCount();
        // From here on, six states are pushed: two by the resize, one by the brush, one by the
        // stroke and two by the invert. The turn adds nothing.
        w.main.onRotateRight();  // 40 x 60, nothing pushed
        w.main.Resizer().Prepare(40, 60);
        w.main.Resizer().WidthBox()->setText(QStringLiteral("20"));
        w.main.Resizer().HeightBox()->setText(QStringLiteral("30"));
        w.main.Resizer().onOk();  // source and result pushed
        const Bitmap24 resized = w.images().Result;
        w.parameters.hide();
        w.main.SetZoom(100);
        // The chosen style is changed, so the result cannot simply be redrawn to match the sketch.
        w.parameters.onStyleRowChosen(RowForStyleCode(19));  // the vintage photo, unlike the sketch
        w.parameters.hide();
        w.main.ToggleManualBrush();  // the result pushed
        w.main.BrushWindow().SizeSlider()->setValue(30);
        QWidget* picture = w.main.ResultPanel()->Picture();
        QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(8, 10));
        QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(8, 10));  // the stroke pushed
        const Bitmap24 brushed = w.images().Result;
        // The stroke must change the result by a mean of at least 4, so the "< 4" checks below can
        // tell stroked from unstroked.
        QVERIFY(MeanDifference(brushed, resized) >= 4);  // so the checks below can tell
        w.main.ToggleManualBrush();
        w.main.onInvert();  // source and result pushed
        QCOMPARE(w.images().HistoryCount(), start + 6);

        struct Step {
            const char* what;
            PictureSize source, result;
        };
        // After each undo, both sides' sizes must match. The first four undos stay at 20 x 30,
        // then the result and then the source return to 60 x 40.
        const Step undos[] = {
            {"invert, result", {20, 30}, {20, 30}}, {"invert, source", {20, 30}, {20, 30}},
            {"stroke", {20, 30}, {20, 30}},         {"brush on", {20, 30}, {20, 30}},
            {"resize, result", {20, 30}, {60, 40}}, {"resize, source", {60, 40}, {60, 40}},
        };
        for (const Step& step : undos) {
            w.main.onUndo();
            QVERIFY2(w.images().SourceSize == step.source, step.what);
            QVERIFY2(w.images().ResultSize == step.result, step.what);
        }
        // Back before the turn: the turn pushed nothing, so the states are unturned.
        QVERIFY(Restored(w.images().Source, source));
        // The drawing's fine lines blur in the JPEG states, so it is compared by the mean, not by
        // Restored.
        QVERIFY(MeanDifference(w.images().Result, drawing) < 4);
        // Six redos reach the newest state, after which redo is disabled.
        for (int i = 0; i < 6; ++i) w.main.onRedo();
        QVERIFY(!w.main.RedoAction()->isEnabled());
        Bitmap24 inverted = brushed;
        InvertImage(inverted);
        QVERIFY(MeanDifference(w.images().Result, inverted) < 4);
        // Three undos take back both inversion states and the stroke, leaving the result as the
        // brush-on state, which is the resized drawing.
        w.main.onUndo();
        w.main.onUndo();
        w.main.onUndo();
        QVERIFY(MeanDifference(w.images().Result, resized) < 4);  // the stroke undone
    }

    // Turning the brush on pushes the result first. A whole press, move and release stroke then
    // adds exactly one more state.
    void ManualBrushStrokeIsOneUndoStep() {
        Commands w(120, 90);
        w.parameters.onStyleRowChosen(1);  // Pencil sketch 1
        w.parameters.hide();
        w.main.SetZoom(100);
        w.main.CenterImages();
        const int count = w.images().HistoryCount();
        w.main.ToggleManualBrush();
        QVERIFY(w.main.ManualBrushMode());
        ManualBrushWindow& brush = w.main.BrushWindow();
        QVERIFY(brush.isVisible());
        // The brush size starts at 99, and opacity goes up to 100.
        QCOMPARE(brush.SizeSlider()->value(), 99);
        QCOMPARE(brush.OpacitySlider()->maximum(), 100);
        QCOMPARE(w.images().HistoryCount(), count + 1);  // the picture before painting
        brush.SizeSlider()->setValue(20);
        const Bitmap24 before = w.images().Result;
        QWidget* picture = w.main.ResultPanel()->Picture();
        QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(30, 30));
        // The moves carry Qt::NoButton as the event's button and LeftButton as the held buttons,
        // as a drag does.
        for (int x = 32; x <= 60; x += 4) {
            QMouseEvent move(QEvent::MouseMove, QPointF(x, 30),
                             picture->mapToGlobal(QPointF(x, 30)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(picture, &move);
        }
        QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(60, 30));
        QCOMPARE(w.images().HistoryCount(), count + 2);
        const Bitmap24 after = w.images().Result;
        // A pixel in the stroke's path must change, while one far from it must stay exactly the
        // same.
        QVERIFY(after.Pixel(45, 30) != before.Pixel(45, 30));   // painted
        QCOMPARE(after.Pixel(100, 80), before.Pixel(100, 80));  // far from the stroke
        QVERIFY(!w.program.State.Busy);
        w.main.onUndo();
        // One undo brings back the picture from before the stroke. The stroke itself is larger
        // than the Restored tolerance.
        QVERIFY(Restored(w.images().Result, before));
        QVERIFY(!Restored(after, before));
        // Switching off, and closing the window, end the brush.
        w.main.ToggleManualBrush();
        QVERIFY(!w.main.ManualBrushMode());
        QVERIFY(!brush.isVisible());
    }
};

// QTEST_MAIN makes the application and runs the slots. The .moc include is needed because this
// Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(ImageCommandsTest)
#include "ImageCommandsTest.moc"
