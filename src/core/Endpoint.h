#pragma once

#include <QString>

namespace pelorin {

// Every outside service that Pelorin talks to.
enum class Endpoint {
    geolocation,
    dnsGoogle,
    dnsCloudflare,
    dnsNextDNS,
    dnsAdGuard,
    rdapBootstrap,
    rdapRedirector,
    whoisIANA,
    whoisRegistry,
    whoisLegacyRegistry,
    certSpotter,
    hackerTarget,
    crtSh,
    speedTest,
    captivePortal,
    internetProbe,
    secondInternetProbe,
    mapTiles,
    geocoder,
    mapLinks,
    website,
    updates,
};

// The service's host. The setting "endpoint.<name>" replaces it, except for the update server. Main thread only.
QString host(Endpoint);

} // namespace pelorin
