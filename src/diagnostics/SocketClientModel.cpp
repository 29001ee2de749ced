#include "diagnostics/SocketClientModel.h"

#include "core/Strings.h"
#include "diagnostics/HexBytes.h"

namespace pelorin {

namespace {

using Kind = SocketLine::Kind;

// The rest between two reads, which leaves the main thread to the window however fast the peer sends.
constexpr double receivePause = 0.03;

QByteArray textBytes(const QString& message, LineEnding ending)
{
    if (ending == LineEnding::none)
        return message.toUtf8();
    // Every line of a pasted text ends as the last one does, whichever break it came with.
    QString lines = message;
    lines.replace("\r\n", "\n").replace('\r', '\n').replace('\n', "\r\n");
    return lines.toUtf8() + "\r\n";
}

} // namespace

void SocketClientModel::connect(const QString& host, const QString& portText, Transport transport)
{
    disconnect();
    const qint64 port = parseInteger(trimmedOfSpaces(portText)).value_or(0);
    const QString name = trimmedOfSpaces(host);
    if (port < 1 || port > 65535 || name.isEmpty())
        return append(Kind::error, "Enter a host and a port (1–65535).");

    state = State::connecting;
    const QString protocol = transport == Transport::udp ? "UDP" : "TCP";
    append(Kind::info, "Connecting to " + host + ':' + QString::number(port) + " over " + protocol + "…");
    open(name, quint16(port), transport, m_session.start());
}

void SocketClientModel::disconnect()
{
    m_session.stop();
    m_connection.reset();
    m_outbox.clear();
    if (isActive())
        state = State::idle;
}

void SocketClientModel::send(const QString& message, ByteFormat format, LineEnding ending)
{
    if (!m_connection)
        return;
    const std::optional<QByteArray> bytes =
        format == ByteFormat::hex ? bytesFromHex(message) : std::optional(textBytes(message, ending));
    if (!bytes)
        return append(Kind::error, "Hex needs an even number of digits.");
    m_outbox.append(*bytes);
    if (m_outbox.size() == 1)
        sendQueued(m_connection, m_session.token());
}

Task<> SocketClientModel::open(QString host, quint16 port, Transport transport, RunToken token)
{
    const auto connection = std::make_shared<SocketConnection>(transport, token);
    const auto error = co_await connection->open(host, port);
    if (token.isStale())
        co_return;
    if (error) {
        state = State::failed;
        append(Kind::error, *error);
        co_return;
    }
    m_connection = connection;
    state = State::ready;
    append(Kind::info,
           transport == Transport::udp ? "Ready. UDP is connectionless, so replies show up here." : "Connected.");
    receive(connection, token);
}

Task<> SocketClientModel::receive(Connection connection, RunToken token)
{
    while (!token.isStale()) {
        const auto [messages, error, isComplete] = co_await connection->receive();
        if (token.isStale())
            co_return;
        for (const QByteArray& message : messages)
            append(Kind::received, {}, message);
        if (error || isComplete) {
            append(error ? Kind::error : Kind::info, error.value_or("Closed by the server."));
            co_return disconnect();
        }
        co_await m_clock.sleep(receivePause, token);
    }
}

Task<> SocketClientModel::sendQueued(Connection connection, RunToken token)
{
    while (!m_outbox.isEmpty()) {
        const auto error = co_await connection->send(m_outbox.first());
        if (token.isStale())
            co_return;
        const QByteArray message = m_outbox.takeFirst();
        if (error)
            append(Kind::error, *error);
        else
            append(Kind::sent, {}, message);
    }
}

void SocketClientModel::append(Kind kind, const QString& text, std::optional<QByteArray> data)
{
    lines.modify([&](QList<SocketLine>& log) {
        log.append({QUuid::createUuid(), m_clock.now(), kind, std::move(data), text});
        if (log.size() > mostLines)
            log.removeFirst();
    });
}

} // namespace pelorin
