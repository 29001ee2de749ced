/*
 * Keeps the system-wide shortcut for the quick lookup in step with the stored settings. Saving a
 * combo writes it and registers anew; registering reads the combo back and holds a key grab while
 * the feature is enabled.
 */
#include "lookups/QuickLookupHotKey.h"

#include "platform/KeyCodes.h"
#include "platform/KeyGrab.h"

namespace pelorin {

namespace {

const QString comboKey = "quickLookupHotKey";

} // namespace

bool isQuickLookupEnabled()
{
    return quickLookupEnabled.value();
}

HotKeyCombo storedHotKeyCombo()
{
    // Stored data that can't be parsed falls back to the default combo.
    return HotKeyCombo::fromJson(Defaults::standard().get<QByteArray>(comboKey).value_or("")).value_or(HotKeyCombo());
}

QuickLookupHotKey& QuickLookupHotKey::shared()
{
    static QuickLookupHotKey hotKey;
    return hotKey;
}

QuickLookupHotKey::~QuickLookupHotKey() = default;

void QuickLookupHotKey::registerHotKey()
{
    // Released first, so a disabled feature or a key without a native code ends with no grab.
    unregister();
    const HotKeyCombo combo = storedHotKeyCombo();
    if (const auto key = KeyCodes::toNative(combo.keyCode); key && isQuickLookupEnabled())
        m_grab = std::make_unique<KeyGrab>(*key, combo.keyboardModifiers(), handler);
}

void QuickLookupHotKey::unregister()
{
    m_grab.reset();
}

void QuickLookupHotKey::save(HotKeyCombo combo)
{
    Defaults::standard().setData(comboKey, combo.toJson());
    registerHotKey();
}

} // namespace pelorin
