#include "kit/Menu.h"

#include "kit/Symbol.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace pelorin {

namespace {

QString menuTitle(const QMenu& menu, QString title)
{
    constexpr int widest = 520;
    title.replace('\t', ' ').replace('\n', ' ');
    return menu.fontMetrics().elidedText(title, Qt::ElideMiddle, widest).replace('&', "&&");
}

void fill(QMenu& menu, const MenuItems& items)
{
    for (const MenuItem& item : items) {
        if (item.title.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        const QString title = menuTitle(menu, item.title) + (item.keysText.isEmpty() ? "" : '\t' + item.keysText);
        QAction* action = item.children.empty() ? menu.addAction(title) : menu.addMenu(title)->menuAction();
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
    auto* menu = new QMenu(owner);
    fill(*menu, items);
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(globalPosition);
    // A menu of choices opens at the current one, which is then read out and where the arrow keys start.
    const QList<QAction*> actions = menu->actions();
    if (const auto current = std::ranges::find_if(actions, &QAction::isChecked); current != actions.end())
        menu->setActiveAction(*current);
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
