/*
 * Merges the kernel's links with what NetworkManager knows into one list of services. combine
 * classifies each link with describe, lets addVPNs put VPN profiles in place of their tunnels, and
 * then derives the service order from the result. NetworkManager is asked first, because its
 * devices and VPNs influence how links are named and typed.
 */
#include "platform/NetworkConfiguration.h"

#include "platform/Files.h"
#include "platform/NetworkLinks.h"
#include "platform/NetworkManager.h"
#include "platform/WorkerPool.h"

#include <QFileInfo>

#include <net/if_arp.h>

namespace pelorin {

namespace {

using Service = NetworkConfiguration::Service;

// The type is one of InterfaceType, or empty for a link that fits none.
struct Description {
    QString type;
    QString name;
};

// The first match wins, from the specific to the general. Wi-Fi and mobile links can also report
// Ethernet as their hardware type, so the test for that comes near the end.
Description describe(const NetworkLink& link, const NetworkManager::Device& device, bool isPlugInVPNActive)
{
    const QString folder = "/sys/class/net/" + link.name;
    const QByteArray event = readFile(folder + "/uevent").value_or("");
    const QString driver = QFileInfo(QFileInfo(folder + "/device/driver").symLinkTarget()).fileName();
    // A connection that is merely named after its link, such as "eth0", says nothing to a user, so
    // the fallback is used.
    const auto named = [&](const QString& fallback) {
        return device.connectionName.isEmpty() || device.connectionName == link.name ? fallback : device.connectionName;
    };
    // The kernel's uevent is enough to tell Wi-Fi when there is no NetworkManager entry and the
    // device is default-made.
    if (device.wifi || event.contains("DEVTYPE=wlan"))
        return {InterfaceType::ieee80211, "Wi-Fi"};
    if (device.isModem || event.contains("DEVTYPE=wwan"))
        return {InterfaceType::wwan, named("Mobile Broadband")};
    if (driver == "ipheth")
        return {InterfaceType::ethernet, "iPhone USB"};
    if (driver == "thunderbolt-net")
        return {InterfaceType::ethernet, "Thunderbolt Bridge"};
    if (link.virtualKind == "bridge")
        return {InterfaceType::bridge, named("Bridge")};
    if (link.virtualKind == "wireguard")
        return {InterfaceType::vpn, named("WireGuard")};
    if (link.virtualKind == "xfrm" || link.virtualKind.startsWith("vti"))
        return {InterfaceType::ipsec, named("IPsec")};
    // A tap device carries Ethernet frames, but as a tunnel.
    if (link.virtualKind.startsWith("ovpn") || link.virtualKind == "tun")
        return {InterfaceType::vpn, named("VPN")};
    if (link.hardwareType == ARPHRD_PPP) {
        const auto [type, name] = pointToPointLink(device.connectionType, isPlugInVPNActive);
        return {type, named(name)};
    }
    // Dummy links report Ethernet too, but have no cable behind them.
    if (link.hardwareType == ARPHRD_ETHER && link.virtualKind != "dummy")
        return {InterfaceType::ethernet, named("Ethernet")};
    return {{}, named(link.name)};
}

// A VPN profile takes the place of its tunnel. NetworkManager does not say which one a plug-in has opened, so there is
// only telling when one tunnel is left.
void addVPNs(QList<Service>& services, const QList<NetworkManager::VPN>& vpns)
{
    for (const NetworkManager::VPN& vpn : vpns) {
        // With a known interface the ids are compared. Otherwise a candidate is a tunnel that
        // still has the generic name and whose id is still its interface name, which means that no
        // profile has claimed it yet.
        const auto isItsTunnel = [&](const Service& service) {
            if (!vpn.interfaceName.isEmpty())
                return service.id == vpn.interfaceName;
            return service.id == service.interfaceName && service.name == "VPN";
        };
        // With two unclaimed tunnels, a plug-in's profile matches both and is listed on its own
        // without an interface, as an inactive one is. A successful claim changes the id, so it
        // narrows the choice for later profiles.
        if (vpn.isActive && std::ranges::count_if(services, isItsTunnel) == 1) {
            Service& tunnel = *std::ranges::find_if(services, isItsTunnel);
            tunnel.id = vpn.uuid;
            tunnel.name = vpn.name;
        } else {
            services.append({vpn.uuid, vpn.name, std::nullopt, InterfaceType::vpn});
        }
    }
}

// The radio knows best, but only NetworkManager knows the security.
WiFiLink readWiFi(const QString& name, const std::optional<WiFiLink>& managed)
{
    // Without a managed link this holds just the interface name, which leaves the security at its
    // default.
    const WiFiLink known = managed.value_or(WiFiLink{.interfaceName = name});
    WiFiLink link = WiFiLink::read(name).value_or(known);
    link.security = known.security;
    // Gaps in the radio's answer are filled one by one, so a missing name does not discard a known
    // frequency.
    if (link.ssid.isEmpty())
        link.ssid = known.ssid;
    if (link.frequency == 0)
        link.frequency = known.frequency;
    return link;
}

NetworkConfiguration combine(const NetworkManager::State& managed)
{
    const bool isPlugInVPNActive = std::ranges::any_of(
        managed.vpns, [](const NetworkManager::VPN& vpn) { return vpn.isActive && vpn.interfaceName.isEmpty(); });
    NetworkConfiguration configuration;
    for (const NetworkLink& link : networkLinks()) {
        // A port is represented by the link it belongs to, such as its bridge.
        if (link.hardwareType == ARPHRD_LOOPBACK || link.isPort)
            continue;
        const NetworkManager::Device device = managed.devices.value(link.name);
        const auto [type, name] = describe(link, device, isPlugInVPNActive);
        // The kernel keeps idle stand-by tunnels that nobody has asked for.
        const bool isEnabled = link.isUp || link.virtualKind.isEmpty() || type == InterfaceType::ethernet;
        configuration.services.append({link.name, name, link.name, type, isEnabled});
        if (type == InterfaceType::ieee80211)
            configuration.wifi.append(readWiFi(link.name, device.wifi));
    }
    // Runs after the loop, since a tunnel is only unmistakable once all links are listed, and
    // before the order, which has to hold the final ids.
    addVPNs(configuration.services, managed.vpns);
    // One pass per type sorts by type and keeps the kernel's order within it. Other types, such as
    // VPNs and bridges, do not enter the order.
    for (const QString& type : {InterfaceType::ethernet, InterfaceType::ieee80211, InterfaceType::wwan}) {
        for (const Service& service : configuration.services) {
            if (service.type == type)
                configuration.serviceOrder.append(service.id);
        }
    }
    return configuration;
}

} // namespace

std::pair<QString, QString> pointToPointLink(const QString& connectionType, bool isPlugInVPNActive)
{
    // An empty type with an active plug-in VPN gives "VPN", while a known type such as "gsm" stays
    // "PPP" even then.
    if (connectionType == "vpn" || (connectionType.isEmpty() && isPlugInVPNActive))
        return {InterfaceType::vpn, "VPN"};
    if (connectionType == "pppoe")
        return {InterfaceType::ppp, "PPPoE"};
    return {InterfaceType::ppp, "PPP"};
}

Task<NetworkConfiguration> NetworkConfiguration::read()
{
    const NetworkManager::State managed = co_await NetworkManager::read();
    // combine blocks on files and the kernel, so it runs on a worker, with its own copy of the
    // state.
    co_return co_await WorkerPool::shared().run([managed] { return combine(managed); });
}

} // namespace pelorin
