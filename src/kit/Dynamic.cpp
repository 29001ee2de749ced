#include "kit/Dynamic.h"

#include <QApplication>

namespace pelorin {

namespace {

bool holds(const QWidget* widget, const QWidget* focus)
{
    return focus && (widget == focus || widget->isAncestorOf(focus));
}

// The first control inside the widget that the Tab key would reach, outside the views that are leaving. The chain of
// the Tab key is the window's: a view's controls need not follow the view in it.
QWidget* firstStop(QWidget* widget, const QList<QWidget*>& leaving)
{
    QWidget* window = widget->window();
    QWidget* next = window;
    do {
        if (widget->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled() &&
            next->isVisibleTo(window) && !next->focusProxy() &&
            std::ranges::none_of(leaving, [next](const QWidget* gone) { return holds(gone, next); }))
            return next;
        next = next->nextInFocusChain();
    } while (next != window);
    return nullptr;
}

// Where the focus goes when the view that has it is retired: the first control of what takes its place, else of the
// views after it, else of those before it, the nearest first, so that the focus of a deleted row goes to the next row
// and that of the last to the one above; else the first of the nearest enclosing view that has one. Qt would move it
// on to the next control in the window, wrapping around to the window's first. `place` is the index in `children` of
// the first view that took the place of the one that had the focus.
QWidget* successor(Box& box, const QList<QWidget*>& children, qsizetype place, const QList<QWidget*>& leaving)
{
    for (qsizetype index = place; index < children.size(); ++index) {
        if (QWidget* stop = children[index] ? firstStop(children[index], leaving) : nullptr)
            return stop;
    }
    for (qsizetype index = std::min(place, children.size()) - 1; index >= 0; --index) {
        if (QWidget* stop = children[index] ? firstStop(children[index], leaving) : nullptr)
            return stop;
    }
    for (QWidget* outer = &box; outer && !outer->isWindow(); outer = outer->parentWidget()) {
        if (QWidget* stop = firstStop(outer, leaving))
            return stop;
    }
    return nullptr;
}

} // namespace

QWidget* firstFocusStop(QWidget* widget)
{
    return firstStop(widget, {});
}

DynamicStack::DynamicStack() : Stack(StackLayout::Kind::column, {})
{
    spacing(0);
    stack().collapseWhenEmpty();
}

DynamicStack& DynamicStack::kind(StackLayout::Kind kind)
{
    stack().setKind(kind);
    return *this;
}

void DynamicStack::show(Box& box, const QList<QWidget*>& children)
{
    StackLayout& stack = box.stack();
    const QSet<QWidget*> kept(children.begin(), children.end());
    QWidget* focus = QApplication::focusWidget();
    QList<QWidget*> leaving;
    // The views that stay and stood before the one with the focus: what follows them takes its place.
    QSet<QWidget*> keptBeforeFocus;
    bool isPastFocus = false;
    for (int index = 0; index < stack.count(); ++index) {
        QWidget* child = stack.itemAt(index)->widget();
        isPastFocus = isPastFocus || holds(child, focus);
        if (!kept.contains(child))
            leaving.prepend(child);
        else if (!isPastFocus)
            keptBeforeFocus.insert(child);
    }
    for (int index = 0; QWidget * child : children) {
        if (child)
            stack.insert(index++, child);
    }

    // The new views come in before the old go, so that the focus can move into them.
    if (std::ranges::any_of(leaving, [focus](const QWidget* child) { return holds(child, focus); })) {
        for (QWidget* child : children) {
            if (child && box.isVisible() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        }
        qsizetype place = 0;
        for (qsizetype index = 0; index < children.size(); ++index) {
            if (keptBeforeFocus.contains(children[index]))
                place = index + 1;
        }
        if (QWidget* next = successor(box, children, place, leaving))
            next->setFocus(Qt::OtherFocusReason);
    }
    for (QWidget* child : leaving)
        retire(child);

    // Assistive technology reads the children in their stacking order.
    QList<QWidget*> stacked = box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    stacked.removeIf([&](QWidget* child) { return !kept.contains(child); });
    if (!std::ranges::equal(stacked, children)) {
        for (QWidget* child : children) {
            if (child)
                child->raise();
        }
    }
}

When::When(Value<bool> condition, ViewBuilder then, ViewBuilder otherwise)
    : Switch(std::move(condition), [=](bool holds) { return holds       ? then()
                                                            : otherwise ? otherwise()
                                                                        : View(); })
{
}

} // namespace pelorin
