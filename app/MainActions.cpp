/*
 * Holds the command table and menu layout that MainActions.h declares, and builds the main
 * window's actions, menu bars and context menus from them. Each ActionRow becomes one QAction,
 * stored in actions_ under its ActionId. The menus and context menus reuse these same actions, so
 * enabled state, texts and shortcuts show wherever an action is placed. Menu and shortcut triggers
 * go through Trigger, which applies the busy refusal. BuildMenus must run after the tool bar
 * exists, and before ApplyTexts, which only relabels what it made.
 */
#include "app/MainActions.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <array>

#include "app/MainWindow.h"
#include "app/PicturePanel.h"
#include "app/Program.h"
#include "app/ToolBar.h"

namespace vm {

namespace {

// A combination of 0 stands for "no shortcut". MakeAction and IsTableShortcut skip it by testing
// toCombined() != 0.
constexpr QKeyCombination kNone = QKeyCombination(Qt::Key(0));
using Id = ActionId;
using W = MainWindow;

// In the order of ActionId.
constexpr ActionRow kActions[] = {
    {Id::Open, "Openpicture1", 1, Qt::CTRL | Qt::Key_O, &W::onOpenPicture, true, kToolOpen},
    // Saving lets pending events run first and refuses a run itself then.
    {Id::Save, "Savepicture1", 2, Qt::CTRL | Qt::Key_S, &W::onSavePicture, false, kToolSave},
    {Id::Wallpaper, "Wallpaper1", 3, Qt::CTRL | Qt::Key_W, &W::onWallpaper, true, 0},
    {Id::Print, "Print1", 4, Qt::CTRL | Qt::Key_P, &W::onPrint, true, kToolPrint},
    {Id::Quit, "Quit1", 5, Qt::CTRL | Qt::Key_Q, &W::onQuit, false, 0},
    {Id::Undo, "Annuler1", 12, Qt::CTRL | Qt::Key_Z, &W::onUndo, true, kToolUndo},
    {Id::Redo, "Rtablir1", 13, Qt::CTRL | Qt::ALT | Qt::Key_Z, &W::onRedo, true, kToolRedo},
    {Id::Copy, "Copy1", 14, Qt::CTRL | Qt::Key_C, &W::onCopyToClipboard, true, kToolCopy},
    {Id::Paste, "Colleruneimagedepuislepressepapier1", 15, Qt::CTRL | Qt::Key_V,
     &W::onPasteFromClipboard, true, kToolPaste},
    {Id::Swap, "Swap1", 217, Qt::Key_F12, &W::onSwap, true, 0},
    {Id::Resize, "Resize1", 9, Qt::CTRL | Qt::Key_R, &W::onResizeSource, true, 0},
    {Id::RotateRight, "Rotateright1", 10, Qt::Key_R, &W::onRotateRight, true, 0},
    {Id::RotateLeft, "Rotateleft1", 11, Qt::Key_L, &W::onRotateLeft, true, 0},
    {Id::Invert, "Invert1", 236, Qt::CTRL | Qt::Key_I, &W::onInvert, true, 0},
    {Id::Autocontrast, "Autocontrast1", 17, Qt::CTRL | Qt::Key_A, &W::onAutocontrast, true, 0},
    {Id::Crop, "Crop1", 28, kNone, nullptr, false, kToolCrop},
    {Id::ModifySource, "Modifysource1", 16, Qt::Key_F9, &W::onModifySource, true,
     kToolModifySource},
    // The window comes to the front even during a run; it shows only after it.
    {Id::DrawingParameters, "Drawingparameters1", 20, Qt::Key_F10, &W::onDrawingParameters, false,
     kToolDrawingParameters},
    {Id::AddText, "Addtext1", 21, Qt::CTRL | Qt::Key_T, &W::onAddText, true, kToolAddText},
    {Id::Batch, "Batch1", 19, Qt::CTRL | Qt::Key_B, &W::onBatch, true, 0},
    {Id::Script, "Script1", 208, Qt::Key_F5, &W::onScript, true, 0},
    {Id::ChangeLanguage, "Changelanguage1", 6, kNone, nullptr, false, 0},
    {Id::OnlineHelp, "Onlinehelp1", 24, Qt::Key_F1, &W::onOnlineHelp, true, kToolOnlineHelp},
    {Id::About, "About1", 23, kNone, &W::onAbout, true, kToolAbout},
    {Id::Credits, "Credits1", 169, kNone, &W::onCredits, true, 0},
    {Id::CheckForUpdate, "Checkforupdate1", 180, Qt::CTRL | Qt::Key_U, &W::onCheckForUpdate, false,
     0},
    {Id::Coffee, "Coffee1", 29, Qt::Key_F2, &W::onDonation, false, kToolCoffee},
    // Ctrl+S moves to this item while a run draws.
    {Id::SaveInProgress, "Saveinprogress1", 2, kNone, &W::onSaveInProgress, false, 0},
    {Id::CancelOperation, "Canceloperation1", 18, kNone, &W::onCancelOperation, false, 0},
};
// Together with the order check below, a row added without its ActionId, or moved out of place,
// fails to compile. This lets ActionRowFor index the array directly.
static_assert(std::size(kActions) == kActionCount);

// Runs at compile time and compares each row's Id with its index.
constexpr bool InActionOrder() {
    for (int i = 0; i < kActionCount; ++i)
        if (static_cast<int>(kActions[i].Id) != i) return false;
    return true;
}
static_assert(InActionOrder(), "the rows follow the order of ActionId");

// Shorthand for a menu entry that runs a command.
constexpr MenuEntry Command(ActionId id) {
    return {EntryKind::Command, id};
}
// Only its kind is read; the Id keeps the default Open and is ignored.
constexpr MenuEntry kSeparator{EntryKind::Separator};

constexpr MenuEntry kFileMenu[] = {
    Command(Id::Open),  Command(Id::Save), Command(Id::Wallpaper),
    Command(Id::Print), kSeparator,        Command(Id::Quit),
};
// The ThemeMenu entry marks where BuildMenus inserts the window-style submenu.
constexpr MenuEntry kEditMenu[] = {
    Command(Id::Undo),
    Command(Id::Redo),
    kSeparator,
    Command(Id::Copy),
    Command(Id::Paste),
    Command(Id::Swap),
    kSeparator,
    Command(Id::Resize),
    Command(Id::RotateRight),
    Command(Id::RotateLeft),
    Command(Id::Invert),
    Command(Id::Autocontrast),
    Command(Id::Crop),
    Command(Id::ModifySource),
    kSeparator,
    Command(Id::DrawingParameters),
    Command(Id::AddText),
    Command(Id::Batch),
    Command(Id::Script),
    kSeparator,
    {EntryKind::ThemeMenu},
    Command(Id::ChangeLanguage),
};
constexpr MenuEntry kHelpMenu[] = {
    Command(Id::OnlineHelp),     Command(Id::About),  Command(Id::Credits),
    Command(Id::CheckForUpdate), Command(Id::Coffee),
};

// Each menu's object name, its title line and its entries. BuildMenus and ApplyTexts walk this in
// the same order, so menus_ lines up with it by index.
constexpr MenuLayout kMenus[] = {
    {"File1", 0, kFileMenu},
    {"Edit1", 7, kEditMenu},
    {"Help1", 22, kHelpMenu},
};

// The hints of the zoom-out, 100 % and zoom-in buttons, which run no command.
constexpr int kZoomButtonTipLines[3] = {30, 31, 32};
// The result picture's hint.
constexpr int kResultHintLine = 26;

// A key a command of the table already has stays that command's.
bool IsTableShortcut(const QKeySequence& key) {
    // Rows without a shortcut are skipped, so an empty key never counts as taken.
    for (const ActionRow& row : kActions)
        if (row.Shortcut.toCombined() != 0 && QKeySequence(row.Shortcut) == key) return true;
    return false;
}

// The keys desktop programs use for a command, beside the table's: the given ones and
// the platform's standard ones, without repeats and without the table's keys.
QList<QKeySequence> DesktopKeys(const QList<QKeySequence>& keys,
                                QKeySequence::StandardKey standard) {
    // The given keys come first, then the platform's bindings. A sequence is left out if it is
    // empty, already owned by a table row, or already in the list, so the result holds only new
    // keys.
    QList<QKeySequence> out;
    for (const QKeySequence& key : keys + QKeySequence::keyBindings(standard))
        if (!key.isEmpty() && !IsTableShortcut(key) && !out.contains(key)) out += key;
    return out;
}

}  // namespace

std::span<const ActionRow> ActionTable() {
    return kActions;
}

// Indexes the array directly, relying on the compile-time order check; id must be a real ActionId.
const ActionRow& ActionRowFor(ActionId id) {
    return kActions[static_cast<int>(id)];
}

// Searches the table in order and returns the first row with that button, or null when none has
// it, as for the zoom buttons.
const ActionRow* ActionForToolButton(int button) {
    for (const ActionRow& row : kActions)
        if (row.ToolButton == button) return &row;
    return nullptr;
}

std::span<const MenuLayout> MainMenus() {
    return kMenus;
}

// ---------------------------------------------------------------------------
// The main window's menus, built from the tables

QAction* MainWindow::MakeAction(const ActionRow& row) {
    // Parented to the window, which owns it.
    auto* action = new QAction(this);
    action->setObjectName(QLatin1String(row.ObjectName));
    if (row.Shortcut.toCombined() != 0) action->setShortcut(QKeySequence(row.Shortcut));
    // Only Redo gets extra keys. setShortcuts replaces the single shortcut set just above, so the
    // table's Ctrl+Alt+Z is put back at the front.
    if (row.Id == ActionId::Redo) {
        // The table's key first, so that the menu shows it.
        action->setShortcuts(QList<QKeySequence>{QKeySequence(row.Shortcut)} +
                             DesktopKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                          QKeySequence(Qt::CTRL | Qt::Key_Y)},
                                         QKeySequence::Redo));
    }
    // A row without a handler is never connected; its action shows but stays disabled.
    if (row.Handler) {
        const ActionId id = row.Id;
        // The action calls Trigger rather than the handler, so the busy refusal applies to both
        // the menu item and the shortcut.
        connect(action, &QAction::triggered, this, [this, id] { Trigger(id); });
    } else {
        action->setEnabled(false);
    }
    // Stored at the ActionId's index, where Action(id) reads it.
    actions_[static_cast<int>(row.Id)] = action;
    return action;
}

