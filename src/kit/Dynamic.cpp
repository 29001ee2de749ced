#include "kit/Dynamic.h"

namespace pelorin {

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
    for (int index = stack.count() - 1; index >= 0; --index) {
        if (QWidget* child = stack.itemAt(index)->widget(); !kept.contains(child))
            retire(child);
    }
    for (int index = 0; QWidget * child : children) {
        if (child)
            stack.insert(index++, child);
    }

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
