#pragma once

#include "platform/Task.h"

#include <QDBusConnection>
#include <QDBusMessage>

// D-Bus without blocking the main thread. A missing bus or service is an ordinary error reply.
namespace pelorin {

struct BusObject {
    QDBusConnection::BusType bus;
    QString service;
    QString path;
    QString interface;

    QDBusConnection connection() const;
    Task<QDBusMessage> call(QString method, QVariantList arguments = {}, double timeout = 5) const;
    // Invalid, or empty, when the service does not answer.
    Task<QVariant> property(QString name) const;
    Task<QVariantMap> properties() const;

    // Calls the handler for each such signal while the owner lives. An empty service or path matches any.
    void listen(QObject* owner, const QString& signal, std::function<void(const QVariantList&)> handler) const;
    // The handler gets the changed properties of the interface.
    void listenToProperties(QObject* owner, std::function<void(const QVariantMap&)> handler) const;
};

inline bool isReply(const QDBusMessage& message)
{
    return message.type() == QDBusMessage::ReplyMessage;
}

} // namespace pelorin
