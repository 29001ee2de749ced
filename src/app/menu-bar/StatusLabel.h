#pragma once

#include "core/AppState.h"
#include "kit/Value.h"
#include "network-status/NetworkMonitor.h"
#include "network-status/ProcessMonitor.h"
#include "system/SensorMonitor.h"
#include "system/SystemMonitor.h"

namespace pelorin {

// What the status items and their panels tell of.
struct StatusSources {
    NetworkMonitor& network;
    ProcessMonitor& processes;
    SystemMonitor& system;
    SensorMonitor& sensors;
    // The names of the monitors that are down.
    Value<QStringList> downMonitors;
};

// Everything that a status item's picture depends on.
struct StatusLabel {
    enum class Form { value, rates, symbol };

    Form form = Form::value;
    // The caption and the value, or the upload and the download rate.
    QString first;
    QString second;
    // Empty without a country.
    QString flag;
    bool isBadged = false;

    bool operator==(const StatusLabel&) const = default;
};

StatusLabel statusLabel(StatusItemKind, const StatusSources&);
QString accessibilityLabel(StatusItemKind, const StatusSources&);

bool menuBarShowsFlag();

} // namespace pelorin
