/*
 * Converts a stored shortcut to and from JSON, display text and Qt modifiers. One table links each
 * stored modifier bit to its Qt flag and its name, and the three modifier conversions all loop
 * over it. A modifier added there is therefore picked up by all of them.
 */
#include "lookups/HotKeyCombo.h"

#include "core/Json.h"
#include "platform/KeyCodes.h"

#include <QJsonDocument>

namespace pelorin {

namespace {

struct ModifierKey {
    HotKeyCombo::Modifier stored;
    Qt::KeyboardModifier pressed;
    const char* name;
};

// In the order in which the desktop writes them.
constexpr ModifierKey modifierKeys[] = {
    {HotKeyCombo::command, Qt::MetaModifier, "Super"},
    {HotKeyCombo::control, Qt::ControlModifier, "Ctrl"},
    {HotKeyCombo::option, Qt::AltModifier, "Alt"},
    {HotKeyCombo::shift, Qt::ShiftModifier, "Shift"},
};

} // namespace

std::optional<HotKeyCombo> HotKeyCombo::fromJson(const QByteArray& data)
{
    const QJsonObject object = QJsonDocument::fromJson(data).object();
    // Malformed JSON gives an empty object, and a missing or mistyped number becomes -1. That
    // fails the range check below, as does a number too large for 32 bits.
    const qint64 code = jsonAs<qint64>(object["keyCode"]).value_or(-1);
    const qint64 mask = jsonAs<qint64>(object["modifiers"]).value_or(-1);
    if (!std::in_range<quint32>(code) || !std::in_range<quint32>(mask))
        return std::nullopt;
    return HotKeyCombo{quint32(code), quint32(mask)};
}

QByteArray HotKeyCombo::toJson() const
{
    // The default combo has the mask 0x100 | 0x800 = 2304 and is written as
    // {"keyCode":37,"modifiers":2304}.
    return QJsonDocument(QJsonObject{{"keyCode", qint64(keyCode)}, {"modifiers", qint64(modifiers)}})
        .toJson(QJsonDocument::Compact);
}

QString HotKeyCombo::displayText() const
{
    QStringList keys;
    for (const ModifierKey& key : modifierKeys) {
        if (modifiers & key.stored)
            keys.append(key.name);
    }
    // The key comes last, after its modifiers in table order: mask 0x900 gives "Super+Alt+" and
    // the key's name.
    return (keys << keyName(keyCode)).join('+');
}

Qt::KeyboardModifiers HotKeyCombo::keyboardModifiers() const
{
    Qt::KeyboardModifiers pressed;
    for (const ModifierKey& key : modifierKeys)
        pressed.setFlag(key.pressed, modifiers & key.stored);
    return pressed;
}

QString keyName(quint32 keyCode)
{
    return KeyCodes::label(keyCode).value_or("?");
}

quint32 carbonModifiers(Qt::KeyboardModifiers pressed)
{
    quint32 mask = 0;
    // Modifiers that the table lacks, such as the keypad flag, are dropped.
    for (const ModifierKey& key : modifierKeys)
        mask |= pressed & key.pressed ? key.stored : 0;
    return mask;
}

} // namespace pelorin
