#pragma once

#include "core/AdaptiveTimer.h"
#include "core/IPDetails.h"
#include "core/SharedSuite.h"
#include "network-status/InterfaceCounters.h"
#include "network-status/NetService.h"
#include "network-status/TrafficSample.h"
#include "network-status/WiFiDetails.h"
#include "platform/NetworkLinks.h"
#include "platform/Observed.h"
#include "platform/PathMonitor.h"

namespace pelorin {

struct NetworkSources {
    std::function<std::optional<QString>()> primaryInterfaceName;
    std::function<InterfaceAddressTable()> interfaceAddresses;
    std::function<CounterTable()> interfaceCounters;
    std::function<Task<NetworkConfiguration>()> configuration;
    std::function<Task<IPDetails>(RunToken)> publicAddress;
    std::function<void()> reloadWidget;
    // "tun", "wireguard" and so on, as the kernel names the kind of a virtual link; empty for hardware.
    std::function<QString(const QString& interface)> linkKind;
    bool isDemo = isDemoMode();

    static NetworkSources system();
};

// The state of this machine's connection: its interfaces, its traffic and its public address.
class NetworkMonitor {
public:
    static constexpr int historyCapacity = 90;

    NetworkMonitor(Clock& clock, NetworkSources sources) : m_clock(clock), m_sources(std::move(sources)) {}
    static NetworkMonitor& shared();

    void start();
    // The interface and its addresses are current on return; services and Wi-Fi follow when the system has answered.
    void refreshTopology();
    Task<> refreshPublicIP();

    void sampleCounters();
    static double samplerInterval();

    // In bytes per second, on the primary interface.
    QProperty<double> upRate, downRate;
    Observed<QList<TrafficSample>> history;
    QProperty<double> peakUp, peakDown;
    QProperty<std::optional<QString>> primaryInterface;
    QProperty<std::optional<NetService>> primaryService;
    QProperty<QStringList> ipv4, ipv6;
    // The primary link's own IPv4 addresses, also under -demo: a sweep of the local network goes by them.
    QProperty<QStringList> ownIPv4;
    QProperty<bool> isOnline{true};
    // Present only while Wi-Fi is the primary interface.
    QProperty<std::optional<QString>> wifiSSID;
    QProperty<std::optional<int>> wifiRSSI;
    QProperty<std::optional<double>> wifiTxRate;
    QProperty<std::optional<WiFiDetails>> wifi;
    QProperty<QList<NetService>> services;
    QProperty<std::optional<IPDetails>> publicIP;
    QProperty<bool> publicIPError;

private:
    static constexpr double distantPast = -1e12;

    void tick();
    void recordSample(TrafficSample);
    void pathChanged(const NetworkPath&);
    Task<> readConfiguration();
    void publishServices();
    void publishWiFi();
    void setPublicIP(std::optional<IPDetails>);

    Clock& m_clock;
    NetworkSources m_sources;
    InterfaceAddressTable m_addresses;
    NetworkConfiguration m_configuration;
    qint64 m_configurationsAsked = 0;
    qint64 m_configurationTaken = 0;
    CounterTable m_lastCounters;
    double m_lastTick = m_clock.uptime();
    qint64 m_tickCount = 0;
    qint64 m_sampleSerial = 0;
    double m_lastTopology = distantPast;
    double m_lastPublicFetch = distantPast;
    QString m_lastLocalSignature;
    AdaptiveTimer m_sampler{m_clock};
    PathMonitor m_pathMonitor;
    Run m_lifetime;
};

} // namespace pelorin
