/*
 * Dresses a widget for its place in a layout through chained modifiers. Some, such as width or
 * enabled, change the widget in place and return the same View; others, such as aligned, onTap or
 * copyOnClick, put it in a new Box or Pressable and return that. Later modifiers in a chain then
 * act on the outer widget, so their order matters. Padding and background reuse a Box where they
 * can and wrap otherwise. Live Values are handed to follow or observe together with the widget
 * that they update.
 */
#include "kit/View.h"

#include "core/Strings.h"
#include "kit/CopyToast.h"

#include <QPainter>
#include <QtEvents>

namespace pelorin {

namespace {

void setPolicy(QWidget* widget, Qt::Orientation direction, QSizePolicy::Policy value)
{
    // sizePolicy() returns a copy, so the change counts only once it is set back. The other
    // direction keeps its policy.
    QSizePolicy policy = widget->sizePolicy();
    if (direction == Qt::Horizontal)
        policy.setHorizontalPolicy(value);
    else
        policy.setVerticalPolicy(value);
    widget->setSizePolicy(policy);
}

// A box that can take padding or a surface itself, which saves a widget.
Box* bareBox(QWidget* widget)
{
    // A null widget fails the cast too, so an empty View gets a new box. A box with a surface is
    // refused, so that padding added after a background lies outside the painted area.
    auto* box = dynamic_cast<Box*>(widget);
    return box && !box->property("hasSurface").toBool() ? box : nullptr;
}

Pressable* pressable(QWidget* content)
{
    auto* button = new Pressable;
    button->stack().setAlign(Align::fill);
    button->stack().collapseWhenEmpty();
    button->stack().append(content);
    return button;
}

// While the widget has the focus its name holds still, so that a screen reader does not read a live figure out at
// every change; the focus that comes back reads the newest.
class HeldName : public QObject {
public:
    HeldName(QWidget* widget, Value<QString> name) : QObject(widget)
    {
        // The filter sees focus events before the widget does, without a subclass for each kind of
        // widget.
        widget->installEventFilter(this);
        follow(widget, std::move(name), [this, widget](const QString& value) {
            // Stored even while the focus holds the spoken name back, so that eventFilter has the
            // newest to hand over. If "Score 87" becomes "Score 90" under the focus, the widget
            // keeps 87 until the focus leaves.
            m_name = value;
            if (!widget->hasFocus())
                widget->setAccessibleName(value);
        });
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            static_cast<QWidget*>(watched)->setAccessibleName(m_name);
        // False lets the event go on to the widget, which still has to handle its focus.
        return false;
    }

