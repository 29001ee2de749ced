#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace pelorin {

// A thermometer of a monitoring chip, a thermal zone or a battery. Some take long to answer: read them on a worker.
struct ThermalSensor {
    // Below a root folder that holds "sys".
    static QList<ThermalSensor> all(const QString& root);

    std::optional<double> celsius() const;

    // Tells what is measured: "tdie" for the processor, "GPU", "Battery" or "SSD", else the sensor's own name.
    QString product;
    QString path;
    double unitsPerDegree = 1000;
    // The chip's own name for a sensor of the processor, such as "Package id 0" or "Core 4"; often empty.
    QString label;
};

enum class ThermalState { nominal, fair, serious, critical };

// The worst of the processor's distance to its critical temperature and of the thermal zones' trip points reached;
// absent when neither names a limit.
std::optional<ThermalState> thermalState(const QString& root);

// Reading a value of a sleeping device, such as a laptop's second graphics chip, would wake it.
std::optional<qint64> readUnlessAsleep(const QString& path);

} // namespace pelorin
