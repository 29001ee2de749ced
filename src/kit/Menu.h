#pragma once

#include "kit/Value.h"

class QMenu;

namespace pelorin {

struct MenuItem {
    QString title;
    Action action;
    QString symbol;
    bool isEnabled = true;
    std::optional<bool> isChecked;
    // Makes the item a submenu.
    std::vector<MenuItem> children;
    bool isDestructive = false;
    // Its shortcut, for show.
    QString keysText;

    static MenuItem divider() { return {}; }
};

using MenuItems = std::vector<MenuItem>;
// Asked each time the menu opens.
using MenuSource = std::function<MenuItems()>;

// Opens a menu without waiting for it. It goes away with its owner; an empty one is not shown.
void popUpMenu(QWidget* owner, const MenuItems&, QPoint globalPosition);
void popUpMenuBelow(QWidget* owner, const MenuItems&);

void setContextMenu(QWidget*, MenuSource);

} // namespace pelorin
