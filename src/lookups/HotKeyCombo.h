#pragma once

#include <QString>

#include <optional>

namespace pelorin {

// A global shortcut as it is stored. The command bit stands for Super, option for Alt and control for Ctrl.
struct HotKeyCombo {
    enum Modifier : quint32 { command = 0x100, shift = 0x200, option = 0x800, control = 0x1000 };

    // Super+Alt+L unless told otherwise.
    quint32 keyCode = 37;
    quint32 modifiers = command | option;

    static std::optional<HotKeyCombo> fromJson(const QByteArray&);
    QByteArray toJson() const;

    QString displayText() const;
    Qt::KeyboardModifiers keyboardModifiers() const;

    bool operator==(const HotKeyCombo&) const = default;
};

QString keyName(quint32 keyCode);
quint32 carbonModifiers(Qt::KeyboardModifiers);

} // namespace pelorin
