/*
 * Builds switches, checkboxes and single-choice controls from plain views. Apart from Picker,
 * which opens a menu, they pass through checkable(), which makes a view a checkable button with an
 * accessible role. State runs in a circle: a press runs an action that sets the binding, and the
 * binding's new value comes back to the button through follow(). The binding therefore stays the
 * one source of truth.
 */
#include "kit/Controls.h"

#include "kit/Button.h"
#include "kit/Canvas.h"
#include "kit/Stacks.h"
#include "kit/Symbol.h"
#include "kit/Text.h"

#include <QVariantAnimation>

namespace pelorin {

namespace {

// The cast relies on onTap() yielding a Pressable as its widget; another widget type there would
// make it undefined behavior.
Pressable* checkable(View content, QAccessible::Role role, Value<bool> isChecked, Action action, double radius)
{
    auto* button = static_cast<Pressable*>(content.onTap(std::move(action), {.radius = radius}).widget());
    button->setCheckable(true);
    setAccessibleRole(button, role);
    follow(button, std::move(isChecked), [button](bool value) { button->setChecked(value); });
    return button;
}

// Reads the binding at the press, not when the control is built, so a change made elsewhere in
// between is respected.
Action flip(const Binding<bool>& isOn)
{
    return [isOn] { isOn.set(!isOn.get()); };
}

View segment(const Choice& choice)
{
    // The capture copies the Choice behind the reference, so the closure can outlive the list
    // given to Segmented.
    const Value<Tint> ink = [=] { return choice.isSelected() ? Tint::primary : Tint::secondary; };
    const View title = choice.symbol.isEmpty() ? View(Text{choice.title, Font::callout.medium(), ink}.lineLimit(1))
                                               : Label(choice.title, choice.symbol, Font::callout.medium(), ink);
    Pressable* button = checkable(Overlay{title}.padding(12, 0).height(26), QAccessible::RadioButton, choice.isSelected,
                                  choice.select, 7);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    follow(button, choice.isSelected, [button](bool isSelected) {
        button->setSurface(isSelected ? Surface{{Tint::control.light, 0xFF454A55}, 7, Tint::hairline}
                                      : Surface{.radius = 7});
    });
    return button;
}

} // namespace

View Toggle(Value<QString> name, Binding<bool> isOn)
{
    auto* slide = new QVariantAnimation;
    // The slide has no values until the first change, so at rest the position comes from the
    // binding: 0 for off, 1 for on.
    const Canvas track{[=](QPainter& painter, QRectF rect) {
        const double position =
            slide->state() == QAbstractAnimation::Running ? slide->currentValue().toDouble() : isOn.get();
        rect.adjust(2, 2, -2, -2);
        Surface{Tint::primary.opacity(0.18), capsule}.paint(painter, rect);
        Surface{Tint::accent.opacity(position), capsule}.paint(painter, rect);
        // At 40 by 24 the inset track is 36 by 20 and the knob 16. It starts at 2 when off and at
        // 2 + 16 = 18 when on, which leaves 2 px at either end.
        const double knob = rect.height() - 4;
        Surface{Tint::white, capsule}.paint(
            painter, {rect.x() + 2 + position * (rect.width() - rect.height()), rect.y() + 2, knob, knob});
    }};
    QWidget* canvas = track.widget();
    // The canvas owns the animation from here on, so the pointer held by its paint function lives
    // as long as the canvas.
    slide->setParent(canvas);
    slide->setDuration(120);
    QObject::connect(slide, &QVariantAnimation::valueChanged, canvas, [canvas] { canvas->update(); });
    onChange(canvas, isOn.get, [slide](bool value) {
        slide->setStartValue(value ? 0.0 : 1.0);
        slide->setEndValue(value ? 1.0 : 0.0);
        slide->start();
    });
    return View(checkable(track.size(40, 24), QAccessible::CheckBox, isOn.get, flip(isOn), capsule))
        .accessibilityLabel(std::move(name));
}

View Checkbox(Value<QString> title, Binding<bool> isOn)
{
    const Canvas box{[isOn](QPainter& painter, const QRectF& rect) {
        if (!isOn.get())
            return Surface{Tint::control, 4, Tint::primary.opacity(0.28)}.paint(painter, rect);
        Surface{Tint::accent, 4}.paint(painter, rect);
        paintSymbol(painter, "checkmark", rect.adjusted(2, 2, -2, -2), Tint::white);
    }};
    // The title and the padding are part of the pressed content, so a click on either flips the
    // box too.
    const View content = Row{box.size(16, 16), Text{std::move(title)}.lineLimit(1)}.spacing(6).padding(3);
    return checkable(content, QAccessible::CheckBox, isOn.get, flip(isOn), 6);
}

View Selectable(View face, Value<bool> isSelected, Action select, double cornerRadius)
{
    Pressable* button =
        checkable(face, QAccessible::RadioButton, std::move(isSelected), std::move(select), cornerRadius);
    button->hoverFill = Tint::primary.opacity(0.05);
    return button;
}

View Segmented(const QList<Choice>& choices, std::optional<int> width)
{
    Row segments;
    for (const Choice& choice : choices)
        segments.add(width ? segment(choice).fillWidth() : segment(choice));
    // The outer radius of 9 is the segments' 7 plus the padding of 2, which keeps the corners
    // concentric.
    const View control = segments.spacing(0).padding(2).background(Tint::quaternary, 9);
    return width ? control.width(*width) : control;
}

View Picker(Value<QList<Choice>> choices)
{
    // The first selected choice names the button; with none selected the title is empty.
    const auto title = [choices] {
        for (const Choice& choice : choices()) {
            if (choice.isSelected())
                return choice.title();
        }
        return QString();
    };
    // Built from the current choices at each call, since isChecked is a plain snapshot and not a
    // live value.
    const auto items = [choices] {
        MenuItems result;
        for (const Choice& choice : choices())
            result.push_back({.title = choice.title(), .action = choice.select, .isChecked = choice.isSelected()});
        return result;
    };
    return MenuButton(title, QString(), items, {.trailingSymbol = "chevron.up.chevron.down"});
}

} // namespace pelorin
