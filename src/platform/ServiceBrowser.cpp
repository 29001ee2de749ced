/*
 * Has Avahi browse for one service type over the system bus and hands on each matching name. The
 * constructor subscribes before it sends the request, so early announcements are not lost. Avahi's
 * browser object is freed by the destructor when its path is known by then, and otherwise by
 * start() once the reply comes.
 */
#include "platform/ServiceBrowser.h"

#include "platform/Bus.h"

#include <QDBusObjectPath>

namespace pelorin {

namespace {

BusObject avahi(const QString& path, const QString& interface)
{
    return {QDBusConnection::SystemBus, "org.freedesktop.Avahi", path, "org.freedesktop.Avahi." + interface};
}

void release(const QString& path)
{
    if (!path.isEmpty())
        avahi(path, "ServiceBrowser").call("Free");
}

} // namespace

ServiceBrowser::ServiceBrowser(const QString& type, std::function<void(const QString&)> found)
{
    // Avahi may announce what it has cached before it has told the browser's path, so the type tells them apart.
    avahi({}, "ServiceBrowser").listen(this, "ItemNew", [type, found](const QVariantList& item) {
        // The positions of the signal's arguments. In a shorter list value() returns an invalid
        // variant, whose empty text matches no real type.
        enum Field { interface, protocol, name, serviceType };
        if (item.value(serviceType).toString().compare(type, Qt::CaseInsensitive) == 0)
            found(item.value(name).toString());
    });
    start(type, m_run.start());
}

ServiceBrowser::~ServiceBrowser()
{
    release(m_path);
}

Task<> ServiceBrowser::start(QString type, RunToken token)
{
    constexpr int any = -1;
    const QDBusMessage reply = co_await avahi("/", "Server").call("ServiceBrowserNew", {any, any, type, "", 0U});
    const QString path = isReply(reply) ? reply.arguments().value(0).value<QDBusObjectPath>().path() : QString();
    // The object may have been destroyed during the wait, so its members may be touched only while
    // the token, which lives in the coroutine itself, is fresh.
    if (token.isStale())
        release(path);
    else
        m_path = path;
}

} // namespace pelorin
