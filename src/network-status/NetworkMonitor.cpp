/*
 * Keeps the published network status current: primary interface, traffic rates, addresses,
 * services, Wi-Fi and public address. After the first readings in start(), two drivers feed it:
 * the sampler calls tick() and the path monitor calls pathChanged(). Both lead to
 * refreshTopology(), which publishes from the last known configuration and again once
 * readConfiguration() has a new one. Coroutines take a token from m_lifetime before they wait, and
 * drop their result if it is stale afterwards. In demo mode sample data replaces most of what is
 * shown.
 */
#include "network-status/NetworkMonitor.h"

#include "core/AppState.h"
#include "network-status/NetworkDemo.h"
#include "platform/Error.h"
#include "platform/PowerState.h"
#include "platform/WidgetCenter.h"

namespace pelorin {

namespace {

std::optional<QString> primaryInterfaceName()
{
    const NetworkPath path = NetworkPath::current();
    return path.isSatisfied() ? std::optional(path.interfaces.first()) : std::nullopt;
}

InterfaceAddresses withoutLinkLocalV6(InterfaceAddresses addresses)
{
    addresses.ipv6.removeIf([](const QString& address) { return address.startsWith("fe80", Qt::CaseInsensitive); });
    return addresses;
}

bool hasRoutableAddress(const InterfaceAddresses& addresses)
{
    return !withoutLinkLocalV6(addresses).ipv6.isEmpty() ||
           std::ranges::any_of(addresses.ipv4, [](const QString& address) { return !address.startsWith("169.254."); });
}

// A link that is not listed yet goes by the name its driver or tool gives it, or by the kind of link the kernel says it
// is. A point-to-point link may as well be a dial-up or mobile connection.
bool isTunnel(const QString& interface, const QString& kind)
{
    static const QStringList names{"utun", "tun", "tap", "wg", "ipsec"};
    static const QStringList kinds{"tun", "wireguard"};
    return std::ranges::any_of(names, [&](const QString& name) { return interface.startsWith(name); }) ||
           kinds.contains(kind);
}

} // namespace

NetworkSources NetworkSources::system()
{
    // The pelorin:: prefixes are needed, because inside this struct the plain names would find its
    // own members.
    return {
        .primaryInterfaceName = pelorin::primaryInterfaceName,
        .interfaceAddresses = pelorin::interfaceAddresses,
        .interfaceCounters = pelorin::interfaceCounters,
        .configuration = NetworkConfiguration::read,
        .publicAddress = [](RunToken token) { return fetchIPDetails(std::nullopt, std::move(token)); },
        .reloadWidget = WidgetCenter::reloadAllTimelines,
        .linkKind = pelorin::linkKind,
    };
}

NetworkMonitor& NetworkMonitor::shared()
{
    static NetworkMonitor monitor(Clock::system(), NetworkSources::system());
    return monitor;
}

void NetworkMonitor::start()
{
    // A second call has no effect while the sampler runs.
    if (m_sampler.isRunning())
        return;
    // The topology comes first, since sampleCounters() needs the primary interface that it finds.
    refreshTopology();
    sampleCounters();
    m_sampler.start(samplerInterval, [this] { tick(); });
    m_pathMonitor.start([this](const NetworkPath& path) { pathChanged(path); });
    refreshPublicIP();
}

double NetworkMonitor::samplerInterval()
{
    // With the screens asleep the status item no longer counts, but a visible window still does.
    // The interval is 1 when watched and 10 when not, doubled in low power mode, so it ranges from
    // 1 to 20.
    const bool isWatched =
        (!AdaptiveTimer::screensAsleep() && hasStatusItem(StatusItemKind::network)) || isAppWindowVisible();
    return (isWatched ? 1 : 10) * (PowerState::shared().isLowPowerMode ? 2 : 1);
}

void NetworkMonitor::tick()
{
    ++m_tickCount;
    sampleCounters();
    const double now = m_clock.uptime();
    // The age is checked only on a tick, so the real gap can exceed the 5 or 60 seconds by up to
    // one sampler interval.
    if (now - m_lastTopology >= (isAppWindowVisible() ? 5 : 60)) {
        m_lastTopology = now;
        refreshTopology();
    }
    // A known public address is renewed after ten minutes, a missing one is tried again after 30
    // seconds.
    if (isOnline && now - m_lastPublicFetch > (publicIP.value() ? 600 : 30))
        refreshPublicIP();
}

void NetworkMonitor::sampleCounters()
{
    if (m_sources.isDemo) {
        // Fills the graph at once instead of over time. The fill ends at step historyCapacity - 1
        // and the live samples go on from historyCapacity, so the curve has no seam.
        for (qsizetype step = history->size(); step < historyCapacity; ++step)
            recordSample(demoTrafficSample(step));
        return recordSample(demoTrafficSample(m_tickCount + historyCapacity));
    }

    const double now = m_clock.uptime();
    // Two readings in quick succession count as at least 0.2 seconds apart, which avoids a
    // division by almost nothing.
    const double seconds = std::max(0.2, now - std::exchange(m_lastTick, now));
    const CounterTable earlier = std::exchange(m_lastCounters, m_sources.interfaceCounters());
    const QString name = primaryInterface.value().value_or("");
    // A rate needs the same interface in two readings. On the first one, for a link that has just
    // appeared, or with no primary interface, the sample is zero.
    if (!earlier.contains(name) || !m_lastCounters.contains(name))
        return recordSample({});
    const auto rate = [&](quint64 ByteCounts::* count) {
        const quint64 before = earlier[name].*count;
        const quint64 after = m_lastCounters[name].*count;
        // The counters are unsigned, so one that restarted lower would give a huge difference and
        // counts as 0. From 3000 to 9000 bytes in 2 seconds is a rate of 3000.
        return after < before ? 0 : double(after - before) / seconds;
    };
    recordSample({.up = rate(&ByteCounts::tx), .down = rate(&ByteCounts::rx)});
}

void NetworkMonitor::recordSample(TrafficSample sample)
{
    upRate = sample.up;
    downRate = sample.down;
    sample.id = ++m_sampleSerial;
    history.modify([&](QList<TrafficSample>& samples) {
        samples.append(sample);
        if (samples.size() > historyCapacity)
            samples.removeFirst();
    });
    // The peaks cover only the samples still in the history, so they fall again when a burst drops
    // out. The append above ensures that the list has an element, as max requires.
    peakUp = std::ranges::max(history.value(), {}, &TrafficSample::up).up;
    peakDown = std::ranges::max(history.value(), {}, &TrafficSample::down).down;
}

void NetworkMonitor::refreshTopology()
{
    const std::optional<QString> actual = m_sources.primaryInterfaceName();
    // The sample computer is on its Wi-Fi whenever this one is on a network.
    primaryInterface = m_sources.isDemo && actual ? std::optional(demoPrimaryInterface()) : actual;
    m_addresses = m_sources.interfaceAddresses();
    // The real interface even in demo mode, so that the signature below follows real changes of
    // network.
    const QString primary = actual.value_or("");
    const InterfaceAddresses own = withoutLinkLocalV6(m_addresses.value(primary));
    const InterfaceAddresses shown = m_sources.isDemo ? demoAddresses() : own;
    ipv4 = shown.ipv4;
    ipv6 = shown.ipv6;
    ownIPv4 = own.ipv4;

    // The signature always holds the '|', so an empty one means the first run, where start()
    // fetches the public address itself. Later a new interface or IPv4 address on an online
    // computer triggers a fetch. IPv6 addresses are left out, so a change to them alone doesn't.
    const QString earlier = std::exchange(m_lastLocalSignature, primary + '|' + own.ipv4.join(','));
    if (earlier != m_lastLocalSignature && !earlier.isEmpty() && isOnline && !own.ipv4.isEmpty())
        refreshPublicIP();

    publishServices();
    publishWiFi();
    readConfiguration();
}

Task<> NetworkMonitor::readConfiguration()
{
    // Not restarted for each reading: behind a slow service none would ever be taken.
    const RunToken token = m_lifetime.token();
    const qint64 serial = ++m_configurationsAsked;
    NetworkConfiguration configuration = co_await m_sources.configuration();
    // Readings may finish out of order. If reading 5 arrives before reading 4, 4 is less than the
    // 5 already taken and is dropped.
    if (token.isStale() || serial < m_configurationTaken)
        co_return;
    m_configurationTaken = serial;
    m_configuration = std::move(configuration);
    publishServices();
    publishWiFi();
}

void NetworkMonitor::publishServices()
{
    const std::optional<QString> primary = primaryInterface;
    QList<NetService> list = networkServices(m_configuration);
    // A service without an interface of its own, such as a VPN profile, stays unconnected here and
    // can only be marked by the tunnel step below.
    for (NetService& service : list)
        service.connected = service.bsdName && hasRoutableAddress(m_addresses.value(*service.bsdName));
    // The configuration names and kinds every link that it lists, so that the symbol and the words agree.
    const auto listed = primary ? std::ranges::find(list, primary, &NetService::bsdName) : list.end();
    // The configured kind decides for a listed interface. The guess from name and link kind serves
    // only for one that is not listed.
    const bool isThroughTunnel = !m_sources.isDemo && primary &&
                                 (listed != list.end() ? listed->kind == NetService::Kind::vpn
                                                       : isTunnel(*primary, m_sources.linkKind(*primary)));
    if (isThroughTunnel) {
        // The tunnel's own link where it is listed, else the VPN that has opened it.
        const auto vpn =
            listed != list.end() ? listed : std::ranges::find(list, NetService::Kind::vpn, &NetService::kind);
        if (vpn != list.end())
            vpn->connected = true;
    }
    if (m_sources.isDemo)
        list = demoServices();
    services = list;

    if (!primary)
        return primaryService.setValue(std::nullopt);
    const auto found = std::ranges::find(list, primary, &NetService::bsdName);
    const NetService::Kind kind = isThroughTunnel ? NetService::Kind::vpn : NetService::Kind::other;
    // An interface that no service claims still gets an entry, with its own name as id and title.
    primaryService = found != list.end() ? *found : NetService{*primary, *primary, primary, kind, true};
}

void NetworkMonitor::publishWiFi()
{
    std::optional<WiFiDetails> details;
    std::optional<QString> ssid;
    if (m_sources.isDemo) {
        if (primaryInterface.value() == demoPrimaryInterface())
            details = demoWiFi();
    } else {
        for (const WiFiLink& link : m_configuration.wifi) {
            // Only the link that carries the traffic is shown, so Wi-Fi stays empty while Ethernet
            // is the primary interface.
            if (link.interfaceName != primaryInterface.value())
                continue;
            details = wifiDetails(link);
            if (!link.ssid.isEmpty())
                ssid = link.ssid;
        }
    }
    wifiSSID = ssid;
    wifiRSSI = details ? details->rssi : std::nullopt;
    wifiTxRate = details ? details->txRate : std::nullopt;
    wifi = details;
}

void NetworkMonitor::pathChanged(const NetworkPath& path)
{
    // Set before refreshTopology(), which fetches a public address only when online.
    isOnline = path.isSatisfied();
    AppState::shared().isOnline = path.isSatisfied();
    refreshTopology();
    // Going online waits two seconds before the fetch. Going offline clears the address at once,
    // as refreshPublicIP() then has nothing to wait for.
    if (isOnline)
        m_clock.after(2, m_lifetime.token(), [this] { refreshPublicIP(); });
    else
        refreshPublicIP();
}

Task<> NetworkMonitor::refreshPublicIP()
{
    std::optional<IPDetails> details;
    if (isOnline) {
        const RunToken token = m_lifetime.token();
        // Noted before the wait, so that the ticks during a slow fetch count from its start and
        // don't each begin another.
        m_lastPublicFetch = m_clock.uptime();
        try {
            details = co_await m_sources.publicAddress(token);
        } catch (const Error&) {
            details.reset();
        }
        if (token.isStale())
            co_return;
    }
    const bool isFound = details && details->status == "success";
    // The connection may have gone during the fetch, so isOnline is read again and a late answer
    // is not published. Being offline is not reported as an error.
    setPublicIP(isOnline && isFound ? details : std::nullopt);
    publicIPError = isOnline && !isFound;
}

void NetworkMonitor::setPublicIP(std::optional<IPDetails> details)
{
    const auto address = [this] { return publicIP.value() ? publicIP.value()->query : std::nullopt; };
    const std::optional<QString> earlier = address();
    publicIP = std::move(details);
    // Other details may change without a reload: only a different address, or its coming and
    // going, reaches the widget.
    if (address() != earlier)
        m_sources.reloadWidget();
}

} // namespace pelorin
