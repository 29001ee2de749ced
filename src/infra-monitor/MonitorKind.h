/*
 * Lists the kinds of check and maps each to its saved name, its label and its symbol.
 */
#pragma once

#include <QString>

#include <array>

namespace pelorin {

enum class MonitorKind { http, ping, tcp, dns };

inline constexpr std::array allMonitorKinds{MonitorKind::http, MonitorKind::ping, MonitorKind::tcp, MonitorKind::dns};

inline QString rawValue(MonitorKind kind)
{
    // Indexed by enum value, as are the arrays below, so a new kind needs an entry at the same
    // place in all of them.
    return std::array{"http", "ping", "tcp", "dns"}[size_t(kind)];
}

inline QString label(MonitorKind kind)
{
    return std::array{"HTTP(S)", "Ping", "TCP Port", "DNS"}[size_t(kind)];
}

inline QString symbol(MonitorKind kind)
{
    return std::array{"globe", "dot.radiowaves.right", "door.left.hand.open",
                      "point.3.connected.trianglepath.dotted"}[size_t(kind)];
}

} // namespace pelorin
