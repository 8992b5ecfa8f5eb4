// Languages and the settings file in the windows: switching re-labels every open
// window at once, a right-to-left language turns the main window around, the
// language menu, the stored style and placement, and the file written on closing.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "AppTestSupport.h"
#include "app/FrameWindow.h"
#include "app/TextWindow.h"
#include "i18n/Languages.h"

using namespace vm;
using namespace vm::test;

namespace {

// A table whose line n reads "<tag> n", so every label shows where it comes from.
std::vector<std::string> TaggedLines(const std::string& tag) {
    std::vector<std::string> lines;
    for (int n = 0; n < kStringTableLines; ++n) lines.push_back(tag + " " + std::to_string(n));
    return lines;
}
const StringTable& ArabicLikeTable() {
    // A function-local static is built on the first call and reused after that. The LanguageInfo
    // entries hold a pointer to this getter, and every switch to the same language reads the same
    // table.
    static const StringTable table("Arab", TaggedLines("ع"));
    return table;
}
const StringTable& KoreanLikeTable() {
    static const StringTable table("Hangul", TaggedLines("한"));
    return table;
}
const StringTable& JapaneseLikeTable() {
    static const StringTable table("Japanese", TaggedLines("日"));
    return table;
}

// Only this entry sets the last flag, and it is the language after which the main window is
// expected to read right to left. The two empty fields are left at their defaults in every entry
// here.
const LanguageInfo kArabicLike{"Arab", "العربية", &ArabicLikeTable, {}, {}, true};
const LanguageInfo kKoreanLike{"Hangul", "한국어", &KoreanLikeTable, {}, {}, false};
const LanguageInfo kJapaneseLike{"Japanese", "日本語", &JapaneseLikeTable, {}, {}, false};
// A language the menu does not list.
const LanguageInfo kUnlisted{"Klingon", "tlhIngan Hol", &ArabicLikeTable, {}, {}, false};

// Builds the expected text for a line of a tagged table in the same form TaggedLines writes:
// Tagged("ع", 1) gives "ع 1".
QString Tagged(const char* tag, int line) {
    return QString::fromUtf8(tag) + QStringLiteral(" %1").arg(line);
}

// Returns an empty list when the file cannot be opened, so the line-count check fails instead of
// indexing into nothing.
QStringList FileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Lines are split on CRLF only, so a file with bare LF endings would arrive as a single line
    // and fail the count. The final terminator leaves an empty last element, which is removed
    // next.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace

// Each slot builds its own Windows object. The slot that closes the main window must stay last, as
// its comment says.
class LanguageSettingsTest : public QObject {
    Q_OBJECT
  private slots:
    void SwitchingRelabelsEveryOpenWindowAtOnce() {
        Windows w;
        w.main.show();
        w.parameters.ShowWindow();
        TextWindow& text = w.main.Text();
        text.show();
        FrameWindow& frames = w.parameters.Frames();
        // Waits until the parameters and text windows are really on screen, so the switch below
        // has to re-label windows that are already shown.
        QVERIFY(RunLoopUntil([&] { return w.parameters.isVisible() && text.isVisible(); }));

        // Applied on the main window alone. The parameters, text and frames windows are all
        // expected to follow from this one call.
        w.main.ApplyLanguage(kArabicLike);
        // No event loop ran: the labels changed during the call.
        QCOMPARE(w.program.Settings.LanguageName, std::string("Arab"));
        QCOMPARE(w.main.Action(ActionId::Open)->text(), Tagged("ع", 1));
        QCOMPARE(w.main.MainMenuBar()->actions().front()->text(), Tagged("ع", 0));
        QCOMPARE(w.parameters.windowTitle(), Tagged("ع", 42));
        // The draw button's caption carries seven leading spaces ahead of the table line.
        QCOMPARE(w.parameters.DrawButton()->text(), QStringLiteral("       ") + Tagged("ع", 80));
        // The derived captions follow: row 1 is line 82, its first slider's caption line 43.
        QCOMPARE(w.parameters.StyleBox()->text(), Tagged("ع", 82));
        // The caption label must equal the first caption of the first slider row as the program's
        // parameters compute it, and that caption now starts with the Arabic-like tag.
        QCOMPARE(w.parameters.CaptionLabel(0)->text(),
                 QString::fromStdString(w.program.Parameters.SliderCaptions()[0][0]));
        QVERIFY(w.parameters.CaptionLabel(0)->text().startsWith(QStringLiteral("ع")));
        QCOMPARE(text.windowTitle(), Tagged("ع", 138));
        QCOMPARE(text.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->text(), Tagged("ع", 152));
        QCOMPARE(frames.windowTitle(), Tagged("ع", 115));

        // Right to left: the main window and its menus only.
        QCOMPARE(w.main.layoutDirection(), Qt::RightToLeft);
        QCOMPARE(w.main.MainMenuBar()->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(w.main.LanguageMenu()->layoutDirection(), Qt::RightToLeft);
        // The parameters window keeps left to right even though the main window has turned around.
        QCOMPARE(w.parameters.layoutDirection(), Qt::LeftToRight);

        // Switching by name back to English restores the direction, the action texts and the
        // derived captions, and the stored name follows.
        w.main.ApplyLanguageNamed("English");
        QCOMPARE(w.main.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(w.main.MainMenuBar()->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(w.main.LanguageMenu()->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(w.main.Action(ActionId::Open)->text(), QStringLiteral("Open a picture"));
        QCOMPARE(w.parameters.StyleBox()->text(), QStringLiteral("Pencil sketch 1"));
        QCOMPARE(w.parameters.CaptionLabel(0)->text(), QStringLiteral("Edge threshold"));
        QCOMPARE(text.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->text(),
                 QStringLiteral("Add shadow to text"));
        QCOMPARE(w.program.Settings.LanguageName, std::string("English"));
    }

    void KoreanOkButtonsAndJapaneseStyleNames() {
        Windows w;
        // Reads the button named Button1, which both the frames window and the text window carry.
        auto okOf = [](QWidget& window) {
            return window.findChild<QPushButton*>(QStringLiteral("Button1"))->text();
        };
        auto charcoal = [&w] {
            return w.main.findChild<QAction*>(QStringLiteral("Charcoal1"))->text();
        };
        // The Korean-like table holds only tagged lines, yet the OK buttons read 확인, so that
        // caption does not come from the string table. The Charcoal theme action keeps its English
        // name under this language.
        w.main.ApplyLanguage(kKoreanLike);
        QCOMPARE(okOf(w.parameters.Frames()), QStringLiteral("확인"));
        QCOMPARE(okOf(w.main.Text()), QStringLiteral("확인"));
        QCOMPARE(charcoal(), QStringLiteral("Charcoal"));
        // Under the Japanese-like entry the OK button reads OK again, while the theme actions
        // Charcoal1 and Obsidian1 take Japanese names.
        w.main.ApplyLanguage(kJapaneseLike);
        QCOMPARE(okOf(w.parameters.Frames()), QStringLiteral("OK"));
        QCOMPARE(charcoal(), QStringLiteral("チャコール"));
        QCOMPARE(w.main.findChild<QAction*>(QStringLiteral("Obsidian1"))->text(),
                 QStringLiteral("黒曜石"));
    }

    void LanguageMenuListsTheLanguagesAndChecksTheActiveOne() {
        Windows w;
        // The change-language command must be enabled and must open the language menu as its
        // submenu.
        QAction* change = w.main.Action(ActionId::ChangeLanguage);
        QVERIFY(change->isEnabled());
        QCOMPARE(change->menu(), w.main.LanguageMenu());
        const QList<QAction*> items = w.main.LanguageMenu()->actions();
        // One menu item per entry of Languages(), in the same order, each captioned with that
        // entry's MenuCaption.
        QCOMPARE(items.size(), static_cast<qsizetype>(Languages().size()));
        for (size_t i = 0; i < Languages().size(); ++i)
            QCOMPARE(items[static_cast<qsizetype>(i)]->text(),
                     QString::fromStdString(Languages()[i].MenuCaption));
        w.main.ApplyLanguage(kUnlisted);  // not on the menu: nothing is checked
        for (QAction* item : items) QVERIFY(!item->isChecked());
        // Triggering the first item applies that language: the item becomes checked, its Name is
        // stored in the settings and the main window reads left to right.
        items.front()->trigger();
        QVERIFY(items.front()->isChecked());
        QCOMPARE(w.program.Settings.LanguageName, Languages().front().Name);
        QCOMPARE(w.main.layoutDirection(), Qt::LeftToRight);
    }

    void FirstIdleMomentChoosesTheLanguageAndAppliesTheStoredStyle() {
        // Each case stores a language name and a skin number. The skin alone picks the theme (3
        // Obsidian, 2 Slate, 1 Charcoal), whatever happens to the language.
        const struct {
            const char* stored;
            int skin;
            Theme theme;
        } cases[] = {{"void", 3, Theme::Obsidian},
                     {"Klingon", 2, Theme::Slate},
                     {"English", 1, Theme::Charcoal}};
        for (const auto& c : cases) {
            Windows w;
            w.program.Settings.LanguageName = c.stored;
            w.program.Settings.SkinNumber = c.skin;
            int asked = 0;
            // Replaces the locale lookup with one that counts its calls and answers a locale name
            // that no language matches.
            w.main.LocaleName = [&asked] {
                ++asked;
                return QStringLiteral("tlh_XX");
            };
            w.main.FirstIdleMoment();
            QCOMPARE(w.program.Settings.LanguageName, std::string("English"));
            // The locale is asked only when the stored name is not a known language: "void" and
            // "Klingon" ask once, "English" never. Either way English ends up active.
            QCOMPARE(asked, std::string(c.stored) == "English" ? 0 : 1);
            QCOMPARE(w.main.CurrentTheme(), c.theme);
        }
    }

    void QtsOwnTextsFollowTheLanguage() {
        const LanguageInfo* french = FindLanguage("French");
        // Skipped rather than failed when either the program's French table or Qt's French
        // catalogue is absent.
        if (!french) QSKIP("the program has no French table");
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QFile::exists(folder + QStringLiteral("/qtbase_fr.qm")))
            QSKIP("Qt's translations (qt6-translations-l10n) are not installed");
        Windows w;
        // Reads Qt's own Cancel text through the installed translators, so the result shows which
        // Qt catalogue is active.
        auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        w.main.ApplyLanguage(*french);
        QCOMPARE(cancel(), QStringLiteral("Annuler"));
        // Qt's Arabic texts would turn every window around; only the main window turns.
        if (const LanguageInfo* arab = FindLanguage("Arab")) {
            w.main.ApplyLanguage(*arab);
            // Lets queued change events be delivered before the directions are read.
            QCoreApplication::processEvents();
            QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
            QCOMPARE(w.parameters.layoutDirection(), Qt::LeftToRight);
            QCOMPARE(w.main.layoutDirection(), Qt::RightToLeft);
        }
        // Back in English the Qt text reverts, so no French catalogue stays installed.
        w.main.ApplyLanguageNamed("English");
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
    }

    void StoredPlacementIsKeptOnTheDesktop() {
        Windows w;
        // The virtual geometry spans all screens, so the limit is checked against the whole
        // desktop.
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        // The fourth value exceeds the desktop's width by 500. The window comes back exactly as
        // wide as the desktop at x 0, while the height 300 and the top 5 are kept.
        w.program.Settings.Placement = PlacementOf(false, 40, 5, desktop.width() + 500, 300);
        w.main.ApplyStoredPlacement();
        QCOMPARE(w.main.x(), 0);
        QCOMPARE(w.main.width(), desktop.width());
        QCOMPARE(w.main.height(), 300);
        QCOMPARE(w.main.y(), 5);
    }

    // Last: closing the main window ends the program's event loop.
    void ClosingWritesTheSettingsFile() {
        // The temporary folder and the file written into it are removed when the slot ends.
        QTemporaryDir dir;
        Windows w;
        const QString path = dir.filePath(QStringLiteral("Vellumaire.ini"));
        w.program.SettingsPath = path.toStdString();
        w.main.show();
        // Start-up must finish first, so the theme and maximised state set below are the ones that
        // get written.
        QVERIFY(RunLoopUntil([&] { return w.main.StartFinished(); }));
        w.main.SetTheme(Theme::Slate);
        w.main.showMaximized();
        QVERIFY(RunLoopUntil([&] { return w.main.isMaximized(); }));
        // The file is read right after close returns, so it must already be written during the
        // close.
        w.main.close();
        const QStringList lines = FileLines(path);
        // The file has 44 CRLF lines. With the window maximised, the entries at indexes 3 to 6
        // read 0, 0, -1, -1, and index 8 holds the active language name.
        QCOMPARE(lines.size(), 44);
        QCOMPARE(lines[1], QStringLiteral("2"));  // Slate
        QCOMPARE(lines.mid(3, 4), (QStringList{"0", "0", "-1", "-1"}));
        QCOMPARE(lines[8], QStringLiteral("English"));
        QCOMPARE(lines[38], QStringLiteral("True"));
    }
};

QTEST_MAIN(LanguageSettingsTest)
#include "LanguageSettingsTest.moc"
