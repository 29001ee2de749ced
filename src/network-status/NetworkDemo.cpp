/*
 * Supplies fixed sample data for demo mode: traffic, addresses, services, Wi-Fi, processes and
 * connections. The parts describe one computer and refer to each other, so a change to one may
 * need a change elsewhere: process ids are shared by processes and connections, the local address
 * by addresses and connections, and the interface name by services and connections. Nothing here
 * is random, so the same call gives the same data.
 */
#include "network-status/NetworkDemo.h"

#include <cmath>

namespace pelorin {

namespace {

ConnRow demoConnection(int number, const QString& remote, const QString& host, double bytesIn, double bytesOut)
{
    return {
        .id = QString::number(number),
        .name = "TCP",
        .local = "192.168.1.24:" + QString::number(52010 + number),
        .remote = remote,
        .remoteHost = host,
        .interface = demoPrimaryInterface(),
        .state = "Established",
        .bytesIn = bytesIn,
        .bytesOut = bytesOut,
    };
}

ConnRow demoProcessRow(qint32 pid, const QString& name, const QList<ConnRow>& children)
{
    ConnRow row{.id = 'p' + QString::number(pid), .pid = pid, .isProcess = true, .name = name, .children = children};
    // The children get their process's id here, and their bytes add up to its totals. Connection 1
    // of Firefox becomes "901|1", and the two downloads of 48,200,000 and 12,900,000 give
    // 61,100,000.
    for (ConnRow& child : row.children) {
        child.id.prepend(QString::number(pid) + '|');
        child.pid = pid;
        row.bytesIn += child.bytesIn;
        row.bytesOut += child.bytesOut;
    }
    return row;
}

} // namespace

TrafficSample demoTrafficSample(qint64 step)
{
    const auto time = double(step);
    // Peaks come at every 31st step for uploads and every 23rd for downloads, so the two rarely
    // coincide. The waves and remainders below vary the steps in between. At step 0 both peaks
    // apply: up is about 32,098 + 260,000 = 292,098 and down is 180,000 + 1,900,000 = 2,080,000.
    const double upBurst = step % 31 == 0 ? 260'000 : 0;
    const double downBurst = step % 23 == 0 ? 1'900'000 : 0;
    const double up = (std::sin(time / 5 + 1) * 12'000 + 22'000) + upBurst + double(step * 104'729 % 6000);
    const double down = double(step * 7919 % 40'000) + (downBurst + (std::sin(time / 6) * 120'000 + 180'000));
    return {.up = std::max(up, 0.0), .down = std::max(down, 0.0)};
}

InterfaceAddresses demoAddresses()
{
    // The IPv4 address is also the local end in demoConnection(). The IPv6 ones lie in
    // 2001:db8::/32, the range reserved for documentation.
    return {{"192.168.1.24"}, {"2001:db8:4c1:7a00::24", "2001:db8:4c1:7a00:c6b2:91ff:fe30:5d1"}};
}

// The sample laptop's, named as NetworkManager and the kernel name them: its Wi-Fi card, the Ethernet of a USB-C dock,
// the bridge of containers, the modem for mobile data and a VPN profile.
QList<NetService> demoServices()
{
    using enum NetService::Kind;
    return {
        {"d1", "Wi-Fi", "wlp0s20f3", wifi, true}, {"d2", "Ethernet", "enp0s13f0u1", ethernet},
        {"d3", "Bridge", "docker0", bridge},      {"d4", "Mobile Broadband", "wwan0", modem},
        {"d5", "Office VPN", std::nullopt, vpn},
    };
}

QString demoPrimaryInterface()
{
    // The first service must be the connected one and must have an interface name, which is
    // dereferenced here.
    return *demoServices().first().bsdName;
}

WiFiDetails demoWiFi()
{
    // The values are assigned by position, so their order must follow the members of WiFiDetails.
    return {149, "5 GHz", "80 MHz", -92, "Wi-Fi 6 (802.11ax)", "WPA3 Personal", "US", -51, 1201.0};
}

// The rates add up to 8600 up and 49,500 down. The ids must match those in demoConnectionRows(),
// through which ConnectionMonitor joins rates to rows.
QList<ProcessTraffic> demoProcesses()
{
    // Together below the sample traffic at its quietest, about 10 KB/s up and 60 KB/s down, since the processes'
    // traffic is part of the interface's.
    return {
        {901, "Firefox", 2400, 31'200}, {902, "Rhythmbox", 300, 14'200}, {903, "Thunderbird", 900, 2400},
        {904, "Shotwell", 4800, 1100},  {905, "Signal", 200, 600},
    };
}

QList<ConnRow> demoConnectionRows()
{
    // Built on the first call and shared afterwards. Signal, process 905, has traffic but no row
    // here.
    static const QList<ConnRow> rows{
        demoProcessRow(901, "Firefox",
                       {demoConnection(1, "93.184.215.14:443", "www.example.com", 48'200'000, 1'240'000),
                        demoConnection(2, "203.0.113.80:443", "cdn.example.com", 12'900'000, 310'000)}),
        demoProcessRow(902, "Rhythmbox",
                       {demoConnection(3, "198.51.100.12:443", "audio.example.net", 31'400'000, 820'000)}),
        demoProcessRow(904, "Shotwell",
                       {demoConnection(4, "198.51.100.40:443", "photos.example.net", 2'100'000, 64'000'000)}),
        demoProcessRow(903, "Thunderbird",
                       {demoConnection(5, "203.0.113.25:993", "imap.example.org", 4'800'000, 220'000)}),
    };
    return rows;
}

} // namespace pelorin
