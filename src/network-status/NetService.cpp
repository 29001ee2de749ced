/*
 * Turns the system's network configuration into the list of enabled services, each with a kind, in
 * the configured order. networkServices() filters, classifies and sorts, and leaves every service
 * unconnected for the caller to decide.
 */
#include "network-status/NetService.h"

namespace pelorin {

QString symbol(NetService::Kind kind)
{
    // Indexed by the enum's value, so the entries must keep the order of NetService::Kind, from
    // wifi at 0 to other at 6.
    return std::array{"wifi",        "cable.connector.horizontal",        "bolt.horizontal", "iphone",
                      "lock.shield", "antenna.radiowaves.left.and.right", "network"}[size_t(kind)];
}

// The first match wins, so the order matters. The names are tested before the Ethernet type: a
// service called "iPhone USB" of that type is an iphone, while a Wi-Fi service with "iPhone" in
// its name stays wifi.
NetService::Kind classifyService(const QString& type, const QString& name, const std::optional<QString>& bsdName)
{
    using enum NetService::Kind;
    if (type == InterfaceType::ieee80211)
        return wifi;
    if (type == InterfaceType::bridge || name.contains("thunderbolt", Qt::CaseInsensitive))
        return bridge;
    if (name.contains("iphone", Qt::CaseInsensitive))
        return iphone;
    if (type == InterfaceType::ethernet)
        return ethernet;
    if (type == InterfaceType::ipsec || type == InterfaceType::l2tp || type.contains(InterfaceType::vpn))
        return vpn;
    if (type == InterfaceType::ppp)
        return other;
    if (type == InterfaceType::modem || type == InterfaceType::wwan)
        return modem;
    // A service of unknown type that has no interface of its own is taken for a VPN.
    return bsdName ? other : vpn;
}

bool serviceOrderPrecedes(const NetService& first, const NetService& second, const QStringList& order)
{
    // A service missing from the order is found at the end and so comes after all listed ones. Two
    // missing ones compare as equal, and the stable sort leaves them as the configuration has
    // them.
    return std::ranges::find(order, first.serviceID) < std::ranges::find(order, second.serviceID);
}

QList<NetService> networkServices(const NetworkConfiguration& configuration)
{
    QList<NetService> services;
    for (const auto& [id, name, interfaceName, type, isEnabled] : configuration.services) {
        // A service without an id could not be placed in the order, nor one without a name shown.
        if (isEnabled && !id.isEmpty() && !name.isEmpty())
            services.append({id, name, interfaceName, classifyService(type, name, interfaceName)});
    }
    std::ranges::stable_sort(services, [&](const NetService& first, const NetService& second) {
        return serviceOrderPrecedes(first, second, configuration.serviceOrder);
    });
    return services;
}

} // namespace pelorin
