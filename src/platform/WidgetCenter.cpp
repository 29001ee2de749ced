/*
 * Carries the request to reload as a D-Bus signal over the session bus: reloadAllTimelines() sends
 * it without waiting for an answer, and a handler given to onReload() runs when it arrives.
 */
#include "platform/WidgetCenter.h"

#include "platform/Bus.h"

namespace pelorin::WidgetCenter {

namespace {

const BusObject center{QDBusConnection::SessionBus, {}, "/org/pelorin/Pelorin", "org.pelorin.Pelorin.Widgets"};
const QString reloadSignal = "ReloadAllTimelines";

} // namespace

void reloadAllTimelines()
{
    center.connection().send(QDBusMessage::createSignal(center.path, center.interface, reloadSignal));
}

void onReload(QObject* owner, std::function<void()> handler)
{
    center.listen(owner, reloadSignal, [handler = std::move(handler)](const QVariantList&) { handler(); });
}

} // namespace pelorin::WidgetCenter
