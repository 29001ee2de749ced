/*
 * Maps each outside service to its host name. Apart from the update host, which is fixed when the
 * program is built, every name comes from a setting whose default is the standard host written
 * beside it. The setting is looked up at each call, and this code keeps no copy of it.
 */
#include "core/Endpoint.h"

#include "platform/Defaults.h"

namespace pelorin {

QString host(Endpoint endpoint)
{
    // For crtSh this reads the setting "endpoint.crtSh", with "crt.sh" as the value when none is
    // stored.
    const auto replaceable = [](const QString& name, const QString& standard) {
        return Setting<QString>{"endpoint." + name, standard}.value();
    };
    using enum Endpoint;
    switch (endpoint) {
    case geolocation: return replaceable("geolocation", "ip-api.com");
    case dnsGoogle: return replaceable("dnsGoogle", "dns.google");
    case dnsCloudflare: return replaceable("dnsCloudflare", "cloudflare-dns.com");
    case dnsNextDNS: return replaceable("dnsNextDNS", "dns.nextdns.io");
    case dnsAdGuard: return replaceable("dnsAdGuard", "dns.adguard-dns.com");
    case rdapBootstrap: return replaceable("rdapBootstrap", "data.iana.org");
    case rdapRedirector: return replaceable("rdapRedirector", "rdap.org");
    case whoisIANA: return replaceable("whoisIANA", "whois.iana.org");
    case whoisRegistry: return replaceable("whoisRegistry", "whois.verisign-grs.com");
    case whoisLegacyRegistry: return replaceable("whoisLegacyRegistry", "whois.internic.net");
    case certSpotter: return replaceable("certSpotter", "api.certspotter.com");
    case hackerTarget: return replaceable("hackerTarget", "api.hackertarget.com");
    case crtSh: return replaceable("crtSh", "crt.sh");
    case speedTest: return replaceable("speedTest", "speed.cloudflare.com");
    case captivePortal: return replaceable("captivePortal", "www.apple.com");
    case internetProbe: return replaceable("internetProbe", "1.1.1.1");
    case secondInternetProbe: return replaceable("secondInternetProbe", "8.8.8.8");
    case mapTiles: return replaceable("mapTiles", "tile.openstreetmap.org");
    case geocoder: return replaceable("geocoder", "nominatim.openstreetmap.org");
    case mapLinks: return replaceable("mapLinks", "www.openstreetmap.org");
    case website: return replaceable("website", PELORIN_WEBSITE_HOST);
    case updates: return PELORIN_UPDATE_HOST;
    }
    // The switch has no default, so a compiler can warn about an enumerator that lacks a case.
    // Only a value outside the enumeration gets here, and that is undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace pelorin
