#pragma once

#include <QString>

#include <array>

namespace pelorin {

// What the special-purpose address registries make of an address: "Loopback", "Documentation", "Multicast" and so
// on, or "Public" and "Global" for an address that is none of these.
QString ipv4Type(quint32 address);
QString ipv6Type(const std::array<quint8, 16>& address);

} // namespace pelorin
