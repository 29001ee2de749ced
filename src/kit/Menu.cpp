#include "kit/Menu.h"

#include "kit/Symbol.h"
#include "kit/Value.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QStyleOptionMenuItem>

namespace pelorin {

namespace {

QString menuTitle(const QMenu& menu, QString title)
{
    constexpr int widest = 520;
    title.replace('\t', ' ').replace('\n', ' ');
    return menu.fontMetrics().elidedText(title, Qt::ElideMiddle, widest).replace('&', "&&");
}

constexpr char keysProperty[] = "keysText";

// Shows each item's keys as the desktop writes them, where Qt would write its own names, such as Meta for Super.
class ItemMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        QMenu::initStyleOption(option, action);
        if (const QString keys = action->property(keysProperty).toString(); !keys.isEmpty())
            option->text = option->text.section('\t', 0, 0) + '\t' + keys;
    }
};

// The item's name is its title alone. Its keys are its shortcut, which assistive technology reads as its key binding,
// and which does nothing of its own, since the menu belongs to no window's menu bar.
void setKeys(QAction& action, const QString& keysText)
{
    action.setProperty(keysProperty, keysText);
    action.setShortcut(QKeySequence(QString(keysText).replace("Super+", "Meta+"), QKeySequence::PortableText));
    action.setShortcutVisibleInContextMenu(true);
}

void fill(QMenu& menu, const MenuItems& items)
{
    for (const MenuItem& item : items) {
        if (item.title.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        const QString title = menuTitle(menu, item.title);
        QAction* action = item.children.empty() ? menu.addAction(title) : menu.addMenu(new ItemMenu(title, &menu));
        if (!item.keysText.isEmpty())
            setKeys(*action, item.keysText);
        if (!item.children.empty())
            fill(*action->menu(), item.children);
        if (!item.symbol.isEmpty())
            action->setIcon(symbolIcon(item.symbol, item.isDestructive ? Tint::red : Tint::secondary));
        action->setIconVisibleInMenu(true);
        action->setEnabled(item.isEnabled);
        action->setCheckable(item.isChecked.has_value());
        action->setChecked(item.isChecked.value_or(false));
        if (item.action)
            QObject::connect(action, &QAction::triggered, action, item.action);
    }
}

class ContextMenuFilter : public QObject {
public:
    ContextMenuFilter(QWidget* widget, MenuSource source) : QObject(widget), m_source(std::move(source))
    {
        widget->installEventFilter(this);
    }

private:
    bool eventFilter(QObject* widget, QEvent* event) override
    {
        if (event->type() != QEvent::ContextMenu || !static_cast<QWidget*>(widget)->isEnabled())
            return false;
        const MenuItems items = m_source();
        popUpMenu(static_cast<QWidget*>(widget), items, static_cast<QContextMenuEvent*>(event)->globalPos());
        return !items.empty();
    }

    MenuSource m_source;
};

} // namespace

void popUpMenu(QWidget* owner, const MenuItems& items, QPoint globalPosition)
{
    if (items.empty())
        return;
    auto* menu = new ItemMenu(owner);
    fill(*menu, items);
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] { destroyClosedWindow(menu); });
    menu->popup(globalPosition);
    // A menu opens at its first item, or a menu of choices at the current one, which a screen reader then reads out,
    // and where the arrow keys start.
    const QList<QAction*> actions = menu->actions();
    const auto current = std::ranges::find_if(actions, &QAction::isChecked);
    const auto first = std::ranges::find_if(
        actions, [](const QAction* action) { return action->isEnabled() && !action->isSeparator(); });
    if (QAction* opening = current != actions.end() ? *current : first != actions.end() ? *first : nullptr)
        menu->setActiveAction(opening);
}

void popUpMenuBelow(QWidget* owner, const MenuItems& items)
{
    popUpMenu(owner, items, owner->mapToGlobal(QPoint(0, owner->height() + 3)));
}

void setContextMenu(QWidget* widget, MenuSource source)
{
    new ContextMenuFilter(widget, std::move(source));
}

} // namespace pelorin
