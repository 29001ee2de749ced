#pragma once

#include <QDateTime>
#include <QUuid>

#include <optional>

namespace pelorin {

// The newest finished speed tests, kept in the settings.
namespace SpeedHistory {

struct Record {
    QUuid id;
    QDateTime date;
    // In bits per second.
    double down = 0;
    double up = 0;
    // In milliseconds.
    std::optional<double> latency, jitter;
    std::optional<QString> server, provider;

    bool operator==(const Record&) const = default;
};

// Oldest first. Empty when any part of it is unreadable.
QList<Record> load();
void add(const Record&);
void remove(const QUuid&);
void clear();

} // namespace SpeedHistory

// Of an even count, the higher of the middle two. There must be a value.
inline double upperMedian(QList<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

} // namespace pelorin
