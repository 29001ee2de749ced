#pragma once

#include "diagnostics/SocketConnection.h"
#include "diagnostics/SocketLine.h"
#include "platform/Clock.h"
#include "platform/Observed.h"

namespace pelorin {

enum class LineEnding { none, crlf };

// A free-form TCP or UDP session with one host, and the log of what happened. The log outlasts the sessions.
class SocketClientModel {
public:
    enum class State { idle, connecting, ready, failed };
    static constexpr int mostLines = 500;

    explicit SocketClientModel(Clock& clock = Clock::system()) : m_clock(clock) {}

    // Closes the current session first. Bad input is reported in the log.
    void connect(const QString& host, const QString& port, Transport);
    void disconnect();
    // Ignored unless the session is ready. Only text gets the line ending.
    void send(const QString& message, ByteFormat, LineEnding);

    bool isActive() const { return state == State::connecting || state == State::ready; }

    QProperty<State> state{State::idle};
    // Oldest first.
    Observed<QList<SocketLine>> lines;

private:
    using Connection = std::shared_ptr<SocketConnection>;

    Task<> open(QString host, quint16 port, Transport, RunToken);
    Task<> receive(Connection, RunToken);
    Task<> sendQueued(Connection, RunToken);
    void append(SocketLine::Kind, const QString& text, std::optional<QByteArray> data = std::nullopt);

    Clock& m_clock;
    Run m_session;
    // Present while the session is ready.
    Connection m_connection;
    // The first is on its way.
    QByteArrayList m_outbox;
};

} // namespace pelorin
