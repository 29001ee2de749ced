/*
 * Builds push buttons, menu buttons and the start and stop button from a Pressable, and turns key
 * combinations into shortcuts and text. The Button constructor picks fixed measures by size and
 * style, lays symbol, title and trailing symbol in a row, and lets the surface follow the state of
 * the button. What is shown is decided once, while texts, tints and keys may be functions that are
 * read again when what they depend on changes. MenuButton and RunButton are such buttons with
 * their own click action and look.
 */
#include "kit/Button.h"

#include "kit/Stacks.h"
#include "kit/Symbol.h"
#include "kit/Text.h"

#include <QShortcut>

namespace pelorin {

namespace {

using Style = ButtonLook::Style;

struct Metrics {
    Font font;
    int height;
    int padding;
};

Metrics metrics(const ButtonLook& look)
{
    // In the order of ButtonLook::Size, whose value is the index; a new size needs its entry at
    // the same place.
    const Metrics sizes[] = {
        {Font::caption.medium(), 22, 9}, {Font::body.medium(), 30, 12}, {Font::body.semibold(), 36, 18}};
    Metrics result = sizes[int(look.size)];
    // Without a fill the button can sit closer to its neighbours: a regular one goes from 30 high
    // with a padding of 12 to 24 and 6.
    if (look.style == Style::borderless) {
        result.height -= 6;
        result.padding /= 2;
    }
    return result;
}

// A disabled prominent button takes the standard look: a faded accent fill still reads as the default action.
Style shownStyle(const ButtonLook& look, const Pressable& button)
{
    return look.style == Style::prominent && !button.isAvailable ? Style::standard : look.style;
}

Value<Tint> ink(const ButtonLook& look, const Pressable& button)
{
    // The tint of a prominent button is its fill, so it does not colour the ink.
    if (look.style != Style::prominent)
        return look.tint.value_or(look.style == Style::borderless ? Tint::accent : Tint::primary);
    // White would be lost on the standard surface that a disabled prominent button takes, so the
    // ink changes along with shownStyle(). The reference is good while the button lives, and the
    // button's own content holds this function.
    return [&button] { return button.isAvailable ? Tint::white : Tint::primary; };
}

Surface surface(const ButtonLook& look, const Pressable& button)
{
    const double radius = look.size == ButtonLook::Size::large ? 10 : look.size == ButtonLook::Size::small ? 6 : 8;
    switch (shownStyle(look, button)) {
    case Style::standard: return {Tint::control, radius, Tint::primary.opacity(0.14)};
    case Style::prominent: return {legibleFill(look.tint.value_or(Tint::accent)(), Tint::white), radius};
    case Style::borderless: return {.radius = radius};
    }
    Q_UNREACHABLE();
}

bool isBlank(const Value<QString>& text)
{
    // A text that is computed counts as present even while it is empty, because the constructor
    // decides once whether to make room for it.
    return text.isConstant() && text().isEmpty();
}

} // namespace

Shortcut command(Qt::Key key, Qt::KeyboardModifiers more)
{
    // The combination with Ctrl has to come first, since keysText() shows the first one.
    return {QKeyCombination(more | Qt::ControlModifier, key), QKeyCombination(more | Qt::MetaModifier, key)};
}

QString keysText(QKeyCombination keys)
{
    // The order here is the order in the text, whatever the order in the code that combined them:
    // Shift and Ctrl with R give "Ctrl+Shift+R". Qt itself would write Meta where this says Super.
    const std::pair<Qt::KeyboardModifier, const char*> names[] = {{Qt::ControlModifier, "Ctrl+"},
                                                                  {Qt::MetaModifier, "Super+"},
                                                                  {Qt::AltModifier, "Alt+"},
                                                                  {Qt::ShiftModifier, "Shift+"}};
    QString text;
    for (const auto& [modifier, name] : names) {
        if (keys.keyboardModifiers() & modifier)
            text += name;
    }
    return text + QKeySequence(keys.key()).toString(QKeySequence::PortableText);
}

QString keysText(const Shortcut& keys)
{
    // Takes the first combination of the first sequence; no keys at all give an empty text.
    return keys.isEmpty() || keys.first().isEmpty() ? QString() : keysText(keys.first()[0]);
}

void addShortcut(QWidget* owner, Value<Shortcut> keys, Action action)
{
    // A child of the owner, so it goes with it.
    auto* shortcut = new QShortcut(owner);
    QObject::connect(shortcut, &QShortcut::activated, owner, std::move(action));
    follow(owner, std::move(keys), [shortcut](const Shortcut& value) { shortcut->setKeys(value); });
}

Button::Button(Value<QString> title, Action action, const ButtonLook& look)
    : Button(std::move(title), QString(), std::move(action), look)
{
}

Button::Button(Value<QString> title, Value<QString> symbol, Action action, const ButtonLook& look) : View(new Pressable)
{
    auto* button = &as<Pressable>();
    const auto [font, height, padding] = metrics(look);
    Row content;
    content.spacing(6);
    if (!isBlank(symbol))
        content.add(Symbol{symbol, font.size + 1, ink(look, *button)});
    if (!isBlank(title))
        content.add(Text{title, font, ink(look, *button)}.lineLimit(1));
    if (!title.isConstant()) {
        // The button is named by its title, and a screen reader reads out a new name of the focused control, such as
        // "Press shortcut…" or "Stop".
        follow<QString>(button, title, [button, isFirst = true](const QString&) mutable {
            // follow() hands over the present title at once, which is no new name and must not be
            // read out.
            if (std::exchange(isFirst, false))
                return;
            tellRenamed(button);
        });
    }
    // An empty trailing symbol counts as none, which lets a caller of MenuButton() turn the arrow
    // off.
    if (!look.trailingSymbol.value_or("").isEmpty())
        content.add(Symbol{*look.trailingSymbol, font.size - 2, Tint::secondary});

    // A lone symbol is font.size + 1 wide, so this makes the button about square: a font size of
    // 13 in a height of 30 gives 8 on either side of 14, which is 30 again.
    const int side = isBlank(title) ? (height - int(font.size) - 1) / 2 : padding;
    button->stack().append(content.widget());
    button->stack().setContentsMargins(side, 0, side, 0);
    button->setFixedHeight(height);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    button->hoverFill = look.style == Style::prominent ? Tint::black.opacity(0.1) : Tint::primary.opacity(0.06);
    // Copies the look, because the function outlives the constructor's parameter.
    follow<Surface>(
        button, [look, button] { return surface(look, *button); },
        [button](const Surface& value) { button->setSurface(value); });
    if (action)
        QObject::connect(button, &QAbstractButton::clicked, button, std::move(action));
}

Button& Button::shortcut(Value<Shortcut> keys)
{
    // Goes through click(), so that the keys do what the mouse does, and nothing while the button
    // is disabled.
    addShortcut(widget(), std::move(keys), [button = &as<Pressable>()] { button->click(); });
    return *this;
}

View MenuButton(Value<QString> title, Value<QString> symbol, MenuSource source, ButtonLook look)
{
    if (!isBlank(title) && !look.trailingSymbol && look.style != Style::prominent)
        look.trailingSymbol = "chevron.down";
    auto* button = static_cast<QAbstractButton*>(Button{title, symbol, nullptr, look}.widget());
    setAccessibleRole(button, QAccessible::ButtonMenu);
    // Asks the source at each click, so the menu shows the state of that moment.
    QObject::connect(button, &QAbstractButton::clicked, button, [button, source] { popUpMenuBelow(button, source()); });
    return button;
}

View RunButton(Value<bool> running, Action start, Action stop)
{
    const ButtonLook look{.style = Style::prominent, .tint = [=] { return running() ? Tint::red : Tint::accent; }};
    // Title, symbol, action and keys each ask running() for themselves, so one button serves both
    // states. Return and the keypad's Enter are different keys and both start, which makes four
    // sequences; the help names the first.
    return Button{[=] { return running() ? "Stop" : "Start"; }, [=] { return running() ? "stop.fill" : "play.fill"; },
                  [=] { running() ? stop() : start(); }, look}
        .shortcut(
            [=] { return running() ? command(Qt::Key_Period) : command(Qt::Key_Return) + command(Qt::Key_Enter); })
        .help([=] {
            return running() ? "Stop (" + keysText(command(Qt::Key_Period)) + ')'
                             : "Start (" + keysText(command(Qt::Key_Return)) + ')';
        })
        .minWidth(80);
}

} // namespace pelorin
