#pragma once

#include "kit/View.h"

#include <QKeySequence>

namespace pelorin {

using Shortcut = QList<QKeySequence>;

// Ctrl and a key; Super with it answers too, for hands used to another keyboard.
Shortcut command(Qt::Key, Qt::KeyboardModifiers more = {});
// As the desktop writes keys: "Ctrl+R", "Ctrl+Return", "Super+Alt+L".
QString keysText(QKeyCombination);
// The first of the keys, which for command() is the one with Ctrl.
QString keysText(const Shortcut&);
inline const Shortcut defaultAction{Qt::Key_Return, Qt::Key_Enter};
inline const Shortcut cancelAction{Qt::Key_Escape};

// Runs the action for the keys while the owner is shown and enabled.
void addShortcut(QWidget* owner, Value<Shortcut>, Action);

struct ButtonLook {
    enum class Style { standard, prominent, borderless };
    enum class Size { small, regular, large };

    Style style = Style::standard;
    Size size = Size::regular;
    // The fill of a prominent button, the ink of the others.
    std::optional<Value<Tint>> tint;
    // A menu button with a title has an arrow unless this says otherwise.
    std::optional<QString> trailingSymbol;
};

inline const ButtonLook prominent{ButtonLook::Style::prominent};
inline const ButtonLook borderless{ButtonLook::Style::borderless};

// A button without a title shows only its symbol, and needs help() to be named.
struct Button : View {
    Button(Value<QString> title, Action, const ButtonLook& = {});
    Button(Value<QString> title, Value<QString> symbol, Action, const ButtonLook& = {});

    Button& shortcut(Value<Shortcut>);
};

View MenuButton(Value<QString> title, Value<QString> symbol, MenuSource, ButtonLook = {});

// Start and Stop of the diagnostics pages.
View RunButton(Value<bool> running, Action start, Action stop);

} // namespace pelorin
