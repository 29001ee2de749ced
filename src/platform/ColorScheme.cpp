/*
 * Reports the desktop's preference for dark windows from the settings portal on the session bus.
 * watchDesktopColorScheme() subscribes to changes before it asks for the current value, and both
 * answers pass through isDark().
 */
#include "platform/ColorScheme.h"

#include "platform/Bus.h"

#include <QDBusVariant>
#include <QPointer>

namespace pelorin {

namespace {

const BusObject portal{QDBusConnection::SessionBus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                       "org.freedesktop.portal.Settings"};
const QVariantList colorSchemeKey{"org.freedesktop.appearance", "color-scheme"};

bool isDark(QVariant scheme)
{
    // The portal wraps the answer to Read twice.
    while (scheme.metaType() == QMetaType::fromType<QDBusVariant>())
        scheme = scheme.value<QDBusVariant>().variant();
    // The portal defines 1 as dark, 2 as light and 0 as no preference; a missing value converts to
    // 0 and so isn't dark.
    return scheme.toUInt() == 1;
}

Task<> readColorScheme(QPointer<QObject> owner, std::function<void(bool)> handler)
{
    const QDBusMessage reply = co_await portal.call("Read", colorSchemeKey);
    // The owner may be destroyed while the call is under way.
    if (owner && isReply(reply))
        handler(isDark(reply.arguments().value(0)));
}

} // namespace

void watchDesktopColorScheme(QObject* owner, std::function<void(bool)> handler)
{
    portal.listen(owner, "SettingChanged", [handler](const QVariantList& arguments) {
        if (arguments.mid(0, 2) == colorSchemeKey)
            handler(isDark(arguments.value(2)));
    });
    readColorScheme(owner, handler);
}

} // namespace pelorin
