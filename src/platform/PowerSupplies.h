#pragma once

#include <QStringList>

#include <optional>

// The machine's own batteries, not those of its mouse or headset, below a root folder that holds "sys".
// Reading them can take the firmware a while, so it belongs on a worker.
namespace pelorin::PowerSupplies {

// Several batteries count as one.
struct InternalBattery {
    int currentCapacity = 0;
    int maxCapacity = 100;
    bool isCharging = false;
    bool isOnAdapter = false;
    std::optional<QString> health;
};

QStringList batteryFolders(const QString& root);
std::optional<InternalBattery> internalBattery(const QString& root);

// What the machine draws from these batteries, in watts; absent while it runs on the adapter.
std::optional<double> drain(const QStringList& batteryFolders);

} // namespace pelorin::PowerSupplies
