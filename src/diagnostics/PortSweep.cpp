#include "diagnostics/PortSweep.h"

#include "diagnostics/ServiceNames.h"
#include "platform/Clock.h"
#include "platform/Socket.h"

#include <poll.h>

namespace pelorin {

namespace {

constexpr double reportInterval = 0.05;

} // namespace

PortSweep::PortSweep(NetProbe::Target target, QList<quint16> ports, double timeout)
    : m_target(std::move(target)), m_ports(std::move(ports)), m_timeout(timeout)
{
}

void PortSweep::run(const RunToken& token, const std::function<void(Progress)>& report)
{
    double nextReport = monotonicSeconds() + reportInterval;
    while (!isDone() && !token.isStale()) {
        // Looking after every single connect keeps the time spent on the others out of a port's connect time.
        if (canBegin())
            beginNext();
        if (!m_attempts.empty())
            collect(canBegin() ? 0 : std::min(nextReport, m_attempts.front().start + m_timeout));
        if (monotonicSeconds() >= nextReport || isDone()) {
            report(std::exchange(m_progress, {}));
            nextReport = monotonicSeconds() + reportInterval;
        }
    }
}

void PortSweep::beginNext()
{
    const quint16 port = m_ports.at(m_next++);
    const double start = monotonicSeconds();
    Socket::Connection connection = Socket::beginConnect(Socket::withPort(m_target.storage, port));
    if (connection.error == 0)
        m_attempts.push_back({std::move(connection.socket), port, start});
    else
        ++m_progress.scanned;
}

// Waits for an answer until the deadline, then ends the attempts that are answered or overdue.
void PortSweep::collect(double deadline)
{
    std::array<pollfd, mostInFlight> answers;
    for (size_t index = 0; index < m_attempts.size(); ++index)
        answers[index] = {.fd = m_attempts[index].socket.get(), .events = POLLOUT};
    const double asked = monotonicSeconds();
    poll(answers.data(), m_attempts.size(), int(std::ceil(std::max(deadline - asked, 0.0) * 1000)));

    const double now = monotonicSeconds();
    for (size_t index = 0; index < m_attempts.size(); ++index) {
        auto& [socket, port, start] = m_attempts[index];
        const bool isAnswered = answers[index].revents != 0;
        if (isAnswered && Socket::connectionError(socket) == 0)
            m_progress.open.append({port, serviceName(port), (now - start) * 1000});
        if (isAnswered || asked >= start + m_timeout)
            socket = {};
    }
    m_progress.scanned += int(std::erase_if(m_attempts, [](const Attempt& each) { return !each.socket.isOpen(); }));
}

} // namespace pelorin
