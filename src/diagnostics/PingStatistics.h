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

// What a router said of an echo in place of a reply: "Host unreachable".
struct PingReport {
    // The sample it is about.
    qint64 id = 0;
    QString text;
    QString from;
};

// The figures of one run of pings. Times are in milliseconds.
struct PingStatistics {
    static constexpr int windowSize = 120;

    // Counts one echo, answered or not.
    void record(std::optional<double> rtt);
    // A report on the echo with this sequence number, which may be one of the last few; their numbers are the samples'
    // ids, counted modulo 65,536.
    void recordReport(quint16 sequence, const QString& text, const QString& from);

    std::optional<double> avgRTT() const;
    std::optional<double> jitter() const;
    // From 0 to 1.
    double loss() const;
    // "9.2 / 24 ms", each to the precision of the average.
    QString rangeText() const;
    // The newest report while no echo has been answered since, and while it is about one of the last few echoes.
    std::optional<PingReport> currentReport() const;
    // Whether the host answers: it does while one of the last three echoes came back, so that a single lost echo
    // changes nothing. Unknown before the first echo.
    std::optional<bool> isAnswering() const;
    // What a run came to, in a sentence: "13 sent, 12 received, 8% loss. Average 12 ms, min / max 9.2 / 24 ms, jitter
    // 2.1 ms." Reports are counted as ping counts its errors: "3 sent, 0 received, 3 errors, 100% loss."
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
    qint64 lastAnswered = 0;
    // Echoes reported on by a router.
    qint64 errors = 0;
    std::optional<PingReport> lastReport;
};

} // namespace pelorin
