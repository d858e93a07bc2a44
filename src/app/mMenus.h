#pragma once

#include <QKeySequence>
#include <QString>

#include <vector>

// The menus of the main window as data: every menu, item, check item,
// one-of-n choice and separator in the order they appear. The window builds
// its menu bar and popups from these rows and binds its handlers by name;
// the import and export items come from the dispatch tables.
namespace mMenus {

enum class Kind {
    Menu,      // a submenu; in the menu bar when Parent is empty
    Popup,     // a menu of the window, never in the menu bar
    Item,      // a command, disabled until a handler is bound
    Check,     // a check item; Checked is its initial mark
    Choice,    // one item of a one-of-n array (exclusive group by Name)
    Separator, // a line in Parent
};

struct Entry {
    Kind Type = Kind::Item;
    // Name of the containing menu, with "(index)" for a menu of an array.
    const char* Parent = "";
    const char* Name = "";
    const char* Caption = "";
    int Index = -1; // position in a control array; -1 for a single entry
    QKeySequence Shortcut;
    bool Visible = true;
    bool Checked = false;
};

// Every row, parents before their entries.
const std::vector<Entry>& MenuTable();

// The lookup key of an entry: the name, or "name(index)" in an array.
QString EntryKey(const QString& name, int index);

} // namespace mMenus
