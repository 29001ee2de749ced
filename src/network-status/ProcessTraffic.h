#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace pelorin {

struct ProcessTraffic {
    qint32 pid = 0;
    QString name;
    // In bytes per second.
    double up = 0;
    double down = 0;

    bool operator==(const ProcessTraffic&) const = default;
};

// The busy processes of the last sample in a traffic report.
QList<ProcessTraffic> parseProcessLines(const QString& text);

// The fields that both traffic reports have.
struct ProcessLabel {
    QString name;
    qint32 pid;
};
std::optional<ProcessLabel> parseProcessLabel(QStringView field);
std::optional<double> parseByteCount(QStringView field);

} // namespace pelorin
