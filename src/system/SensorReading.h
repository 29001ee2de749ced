#pragma once

#include <QString>

namespace pelorin {

struct SensorReading {
    // In the order of display.
    enum class Group { cpu, gpu, battery, storage, other };

    QString name;
    double celsius = 0;
    Group group = Group::other;

    bool operator==(const SensorReading&) const = default;
};

// Speeds in revolutions per minute.
struct FanReading {
    int id = 0;
    double rpm = 0;
    double min = 0;
    double max = 0;
    // The chip's own name for it, such as "CPU Fan"; often empty.
    QString label;

    bool operator==(const FanReading&) const = default;
};

// By group, then by name with "CPU Die 2" before "CPU Die 10".
bool sensorOrder(const SensorReading&, const SensorReading&);

// A short name for a sensor. The counter numbers the processor's sensors that have no number of their own.
std::pair<QString, SensorReading::Group> sensorLabel(const QString& product, int& counter);

} // namespace pelorin
