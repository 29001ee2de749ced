/*
 * Names the tools and declares the lookups from a tool to its properties and from a raw value back
 * to its tool.
 */
#pragma once

#include "kit/Tint.h"

#include <QList>

#include <optional>

namespace pelorin {

// The values index the table in MacTool.cpp, so add or move both together.
enum class MacTool {
    overview,
    network,
    ip,
    domain,
    whois,
    dns,
    lan,
    device,
    location,
    security,
    ping,
    trace,
    ports,
    speed,
    subnet,
    socket,
    monitor
};

QList<MacTool> allTools();
std::optional<MacTool> macTool(const QString& rawValue);

QString rawValue(MacTool);
QString title(MacTool);
QString symbol(MacTool);
Tint tint(MacTool);

} // namespace pelorin
