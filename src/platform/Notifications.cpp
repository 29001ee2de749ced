/*
 * Shows notifications through the desktop's server on the session bus and runs a callback when one
 * is clicked. post() files the callback under the id that the server answers with; the
 * constructor's listeners find it again by that id when an action is invoked, and drop it when the
 * notification closes.
 */
#include "platform/Notifications.h"

#include "platform/Bundle.h"
#include "platform/Bus.h"

namespace pelorin {

namespace {

const BusObject server{QDBusConnection::SessionBus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                       "org.freedesktop.Notifications"};

// A server that is started on demand can take a while.
constexpr double patience = 25;

} // namespace

NotificationCenter::NotificationCenter()
{
    server.listen(this, "ActionInvoked", [this](const QVariantList& arguments) {
        // The function is copied out of the table before it runs, so it may itself post or remove
        // entries. An unknown id gives an empty function and is passed over.
        if (const auto action = m_clickActions.value(arguments.value(0).toUInt()))
            action();
    });
    server.listen(this, "NotificationClosed",
                  [this](const QVariantList& arguments) { m_clickActions.remove(arguments.value(0).toUInt()); });
}

NotificationCenter& NotificationCenter::shared()
{
    static auto* center = new NotificationCenter;
    return *center;
}

Task<NotificationStatus> NotificationCenter::status()
{
    const QDBusMessage reply = co_await server.call("GetCapabilities", {}, patience);
    co_return isReply(reply) ? NotificationStatus::authorized : NotificationStatus::denied;
}

Task<uint> NotificationCenter::post(Notification notification, std::function<void()> onClick, uint replacing)
{
    const QDBusMessage capabilities = co_await server.call("GetCapabilities", {}, patience);
    if (!isReply(capabilities))
        co_return 0u;
    // The ampersand goes first, or it would escape the other replacements again: "a<b" must become
    // "a&lt;b", not "a&amp;lt;b".
    if (capabilities.arguments().value(0).toStringList().contains("body-markup"))
        notification.body.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");

    constexpr int standardLifetime = -1;
    constexpr int untilClosed = 0;
    const QString application = Bundle::identifier;
    QVariantMap hints{{"desktop-entry", application}};
    if (!notification.isProgress)
        hints.insert("sound-name", "message-new-instant");
    // A notification that nothing answers to offers nothing to click.
    const QStringList actions = onClick ? QStringList{"default", "Open"} : QStringList();
    // The order and types are those of the Notify call, so the id must stay unsigned and the
    // lifetime a signed int.
    const QVariantList arguments{
        "Pelorin",         replacing, application, notification.title,
        notification.body, actions,   hints,       notification.isProgress ? untilClosed : standardLifetime};
    const QDBusMessage reply = co_await server.call("Notify", arguments, patience);
    if (!isReply(reply))
        co_return 0u;
    const uint id = reply.arguments().value(0).toUInt();
    if (onClick)
        m_clickActions.insert(id, std::move(onClick));
    co_return id;
}

} // namespace pelorin
