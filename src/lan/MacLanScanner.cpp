/*
 * Finds devices by sending a byte to each address of a subnet, which makes the kernel look up its
 * neighbours, and then reading the neighbour table. start() hands a token to a coroutine, which
 * gives up after a wait if the token has become stale. Browsers run alongside and add names to
 * services on their own, independent of the table. Views see the results through the QProperty
 * members. The sample source publishes fixed lists after a delay instead.
 */
#include "lan/MacLanScanner.h"

#include "lan/Datagram.h"
#include "platform/NeighbourTable.h"
#include "platform/WorkerPool.h"

#include <thread>

#include <sys/socket.h>

namespace pelorin {

namespace {

constexpr std::pair<const char*, const char*> serviceTypes[] = {
    {"_googlecast._tcp", "Chromecast"},
    {"_airplay._tcp", "AirPlay"},
    {"_raop._tcp", "AirPlay audio"},
    {"_companion-link._tcp", "Apple device"},
    {"_ipp._tcp", "Printer"},
    {"_printer._tcp", "Printer"},
    {"_hap._tcp", "HomeKit"},
    {"_matter._tcp", "Matter"},
    {"_smb._tcp", "File sharing"},
    {"_ssh._tcp", "SSH"},
    {"_http._tcp", "Web"},
    {"_spotify-connect._tcp", "Spotify Connect"},
};

constexpr double secondsAfterSweep = 0.4;
constexpr double secondsForAnswers = 2;
constexpr double secondsOfLateBrowsing = 4;

void sweep(const QString& prefix)
{
    constexpr quint16 discardPort = 9;
    const FileDescriptor socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!socket.isOpen())
        return;
    // A datagram for an absent neighbour stays in the send buffer for seconds. The standard buffer would be full
    // before the last addresses have had theirs.
    constexpr int bufferSize = 1 << 20;
    setsockopt(socket.get(), SOL_SOCKET, SO_SNDBUF, &bufferSize, sizeof bufferSize);
    for (int octet = 1; octet <= 254; ++octet) {
        // The result is ignored on purpose: one address that fails must not end the sweep.
        sendDatagram(socket, QByteArray(1, 0), prefix + '.' + QString::number(octet), discardPort);
        // Seven pauses, after 32, 64 and so on up to 224, spread the datagrams over at least 35
        // ms.
        if (octet % 32 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

QList<LanHost> readARPTable()
{
    return parseARPTable(neighbourTableText());
}

// The home network of the sample laptop, 192.168.1.24 on its Wi-Fi.
QList<LanHost> sampleHosts()
{
    const auto host = [](int octet, const QString& mac) {
        return LanHost{"192.168.1." + QString::number(octet), mac, "wlp0s20f3"};
    };
    return {host(1, "b0:be:76:3e:9a:01"),  host(24, "a4:c3:f0:5d:21:8e"), host(31, "3c:2a:f4:17:c0:5b"),
            host(42, "f0:ef:86:0a:7d:33"), host(57, "88:66:5a:41:b2:e9"), host(63, "00:11:32:a8:44:1c")};
}

MacLanScanner::Services sampleServices()
{
    return {{"Living Room TV", {"Chromecast"}},
            {"Office Printer", {"Printer", "Web"}},
            {"Kitchen Speaker", {"Spotify Connect"}},
            {"nas", {"File sharing", "SSH", "Web"}}};
}

} // namespace

std::optional<QString> subnetPrefix(const QStringList& addresses)
{
    for (const QString& address : addresses) {
        if (address.startsWith("169.254."))
            continue;
        const QStringList octets = address.split('.', Qt::SkipEmptyParts);
        return octets.size() == 4 ? std::optional(octets.first(3).join('.')) : std::nullopt;
    }
    return std::nullopt;
}

void MacLanScanner::start()
{
    if (isScanning)
        return;
    isScanning = true;
    if (m_source == LanSource::sample) {
        showSample(m_scan.start());
        return;
    }
    startBrowsing();
    scan(m_scan.start());
}

void MacLanScanner::startBrowsing()
{
    // Browsers of the previous scan may still be listening, since they outlast its isScanning.
    m_browsers.clear();
    for (const auto& [type, label] : serviceTypes)
        m_browsers.emplace_back(type, [this, label](const QString& name) { handleBrowseResult(name, label); });
}

void MacLanScanner::handleBrowseResult(const QString& name, const QString& label)
{
    // Observers are told when a property is assigned, so a copy is changed and set as a whole. A
    // label seen twice leaves the value equal, and nobody is notified.
    Services known = services;
    known[name].insert(label);
    services = known;
}

Task<> MacLanScanner::showSample(RunToken token)
{
    subnet = "192.168.1.0/24";
    if (!co_await m_clock.sleep(secondsForAnswers, token))
        co_return;
    hosts = sampleHosts();
    services = sampleServices();
    isScanning = false;
}

// A new scan makes the token stale, so the end of this one never stops the new one's browsers.
Task<> MacLanScanner::scan(RunToken token)
{
    if (const auto prefix = subnetPrefix(m_ownAddresses())) {
        subnet = *prefix + ".0/24";
        // The sweep sleeps between its batches, so it runs on a worker and not on the caller's
        // thread.
        co_await WorkerPool::network().run([prefix] { sweep(*prefix); });
        if (token.isStale() || !co_await m_clock.sleep(secondsAfterSweep, token))
            co_return;
    }
    // Also reached without a subnet: the table is read all the same, as the kernel may know
    // neighbours already.
    if (!co_await m_clock.sleep(secondsForAnswers, token))
        co_return;
    const QList<LanHost> found = co_await WorkerPool::shared().run(&readARPTable);
    if (token.isStale())
        co_return;
    // Set before isScanning ends, so that no observer sees a finished scan without its devices.
    hosts = found;
    isScanning = false;

    // start() works again from here on, while late names are still collected for another four
    // seconds.
    if (co_await m_clock.sleep(secondsOfLateBrowsing, token))
        m_browsers.clear();
}

} // namespace pelorin
