#pragma once

#include "platform/FileDescriptor.h"
#include "platform/Run.h"
#include "platform/Task.h"

#include <QByteArrayList>
#include <QSocketNotifier>

#include <optional>

namespace pelorin {

enum class Transport { tcp, udp };

// A TCP or UDP socket that the main thread uses without ever blocking. Every wait ends when the token goes stale;
// whoever awaits keeps the connection alive until then.
class SocketConnection {
public:
    struct Arrivals {
        QByteArrayList messages;
        std::optional<QString> error;
        // The end of a TCP stream. UDP has none.
        bool isComplete = false;
    };

    SocketConnection(Transport transport, RunToken token) : m_transport(transport), m_token(std::move(token)) {}

    // Tries the host's addresses in turn. Both give the text of the error, if there is one.
    Task<std::optional<QString>> open(QString host, quint16 port);
    // One message at a time.
    Task<std::optional<QString>> send(QByteArray message);
    // Waits for something to arrive, and takes no more than the main thread can handle in one go.
    Task<Arrivals> receive();

private:
    Task<int> connect(QByteArray address, double timeout);
    Task<bool> becomesReady(QSocketNotifier::Type, std::optional<double> timeout = std::nullopt);

    Transport m_transport;
    RunToken m_token;
    FileDescriptor m_socket;
};

} // namespace pelorin