    QString m_name;
};

// Taken by the Tab key and read by its name; it paints a focus ring while the keyboard has put the focus on it.
class Reading : public Box {
public:
    Reading() : Box(StackLayout::Kind::overlay)
    {
        stack().setAlign(Align::fill);
        stack().collapseWhenEmpty();
        // Tab only, so a click on the figure does not take the focus away from a control in use.
        setFocusPolicy(Qt::TabFocus);
        setAccessibleRole(this, QAccessible::StaticText);
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        // Focus that comes for another reason, such as the window becoming active again, shows no
        // ring.
        m_showsFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        update();
        Box::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        m_showsFocus = false;
        update();
        Box::focusOutEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        Box::paintEvent(event);
        if (!m_showsFocus || !hasFocus())
            return;
        // Round as the card that it is or holds.
        double radius = std::max(6.0, surface().radius);
        // The largest of three radii wins: a box with radius 0 around a card with radius 18 gets a
        // ring of 18, and 6 is the least. Only the first item is looked at, and an empty stack is
        // allowed.
        if (const auto* content = dynamic_cast<const Box*>(stack().count() ? stack().itemAt(0)->widget() : nullptr))
            radius = std::max(radius, content->surface().radius);
        QPainter painter(this);
        preparePainter(painter, *this);
        paintFocusRing(painter, rect(), radius);
    }

private:
    bool m_showsFocus = false;
};

} // namespace

Box* View::wrapped() const
{
    // The View itself stays as it was; the caller has to go on with the returned box. An empty
    // View gives a box without content.
    auto* box = new Box(StackLayout::Kind::overlay);
    box->stack().setAlign(Align::fill);
    box->stack().collapseWhenEmpty();
    if (m_widget)
        box->stack().append(m_widget);
    return box;
}

View View::padding(int left, int top, int right, int bottom) const
{
    Box* box = bareBox(m_widget);
    // Margins inside a box with a set size would come out of that size, so such a box is wrapped.
    // After width(100), padding(8) leaves the inner box at 100 and adds 8 on either side of it.
    if (!box || !box->minimumSize().isNull() || box->maximumWidth() < QWIDGETSIZE_MAX)
        box = wrapped();
    // Margins add up: padding(8).padding(4) on a bare box without a set size gives 12 on each side
    // of the same box.
    box->stack().setContentsMargins(box->stack().contentsMargins() + QMargins(left, top, right, bottom));
    return box;
}

View View::width(int width) const
{
    m_widget->setFixedWidth(width);
    // Replaces the Expanding policy of an earlier fillWidth().
    setPolicy(m_widget, Qt::Horizontal, QSizePolicy::Fixed);
    return *this;
}

View View::height(int height) const
{
    m_widget->setFixedHeight(height);
    setPolicy(m_widget, Qt::Vertical, QSizePolicy::Fixed);
    return *this;
}

View View::minWidth(int width) const
{
    m_widget->setMinimumWidth(width);
    return *this;
}

View View::minHeight(int height) const
{
    m_widget->setMinimumHeight(height);
    return *this;
}

View View::maxWidth(int width) const
{
    m_widget->setMaximumWidth(width);
    return *this;
}

View View::fillWidth() const
{
    // Only the policy changes; a maximum width that was set before still limits the widget.
    setPolicy(m_widget, Qt::Horizontal, QSizePolicy::Expanding);
    return *this;
}

View View::fillHeight() const
{
    setPolicy(m_widget, Qt::Vertical, QSizePolicy::Expanding);
    return *this;
}

View View::aligned(Align align) const
{
    // A new box each time, because the alignment of an existing one already arranges its own
    // content. The outer box takes the free width and the content sits in it.
    Box* box = wrapped();
    box->stack().setKind(StackLayout::Kind::column);
    box->stack().setAlign(align);
    return View(box).fillWidth();
}

View View::background(Value<Surface> surface) const
{
    // A box just made by padding() is painted itself. One that has a surface is wrapped, so a
    // second background lies behind the first.
    Box* box = bareBox(m_widget) ? bareBox(m_widget) : wrapped();
    box->setProperty("hasSurface", true);
    follow(box, std::move(surface), [box](const Surface& value) { box->setSurface(value); });
    return box;
}

View View::background(Value<Tint> fill, double radius) const
{
    // A constant fill is read once, here. Any other is read again inside the lambda, so the
    // surface changes with it while the radius stays.
    if (fill.isConstant())
        return background(Surface{fill(), radius});
    return background([fill, radius] { return Surface{fill(), radius}; });
}

View View::visible(Value<bool> isVisible) const
{
    // Hiding needs no parent: a widget that was hidden explicitly stays hidden when its parent is
    // shown later.
    observe(m_widget, std::move(isVisible), [widget = m_widget](bool shown) {
        // Showing a widget that has no parent yet would open it as a window.
        if (!shown || widget->parentWidget())
            widget->setVisible(shown);
    });
    return *this;
}

View View::enabled(Value<bool> isEnabled) const
{
    follow(m_widget, std::move(isEnabled), [widget = m_widget](bool value) { widget->setEnabled(value); });
    return *this;
}

View View::help(Value<QString> text) const
{
    follow(m_widget, std::move(text), [widget = m_widget](const QString& value) {
        widget->setToolTip(plainToolTip(value));
        widget->setAccessibleDescription(value);
    });
    return *this;
}

View View::accessibilityLabel(Value<QString> text, QAccessible::Role role) const
{
    if (role != QAccessible::NoRole)
        setAccessibleRole(m_widget, role);
    // The proxy is the widget that really receives the focus, so the name belongs there. It is
    // looked up once, so it must be set before this modifier is called.
    QWidget* named = m_widget->focusProxy() ? m_widget->focusProxy() : m_widget;
    // A new name of the focused control is read out, as "Hide 14 sensors" after "Show 14 sensors" is pressed.
    follow(m_widget, std::move(text), [named, isFirst = true](const QString& value) mutable {
        named->setAccessibleName(value);
        // The first call only sets the name; each later one also reports the change.
        if (!std::exchange(isFirst, false))
            tellRenamed(named);
    });
    return *this;
}

View View::onTap(Action action, Surface hover) const
{
    Pressable* button = pressable(m_widget);
    button->hoverFill = hover.fill;
    button->setSurface({.radius = hover.radius});
    // With the button as context, the connection ends when the button is destroyed.
    QObject::connect(button, &QAbstractButton::clicked, button, std::move(action));
    return button;
}

QString labelledValue(const QString& label, const QString& value)
{
    return label.isEmpty() ? QString() : label + ": " + value;
}

View View::copyOnClick(Value<QString> text, Value<QString> label) const
{
    // Shared by the click and the follower below, so that the look of the button and what a click
    // does agree.
    const auto isCopyable = [](const QString& value) { return !value.isEmpty() && value != noValue; };
    Pressable* button = pressable(m_widget);
    // The text is read at the click, so the value of that moment is copied and not the one from
    // when the view was built.
    QObject::connect(button, &QAbstractButton::clicked, button, [=] {
        if (isCopyable(text()))
            copyWithToast(text());
    });
    // When the text becomes empty or noValue, the button gives up its hand cursor, its place in
    // the tab order and its hint, and a click does nothing.
    follow(button, text, [=](const QString& value) {
        const bool copies = isCopyable(value);
        button->setCursor(copies ? Qt::PointingHandCursor : Qt::ArrowCursor);
        button->setFocusPolicy(copies ? Qt::TabFocus : Qt::NoFocus);
        button->setToolTip(copies ? "Click to copy" : "");
        button->setAccessibleDescription(copies ? "Copies " + value : "");
    });
    // A label that is constant and empty leaves the name alone. One that can change is followed
    // even if it is empty now, since it may get a text later.
    if (!label.isConstant() || !label().isEmpty()) {
        follow<QString>(
            button, [=] { return labelledValue(label(), text()); },
            [button](const QString& name) { button->setAccessibleName(name); });
    }
    return button;
}

View View::reachable(Value<QString> name) const
{
    auto* reading = new Reading;
    reading->stack().append(m_widget);
    holdNameWhileFocused(reading, std::move(name));
    return reading;
}

void holdNameWhileFocused(QWidget* widget, Value<QString> name)
{
    // The widget is the parent and deletes the object with itself, so no pointer is kept. Call
    // this once per widget: a second object would write its own name to the same property.
    new HeldName(widget, std::move(name));
}

View View::contextMenu(MenuSource source) const
{
    setContextMenu(m_widget, std::move(source));
    return *this;
}

} // namespace pelorin
