#pragma once

#include "platform/ThermalSensor.h"
#include "system/SensorReading.h"

namespace pelorin {

// The machine's thermometers under their labels. It blocks, and is for one thread at a time.
class HIDTemperatures {
public:
    explicit HIDTemperatures(QString root) : m_root(std::move(root)) {}

    // The plausible values, unsorted. Sensors that come or go are noticed within a minute.
    QList<SensorReading> read(double uptime);

private:
    struct Entry {
        ThermalSensor service;
        QString name;
        SensorReading::Group group;
    };

    void enumerate(double uptime);

    QString m_root;
    QList<Entry> m_entries;
    double m_entriesAt = 0;
};

} // namespace pelorin
