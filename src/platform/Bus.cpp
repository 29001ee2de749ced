/*
 * Wraps D-Bus calls and signals so that a caller awaits a reply or gets a callback. property(),
 * properties() and listenToProperties() address the standard properties interface of the same
 * object and build on call() and listen(). A failed call comes back as an error message, which the
 * property readers turn into an empty value.
 */
#include "platform/Bus.h"

#include "platform/Completion.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>

namespace pelorin {

namespace {

const QString propertiesInterface = "org.freedesktop.DBus.Properties";

// Qt connects a D-Bus signal to a slot of a QObject, so this object carries the handler. As a
// child of the owner it is deleted with it, which ends the subscription.
class SignalReceiver : public QObject {
    Q_OBJECT

public:
    SignalReceiver(QObject* owner, std::function<void(const QVariantList&)> handler)
        : QObject(owner), m_handler(std::move(handler))
    {
    }

    Q_SLOT void receive(const QDBusMessage& message) { m_handler(message.arguments()); }

private:
    std::function<void(const QVariantList&)> m_handler;
};

} // namespace

QDBusConnection BusObject::connection() const
{
    return bus == QDBusConnection::SystemBus ? QDBusConnection::systemBus() : QDBusConnection::sessionBus();
}

Task<QDBusMessage> BusObject::call(QString method, QVariantList arguments, double timeout) const
{
    if (!connection().isConnected())
        co_return QDBusMessage::createError(QDBusError::Disconnected, "There is no bus.");
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);

    Completion<QDBusMessage> reply;
    // The timeout goes from seconds to milliseconds, so 5 becomes 5000. The watcher and the reply
    // both live in the coroutine's frame, which is why the lambda may refer to them across the
    // wait.
    QDBusPendingCallWatcher watcher(connection().asyncCall(message, int(timeout * 1000)));
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &watcher, [&] { reply.resolve(watcher.reply()); });
    co_return co_await reply;
}

Task<QVariant> BusObject::property(QString name) const
{
    // The temporary BusObject lives until the whole co_await expression is done, so call() can
    // still use its members after a suspension.
    const QDBusMessage reply =
        co_await BusObject{bus, service, path, propertiesInterface}.call("Get", {interface, name});
    co_return isReply(reply) ? reply.arguments().value(0).value<QDBusVariant>().variant() : QVariant();
}

Task<QVariantMap> BusObject::properties() const
{
    const QDBusMessage reply = co_await BusObject{bus, service, path, propertiesInterface}.call("GetAll", {interface});
    co_return isReply(reply) ? qdbus_cast<QVariantMap>(reply.arguments().value(0)) : QVariantMap();
}

void BusObject::listen(QObject* owner, const QString& signal, std::function<void(const QVariantList&)> handler) const
{
    connection().connect(service, path, interface, signal, new SignalReceiver(owner, std::move(handler)),
                         SLOT(receive(QDBusMessage)));
}

void BusObject::listenToProperties(QObject* owner, std::function<void(const QVariantMap&)> handler) const
{
    BusObject{bus, service, path, propertiesInterface}.listen(
        owner, "PropertiesChanged",
        [interface = interface, handler = std::move(handler)](const QVariantList& arguments) {
            // PropertiesChanged comes for every interface on the path, with the interface's name
            // first and the changed values second. The third argument, names without values, is
            // not passed on.
            if (arguments.size() >= 2 && arguments[0] == interface)
                handler(qdbus_cast<QVariantMap>(arguments[1]));
        });
}

} // namespace pelorin

#include "Bus.moc"