// Makes window-level actions with no menu item: Ctrl+plus or Ctrl+equals, Ctrl+minus, Ctrl+0 and
// Ctrl+9, plus the platform's zoom keys. Each action passes its code to onZoomKey.
void MainWindow::BuildZoomKeys() {
    struct ZoomKey {
        const char* name;
        int what;  // as onZoomKey takes it
        QList<QKeySequence> keys;
    };
    // UnknownKey adds no platform bindings, so actual size and fit keep only their own keys.
    const ZoomKey zoomKeys[] = {
        {"ZoomInKey", 3,
         DesktopKeys(
             {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
             QKeySequence::ZoomIn)},
        {"ZoomOutKey", 1,
         DesktopKeys({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, QKeySequence::ZoomOut)},
        {"ActualSizeKey", 0,
         DesktopKeys({QKeySequence(Qt::CTRL | Qt::Key_0)}, QKeySequence::UnknownKey)},
        {"FitKey", -1, DesktopKeys({QKeySequence(Qt::CTRL | Qt::Key_9)}, QKeySequence::UnknownKey)},
    };
    for (const ZoomKey& zoomKey : zoomKeys) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(zoomKey.name));
        action->setShortcuts(zoomKey.keys);
        const int what = zoomKey.what;
        connect(action, &QAction::triggered, this, [this, what] { onZoomKey(what); });
        // Adding the action to the window makes its shortcut work even though no menu holds it.
        addAction(action);
    }
}

