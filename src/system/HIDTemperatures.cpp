/*
 * Reads the thermometers kept in m_entries and lists them anew when there are none or the list is
 * over 60 seconds old by the caller's uptime. Labels and groups are settled while listing, so the
 * reads in between fetch just the values.
 */
#include "system/HIDTemperatures.h"

namespace pelorin {

QList<SensorReading> HIDTemperatures::read(double uptime)
{
    if (m_entries.isEmpty() || uptime - m_entriesAt > 60)
        enumerate(uptime);

    QList<SensorReading> readings;
    for (const Entry& entry : m_entries) {
        // An empty optional is less than any number, so a sensor without a value fails the first
        // test and is not dereferenced. Exactly 0 and 130 are left out too.
        if (const auto celsius = entry.service.celsius(); celsius > 0 && celsius < 130)
            readings.append({entry.name, *celsius, entry.group});
    }
    return readings;
}

void HIDTemperatures::enumerate(double uptime)
{
    m_entries.clear();
    m_entriesAt = uptime;
    int counter = 0;
    for (const ThermalSensor& service : ThermalSensor::all(m_root)) {
        auto [name, group] = sensorLabel(service.product, counter);
        // The names that the chip gives its processor's sensors are those that other tools show.
        if (group == SensorReading::Group::cpu && !service.label.isEmpty())
            name = service.label;
        // The first sensor under a name keeps it, and later ones of the same name are dropped.
        if (std::ranges::count(m_entries, name, &Entry::name) == 0)
            m_entries.append({service, name, group});
    }
}

} // namespace pelorin
