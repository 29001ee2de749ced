#pragma once

#include "network-status/ConnRow.h"
#include "network-status/ProcessMonitor.h"
#include "platform/WorkerPool.h"

#include <QSet>

namespace pelorin {

// Blocks. Only an address literal is looked up.
std::optional<QString> reverseLookup(const QString& address);

// Every process that has connections, with its rates and the names of its peers.
class ConnectionMonitor : public OnDemandMonitor {
public:
    struct Sources {
        std::function<Task<QList<ConnRow>>()> rows;
        // Runs on a worker thread.
        std::function<std::optional<QString>(const QString& address)> name;
    };

    ConnectionMonitor(Clock& clock, const ProcessMonitor& processes, Sources sources = {sample, reverseLookup})
        : OnDemandMonitor(clock, 3), m_processes(processes), m_sources(std::move(sources))
    {
    }
    static ConnectionMonitor& shared();

    static Task<QList<ConnRow>> sample();

    QProperty<QList<ConnRow>> rows;
    QProperty<bool> loaded;

private:
    Task<> pass() override;
    void resolveRemoteHost(ConnRow& connection);
    Task<> lookUpName(QString address);

    const ProcessMonitor& m_processes;
    Sources m_sources;
    // Also holds the addresses that have no name.
    QHash<QString, std::optional<QString>> m_names;
    QSet<QString> m_resolving;
    WorkerPool m_resolvers{"reverseDNS", 4};
};

} // namespace pelorin
