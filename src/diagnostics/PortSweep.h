#pragma once

#include "core/NetProbe.h"
#include "platform/Run.h"

#include <vector>

namespace pelorin {

struct OpenPort {
    quint16 port = 0;
    QString service;
    // The time to connect, in milliseconds.
    double rtt = 0;

    bool operator==(const OpenPort&) const = default;
};

// Tries to connect to the ports of one host in their order, many at a time on one thread.
class PortSweep {
public:
    static constexpr size_t mostInFlight = 64;

    struct Progress {
        int scanned = 0;
        QList<OpenPort> open;
    };

    PortSweep(NetProbe::Target, QList<quint16> ports, double timeout);

    // Blocks until every port is done or the token goes stale. Some twenty times a second, and at the end, it reports
    // what has been finished since the last report.
    void run(const RunToken&, const std::function<void(Progress)>& report);

private:
    struct Attempt {
        FileDescriptor socket;
        quint16 port;
        double start;
    };

    bool isDone() const { return m_next == m_ports.size() && m_attempts.empty(); }
    bool canBegin() const { return m_next < m_ports.size() && m_attempts.size() < mostInFlight; }
    void beginNext();
    void collect(double deadline);

    NetProbe::Target m_target;
    QList<quint16> m_ports;
    double m_timeout;
    qsizetype m_next = 0;
    // Oldest first.
    std::vector<Attempt> m_attempts;
    Progress m_progress;
};

} // namespace pelorin
