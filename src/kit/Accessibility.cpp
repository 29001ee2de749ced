#include "kit/Accessibility.h"

#include "kit/AccessibleTable.h"
#include "kit/Window.h"
#include "platform/AccessibilityBus.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace pelorin {

namespace {

constexpr char roleProperty[] = "accessibleRole";

std::vector<AccessibleKind>& accessibleKinds()
{
    static std::vector<AccessibleKind> kinds;
    return kinds;
}

QAccessibleInterface* ownInterface(QObject* object)
{
    for (const AccessibleKind make : accessibleKinds()) {
        if (QAccessibleInterface* made = make(object))
            return made;
    }
    return nullptr;
}

class AccessibleView : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    // A view may be given another role after it was first asked about, as a menu button is.
    QAccessible::Role role() const override { return QAccessible::Role(widget()->property(roleProperty).toInt()); }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Description)
            return widget()->accessibleDescription();
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        const QString name = spokenText(widget());
        return name.isEmpty() ? widget()->accessibleDescription() : name;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (role() == QAccessible::ListItem && button() && button()->isCheckable()) {
            // A row of a list that takes the keyboard focus itself: the chosen row is selected, and has the focus
            // while its list does.
            const QWidget* focus = QApplication::focusWidget();
            state.selectable = true;
            state.selected = button()->isChecked();
            state.focusable = true;
            state.focused = state.selected && focus && focus->isAncestorOf(widget());
            return state;
        }
        state.checkable = button() && button()->isCheckable();
        state.checked = button() && button()->isChecked();
        return state;
    }

    QStringList actionNames() const override
    {
        return (button() ? QStringList{pressAction()} : QStringList()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (button() && action == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

    // A text inside a control is the control's label: a screen reader that gathers the texts around the focus, as of
    // a group of choices, then reads it as part of the control's name alone, not once more beside it.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if (QWidget* control = (match & QAccessible::Labelled) && role() == QAccessible::StaticText
                                   ? enclosingControl(widget())
                                   : nullptr) {
            if (QAccessibleInterface* labelled = QAccessible::queryAccessibleInterface(control))
                found.append({labelled, QAccessible::Labelled});
        }
        return found;
    }

private:
    QAbstractButton* button() const { return qobject_cast<QAbstractButton*>(object()); }

    // The nearest view around the widget that Tab reaches and that is read by its content.
    static QWidget* enclosingControl(QWidget* widget)
    {
        for (QWidget* outer = widget->parentWidget(); outer && !outer->isWindow(); outer = outer->parentWidget()) {
            if ((outer->focusPolicy() & Qt::TabFocus) && outer->property(roleProperty).isValid())
                return outer;
        }
        return nullptr;
    }
};

// Qt leaves pop-up menus out of the tree. Here the open one is the last child of its window.
class AccessibleWindow : public QAccessibleWidget {
public:
    explicit AccessibleWindow(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return QAccessibleWidget::childCount() + (openMenu() != nullptr); }
    QAccessibleInterface* child(int index) const override
    {
        return index == QAccessibleWidget::childCount() ? QAccessible::queryAccessibleInterface(openMenu())
                                                        : QAccessibleWidget::child(index);
    }

private:
    QMenu* openMenu() const
    {
        for (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu->parentWidget();
             menu = qobject_cast<QMenu*>(menu->parentWidget())) {
            if (menu->parentWidget()->window() == widget())
                return menu;
        }
        return nullptr;
    }
};

// A notice that speaks for a text without a view of its own. It paints nothing and takes no input. Each text has a
// notice of its own, since a screen reader asks for the name after the event has arrived, by when a shared notice
// might hold the next text.
class Notice : public QWidget {
public:
    static constexpr int lingering = 10'000;

    Notice(QWidget* window, const QString& text) : QWidget(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
        setAccessibleRole(this, QAccessible::Notification);
        setAccessibleName(text);
        QTimer::singleShot(lingering, this, &QObject::deleteLater);
        // Shown, it is told of; in a window that is not shown, it is told of nowhere.
        show();
    }
};