void MainWindow::BuildMenus() {
    // Both bars sit in one holder that serves as the menu widget. The processing bar can then take
    // the main bar's place by hiding and showing, without replacing the window's menu widget.
    menuHolder_ = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(menuHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(0);
    mainMenuBar_ = new QMenuBar(menuHolder_);
    mainMenuBar_->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    processingMenuBar_ = new QMenuBar(menuHolder_);
    processingMenuBar_->setObjectName(QStringLiteral("ActionMainMenuBar2"));
    holderLayout->addWidget(mainMenuBar_);
    holderLayout->addWidget(processingMenuBar_);
    processingMenuBar_->hide();
    setMenuWidget(menuHolder_);

    for (const ActionRow& row : ActionTable()) {
        QAction* action = MakeAction(row);
        // The main menus' commands keep their shortcuts while the menu bar is hidden.
        if (row.Handler && row.Id != ActionId::SaveInProgress &&
            row.Id != ActionId::CancelOperation)
            addAction(action);
    }
    // Disabled here, before the tool-bar loop at the end copies each action's state to its button.
    Action(ActionId::Undo)->setEnabled(false);
    Action(ActionId::Redo)->setEnabled(false);

    // m counts menus in MainMenus order. menus_ gets the same index that ApplyTexts later uses to
    // set each title.
    size_t m = 0;
    for (const MenuLayout& layout : MainMenus()) {
        // Created without a title; ApplyTexts fills it in from the string table.
        QMenu* menu = mainMenuBar_->addMenu(QString());
        menu->setObjectName(QLatin1String(layout.ObjectName));
        menus_[m++] = menu;
        for (const MenuEntry& entry : layout.Entries) {
            switch (entry.Kind) {
                case EntryKind::Command:
                    menu->addAction(Action(entry.Id));
                    break;
                case EntryKind::Separator:
                    menu->addSeparator();
                    break;
                case EntryKind::ThemeMenu:
                    // Only Edit holds a ThemeMenu entry, so themeMenu_ and themeActions_ are set
                    // once.
                    themeMenu_ = menu->addMenu(QString());
                    themeMenu_->setObjectName(QStringLiteral("Changewindowstyle1"));
                    // An action group is exclusive by default, so checking one style unchecks the
                    // others.
                    themeGroup_ = new QActionGroup(this);
                    // This order is repeated in ApplyTexts and SetTheme, and both index
                    // themeActions_ by it. Changing it in one place alone would mislabel or
                    // mischeck the items.
                    const Theme order[3] = {Theme::Charcoal, Theme::Obsidian, Theme::Slate};
                    for (int i = 0; i < 3; ++i) {
                        const Theme theme = order[i];
                        QAction* action = themeMenu_->addAction(ThemeName(theme));
                        action->setObjectName(ThemeName(theme) + QStringLiteral("1"));
                        action->setCheckable(true);
                        themeGroup_->addAction(action);
                        connect(action, &QAction::triggered, this,
                                [this, theme] { SetTheme(theme); });
                        themeActions_[i] = action;
                    }
                    break;
            }
        }
    }

    BuildLanguageMenu();

    // The processing menu bar, shown instead while a run draws.
    processingMenuBar_->addAction(Action(ActionId::SaveInProgress));
    // These English words are set once. ApplyTexts puts this row's string-table line into the tool
    // tip, not the text.
    Action(ActionId::CancelOperation)->setText(QStringLiteral("Cancel operation"));
    processingMenuBar_->addAction(Action(ActionId::CancelOperation));

    // The pictures' context menus.
    sourceMenu_ = new QMenu(this);
    sourceMenu_->setObjectName(QStringLiteral("PopupMenu2"));
    sourceMenu_->addAction(Action(ActionId::Open));
    sourceMenu_->addAction(Action(ActionId::Paste));
    // The context menus hold the same action objects as the main menus, so they share their
    // enabled state and texts.
    resultMenu_ = new QMenu(this);
    resultMenu_->setObjectName(QStringLiteral("PopupMenu3"));
    resultMenu_->addAction(Action(ActionId::Save));
    resultMenu_->addAction(Action(ActionId::Copy));
    resultMenu_->addAction(Action(ActionId::Swap));

    // The tool bar's buttons of commands that do not exist yet stay visibly unavailable,
    // and undo and redo wait for something to undo.
    for (int id = kToolOpen; id <= kToolCoffee; ++id)
        if (const ActionRow* row = ActionForToolButton(id))
            toolBar_->Button(id)->setEnabled(Action(row->Id)->isEnabled());
}

// Relabels what BuildMenus made from the current string table. It can run again, since it only
// sets titles, texts and tips.
void MainWindow::ApplyTexts() {
    const StringTable& t = program_.Parameters.Strings();
    auto line = [&t](int n) { return QString::fromStdString(t.Line(n)); };
    size_t m = 0;
    // menus_ was filled in this same order, so index m matches each layout.
    for (const MenuLayout& layout : MainMenus()) menus_[m++]->setTitle(line(layout.TitleLine));
    themeMenu_->setTitle(line(kThemeMenuTitleLine));
    // The style names stay in English, except in Japanese.
    const bool japanese = t.Name() == "Japanese";
    // Index i matches themeActions_ as BuildMenus built it.
    const Theme order[3] = {Theme::Charcoal, Theme::Obsidian, Theme::Slate};
    const char* const japaneseNames[3] = {"チャコール", "黒曜石", "スレート"};
    for (int i = 0; i < 3; ++i)
        themeActions_[i]->setText(japanese ? QString::fromUtf8(japaneseNames[i])
                                           : ThemeName(order[i]));
    for (const ActionRow& row : ActionTable()) {
        // "Cancel operation" keeps its words; the line is its hint.
        if (row.Id == ActionId::CancelOperation)
            Action(row.Id)->setToolTip(line(row.CaptionLine));
        else
            Action(row.Id)->setText(line(row.CaptionLine));
    }
    // A button that runs a command takes the command's caption as its hint. The zoom buttons have
    // no command and get their hints next.
    for (int id = kToolOpen; id <= kToolCoffee; ++id)
        if (const ActionRow* row = ActionForToolButton(id))
            toolBar_->SetTip(id, line(row->CaptionLine));
    // kToolZoomOut + 0, + 1 and + 2 are the zoom-out, 100 % and zoom-in buttons, matching
    // kZoomButtonTipLines.
    for (int i = 0; i < 3; ++i) toolBar_->SetTip(kToolZoomOut + i, line(kZoomButtonTipLines[i]));
    resultPanel_->Picture()->setToolTip(line(kResultHintLine));
}

// A row without a handler does nothing. A row marked RefusedWhileBusy does nothing while
// program_.State.Busy is set: Open is ignored during a run, but Save, Quit and Cancel operation
// still run.
void MainWindow::Trigger(ActionId id) {
    const ActionRow& row = ActionRowFor(id);
    if (!row.Handler || (row.RefusedWhileBusy && program_.State.Busy)) return;
    (this->*row.Handler)();
}

}  // namespace vm
