#include "platform/AccessibilityBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace pelorin {

void sendAccessibleStateChange(unsigned id, const QString& state, bool isOn)
{
    // The connection that Qt's bridge opens to the accessibility bus, and the paths it gives the objects.
    const QDBusConnection bus("a11y");
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal("/org/a11y/atspi/accessible/" + QString::number(id),
                                                     "org.a11y.atspi.Event.Object", "StateChanged");
    QDBusArgument application;
    application.beginStructure();
    application << bus.baseService() << QDBusObjectPath("/org/a11y/atspi/accessible/root");
    application.endStructure();
    signal << state << int(isOn) << 0 << QVariant::fromValue(QDBusVariant(0)) << QVariant::fromValue(application);
    bus.send(signal);
}

} // namespace pelorin
