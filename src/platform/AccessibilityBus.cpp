#include "platform/AccessibilityBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace pelorin {

namespace {

// An event of the object with this id, on the connection that Qt's bridge opens to the accessibility bus and on the
// path it gives the object.
void sendObjectEvent(unsigned id, const QString& member, const QString& kind, int detail, const QVariant& data)
{
    const QDBusConnection bus("a11y");
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal("/org/a11y/atspi/accessible/" + QString::number(id),
                                                     "org.a11y.atspi.Event.Object", member);
    QDBusArgument application;
    application.beginStructure();
    application << bus.baseService() << QDBusObjectPath("/org/a11y/atspi/accessible/root");
    application.endStructure();
    signal << kind << detail << 0 << QVariant::fromValue(QDBusVariant(data)) << QVariant::fromValue(application);
    bus.send(signal);
}

} // namespace

void sendAccessibleStateChange(unsigned id, const QString& state, bool isOn)
{
    sendObjectEvent(id, "StateChanged", state, int(isOn), 0);
}

void sendAccessibleNameChange(unsigned id, const QString& name)
{
    sendObjectEvent(id, "PropertyChange", "accessible-name", 0, name);
}

} // namespace pelorin
