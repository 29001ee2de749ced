#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace pelorin {

struct PingSample {
    // Counts the echoes of a run from 1.
    qint64 id = 0;
    std::optional<double> rtt;
};

// The figures of one run of pings. Times are in milliseconds.
struct PingStatistics {
    static constexpr int windowSize = 120;

    // Counts one echo, answered or not.
    void record(std::optional<double> rtt);

    std::optional<double> avgRTT() const;
    std::optional<double> jitter() const;
    // From 0 to 1.
    double loss() const;
    // "9 / 24 ms"
    QString rangeText() const;
    // Whether the host answers: it does while one of the last three echoes came back, so that a single lost echo
    // changes nothing. Unknown before the first echo.
    std::optional<bool> isAnswering() const;
    // What a run came to, in a sentence: "13 sent, 12 received, 8% loss. Average 12 ms, min / max 9 / 24 ms, jitter 2.1
    // ms."
    QString summaryText() const;

    QList<PingSample> samples;
    qint64 sent = 0;
    qint64 received = 0;
    std::optional<double> minRTT;
    std::optional<double> maxRTT;
    double sumRTT = 0;
    double jitterSum = 0;
    qint64 jitterCount = 0;
    std::optional<double> last;
    // Unlike last, it survives unanswered echoes.
    std::optional<double> previous;
};

} // namespace pelorin
