#pragma once

#include "util/CommandId.h"

#include <QList>
#include <QString>

namespace cashbook {

// Where a command's control sits.
enum class CommandPlace { Menu, ToolBar1, ToolBar2, Popup };

// What kind of control carries it.
enum class CommandKind {
    Item,     // menu item or tool button
    Submenu,  // menu item that opens the items whose menu is its id
    ComboBox,
    EditBox,
    Label,
};

namespace commandflag {
inline constexpr unsigned Checkable = 1u << 0;
inline constexpr unsigned Checked = 1u << 1;         // ticked or down at start
inline constexpr unsigned Hidden = 1u << 2;          // hidden at start
inline constexpr unsigned ShortcutShown = 1u << 3;   // the key is shown only; another item owns it
inline constexpr unsigned SeparatorBefore = 1u << 4;
inline constexpr unsigned TextButton = 1u << 5;      // tool button shows its caption, not an image
inline constexpr unsigned SharingOnly = 1u << 6;     // shown only with network sharing on
inline constexpr unsigned DividendOnly = 1u << 7;    // shown only with dividend management on
} // namespace commandflag

// One control of the main window's command surface. Controls that share a
// handler run the same routine; the handler tells them apart by the id.
struct CommandSpec
{
    QString id;        // the control's name, also the QObject name
    CommandPlace place = CommandPlace::Menu;
    CommandKind kind = CommandKind::Item;
    QString menu;      // menu id for Menu items; for submenu children the submenu's id
    QString caption;   // menu caption or button caption (may be empty for image buttons)
    QString hint;      // tool tip of toolbar controls
    QString shortcut;  // portable key text, e.g. "Ctrl+N"
    Command command = Command::None; // the routine it runs
    QString subsystem; // the source folder whose code handles the command
    unsigned flags = 0;
    QString group;     // exclusive group: one of its checkable members is ticked
    QString image;     // image name of tool buttons

    bool has(unsigned flag) const { return (flags & flag) != 0; }
    // A key the shortcut map owns (shown-only keys are excluded).
    bool ownsShortcut() const { return !shortcut.isEmpty() && !has(commandflag::ShortcutShown); }
};

struct MenuSpec
{
    QString id;
    QString caption;
    bool refreshesAvailability = false; // opening it refreshes which commands are enabled
    bool sharingOnly = false;
};

// The top-level menus in menu bar order.
const QList<MenuSpec> &mainMenus();
// Every control, menus first in menu order, then the two toolbars, then the
// grid's pop-up menu.
const QList<CommandSpec> &commandTable();
const CommandSpec *findCommand(const QString &id);

} // namespace cashbook
