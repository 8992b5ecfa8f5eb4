#pragma once
// The main window's commands, declared once: the object name of the toolkit's menu
// item, the line of the string table that labels it, its shortcut, the handler,
// whether it is refused while a run draws, and its tool-bar button. The menus,
// the tool bar's hints and the re-labelling on a change of language all read this
// table. A command without a handler belongs to a window the program does not have
// yet: it shows, unavailable.
#include <QKeySequence>
#include <span>

namespace vm {

class MainWindow;

enum class ActionId {
    Open,
    Save,
    Wallpaper,
    Print,
    Quit,
    Undo,
    Redo,
    Copy,
    Paste,
    Swap,
    Resize,
    RotateRight,
    RotateLeft,
    Invert,
    Autocontrast,
    Crop,
    ModifySource,
    DrawingParameters,
    AddText,
    Batch,
    Script,
    ChangeLanguage,
    OnlineHelp,
    About,
    Credits,
    CheckForUpdate,
    Coffee,
    // The processing menu bar, shown instead of the main one while a run draws.
    SaveInProgress,
    CancelOperation,
};
inline constexpr int kActionCount = static_cast<int>(ActionId::CancelOperation) + 1;

struct ActionRow {
    ActionId Id;
    const char* ObjectName;
    int CaptionLine;  // the string table's line of the caption (of the hint for Cancel)
    QKeyCombination Shortcut;
    void (MainWindow::*Handler)();
    bool RefusedWhileBusy;
    int ToolButton;  // the tool-bar button (ToolButtonId) that runs it, 0 for none
};

std::span<const ActionRow> ActionTable();
const ActionRow& ActionRowFor(ActionId id);
// The command a tool-bar button runs, or null for the zoom buttons.
const ActionRow* ActionForToolButton(int button);

// One entry of a menu: a command, a separator, or the submenu of window styles.
enum class EntryKind { Command, Separator, ThemeMenu };
struct MenuEntry {
    EntryKind Kind;
    ActionId Id = ActionId::Open;
};

struct MenuLayout {
    const char* ObjectName;
    int TitleLine;
    std::span<const MenuEntry> Entries;
};

// File, Edit and Help of the main menu bar, in order.
std::span<const MenuLayout> MainMenus();
// The window-style submenu's title line.
inline constexpr int kThemeMenuTitleLine = 8;

}  // namespace vm
