/*
 * Broadcasts the count as a D-Bus signal, which expects no answer.
 */
#include "platform/LauncherBadge.h"

#include "platform/Bundle.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace pelorin {

void setLauncherBadge(int count)
{
    QDBusMessage update =
        QDBusMessage::createSignal("/org/pelorin/Pelorin/LauncherEntry", "com.canonical.Unity.LauncherEntry", "Update");
    // The count travels as a 64-bit integer, and count-visible turns false at 0, which hides the
    // badge.
    update << QString("application://%1.desktop").arg(Bundle::identifier)
           << QVariantMap{{"count", qint64(count)}, {"count-visible", count > 0}};
    QDBusConnection::sessionBus().send(update);
}

} // namespace pelorin
