/*
 * Samples the connections on each pass, adds the rates of their processes and the host names of
 * their peers, and publishes the result as rows. Names are looked up in the background and cached
 * in m_names, so a pass never waits for them and a new name appears in a later pass. Coroutines
 * check their token after each wait before they touch the monitor.
 */
#include "network-status/ConnectionMonitor.h"

#include "core/SharedSuite.h"
#include "network-status/NetworkDemo.h"
#include "platform/Socket.h"
#include "platform/TrafficReport.h"

#include <netdb.h>

namespace pelorin {

std::optional<QString> reverseLookup(const QString& address)
{
    // With AI_NUMERICHOST the text is only parsed, never resolved, so a host name fails here
    // without a query.
    const addrinfo hints{.ai_flags = AI_NUMERICHOST};
    addrinfo* list = nullptr;
    if (getaddrinfo(qUtf8Printable(address), nullptr, &hints, &list) != 0)
        return std::nullopt;
    const auto name = Socket::name({reinterpret_cast<const char*>(list->ai_addr), list->ai_addrlen}, NI_NAMEREQD);
    // The list owns the socket address used above, so it is freed only after the name is read.
    freeaddrinfo(list);
    // An answer that merely repeats the address counts as no name.
    return name == address ? std::nullopt : name;
}

ConnectionMonitor& ConnectionMonitor::shared()
{
    static ConnectionMonitor monitor(Clock::system(), ProcessMonitor::shared());
    return monitor;
}

Task<QList<ConnRow>> ConnectionMonitor::sample()
{
    // Reading and parsing run on a worker. A report that can't be had counts as empty text and
    // gives no rows.
    return WorkerPool::shared().run([] { return parseConnectionLines(TrafficReport::connections().value_or("")); });
}

Task<> ConnectionMonitor::pass()
{
    const RunToken token = lifetime();
    QList<ConnRow> fresh = isDemoMode() ? demoConnectionRows() : co_await m_sources.rows();
    if (token.isStale())
        co_return;
    const QList<ProcessTraffic> busy = m_processes.all;
    for (ConnRow& process : fresh) {
        // A process without measured traffic keeps its rates absent, which differs from a rate of
        // zero.
        if (const auto traffic = std::ranges::find(busy, process.pid, &ProcessTraffic::pid); traffic != busy.end()) {
            process.rateUp = traffic->up;
            process.rateDown = traffic->down;
        }
        for (ConnRow& connection : process.children)
            resolveRemoteHost(connection);
    }
    rows = fresh;
    loaded = true;
}

void ConnectionMonitor::resolveRemoteHost(ConnRow& connection)
{
    constexpr qsizetype mostPending = 16;
    const QString address = endpointHost(connection.remote);
    // The sample connections bring their own host names, and their addresses are not looked up.
    if (address.isEmpty() || isDemoMode())
        return;
    // A cached address without a name is also found here, so it isn't asked for again. Addresses
    // beyond the 16 pending ones are not queued: the next pass comes across them anew.
    if (const auto known = m_names.constFind(address); known != m_names.cend())
        connection.remoteHost = *known;
    else if (m_resolving.size() < mostPending && !m_resolving.contains(address))
        lookUpName(address);
}

// The address is taken by value because the coroutine outlives the caller's string.
Task<> ConnectionMonitor::lookUpName(QString address)
{
    const RunToken token = lifetime();
    // Marked before the wait, so that other connections to the same peer don't start a second
    // lookup.
    m_resolving.insert(address);
    const auto name = co_await m_resolvers.run([lookUp = m_sources.name, address] { return lookUp(address); });
    if (token.isStale())
        co_return;
    m_names.insert(address, name);
    m_resolving.remove(address);
}

} // namespace pelorin
