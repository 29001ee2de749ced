#pragma once

#include <QString>

#include <optional>

namespace pelorin {

// The page with which NetworkManager tells a working internet connection from a captive portal.
struct ConnectivityCheck {
    QString uri;
    // What the page's text begins with; empty where NetworkManager expects "204 No Content".
    QString response;

    bool operator==(const ConnectivityCheck&) const = default;
};

// As NetworkManager's configuration below the root sets it: NetworkManager.conf, then the snippets of its conf.d
// folders by name, later ones winning. Absent where none sets an address or the check is switched off.
std::optional<ConnectivityCheck> connectivityCheck(const QString& root = {});

} // namespace pelorin