// A menu that closes takes the keyboard focus with it until the window manager hands it back to the window, which then
// tells screen readers that the window is active again. A focus that moved meanwhile, as into a sheet that a menu item
// opened, was told before that, and a screen reader that takes the window's activation for the newer news says nothing
// of it. It is told once more when the window has the keyboard again.
void tellFocusAgainWhenTheWindowHasTheKeyboard()
{
    static QPointer<QWidget> untold;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        const bool hasKeyboard = now && now->window()->windowHandle() == QGuiApplication::focusWindow();
        untold = hasKeyboard ? nullptr : now;
    });
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* window) {
        QWidget* focus = std::exchange(untold, nullptr);
        if (focus && focus->hasFocus() && window && focus->window()->windowHandle() == window) {
            QAccessibleEvent told(focus, QAccessible::Focus);
            QAccessible::updateAccessibility(&told);
        }
    });
}

bool fitsRole(QAccessibleInterface* made, QAccessible::Role role)
{
    if (role == QAccessible::Cell)
        return made->tableCellInterface();
    if (role == QAccessible::Table)
        return made->tableInterface();
    return dynamic_cast<AccessibleView*>(made);
}

} // namespace

QString spokenText(const QWidget* widget)
{
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    QStringList parts;
    for (const QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (const QString part = child->isHidden() || child->isWindow() ? QString() : spokenText(child);
            !part.isEmpty())
            parts.append(part);
    }
    return parts.join(", ");
}

void installAccessibility()
{
    QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
        const QVariant role = object->isWidgetType() ? object->property(roleProperty) : QVariant();
        if (auto* window = dynamic_cast<Window*>(object); window && !role.isValid())
            return new AccessibleWindow(window);
        if (QAccessibleInterface* own = role.isValid() ? nullptr : ownInterface(object))
            return own;
        if (QAccessibleInterface* part =
                role.isValid() ? accessibleTablePart(static_cast<QWidget*>(object), QAccessible::Role(role.toInt()))
                               : nullptr)
            return part;
        return role.isValid() ? new AccessibleView(static_cast<QWidget*>(object), QAccessible::Role(role.toInt()))
                              : nullptr;
    });
    tellFocusAgainWhenTheWindowHasTheKeyboard();
}

void addAccessibleKind(AccessibleKind make)
{
    if (std::find(accessibleKinds().begin(), accessibleKinds().end(), make) == accessibleKinds().end())
        accessibleKinds().push_back(make);
}

void setAccessibleRole(QWidget* widget, QAccessible::Role role)
{
    widget->setProperty(roleProperty, int(role));
    // A description or a name given before the role makes Qt build a plain interface, which it keeps. It goes, so that
    // the next question gets one with the role. So does a view's that becomes a cell of a table, or a table, whose
    // interfaces are of their own kind, also while no screen reader listens yet: Qt's bridge would take the view for a
    // cell without the interface of one.
    if (QAccessible::isActive() || role == QAccessible::Cell || role == QAccessible::Table) {
        QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
        if (made && !fitsRole(made, role))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

QString plainToolTip(const QString& text)
{
    constexpr qsizetype longestUnwrapped = 70;
    if (text.isEmpty())
        return {};
    return QString("<p style='white-space:%1'>%2</p>")
        .arg(text.size() > longestUnwrapped ? "pre-wrap" : "pre", text.toHtmlEscaped());
}

void tellRenamed(QWidget* widget)
{
    QAccessibleEvent renamed(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    // Qt 6.4's bridge sends the object in place of its name, which Orca cannot read out; the name is sent once the
    // views inside that it is made of have taken their new texts.
    if (!QAccessible::isActive())
        return;
    QTimer::singleShot(0, widget, [widget] {
        if (QAccessibleInterface* named = QAccessible::queryAccessibleInterface(widget))
            sendAccessibleNameChange(QAccessible::uniqueId(named), named->text(QAccessible::Name));
    });
}

void announce(QWidget* notice)
{
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void announce(QWidget* context, const QString& text)
{
    if (context && !text.isEmpty())
        new Notice(context->window(), text);
}

} // namespace pelorin
