/*
 * Turns raw sensor product strings into short labels with a group, and orders readings for
 * display. Numbers stay in the labels as plain digits, and the comparison reads runs of digits as
 * numbers.
 */
#include "system/SensorReading.h"

#include <cstring>

namespace pelorin {

bool sensorOrder(const SensorReading& a, const SensorReading& b)
{
    if (a.group != b.group)
        return a.group < b.group;
    return strverscmp(a.name.toCaseFolded().toUtf8(), b.name.toCaseFolded().toUtf8()) < 0;
}

std::pair<QString, SensorReading::Group> sensorLabel(const QString& product, int& counter)
{
    using enum SensorReading::Group;
    const QString lower = product.toLower();
    const QString shortened = QString(product).remove("PMU ");
    // "PMU2 tdie3" loses its first four characters before the digits are taken, so it becomes "CPU
    // Die 3 (2)" and not "CPU Die 23 (2)".
    const QString secondUnit = lower.startsWith("pmu2") ? " (2)" : "";

    // The digit of the second power unit is no part of the sensor's number.
    QString digits = secondUnit.isEmpty() ? product : product.mid(4);
    digits.removeIf([](QChar character) { return !character.isDigit(); });

    // The first match wins, so the order of these tests matters. The counter moves only for a die
    // without digits.
    if (lower.contains("tdie"))
        return {"CPU Die " + (digits.isEmpty() ? QString::number(++counter) : digits) + secondUnit, cpu};
    if (lower.contains("gpu"))
        return {shortened, gpu};
    if (lower.contains("battery") || lower.contains("gas gauge"))
        return {"Battery", battery};
    if (lower.contains("nand") || lower.contains("ssd"))
        return {"SSD", storage};
    if (lower.contains("tdev"))
        return {"SoC Sensor " + digits + secondUnit, other};
    if (lower.contains("tcal"))
        return {"SoC Calibration", other};
    return {shortened, other};
}

} // namespace pelorin
