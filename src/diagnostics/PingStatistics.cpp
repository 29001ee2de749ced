#include "diagnostics/PingStatistics.h"

#include "core/Strings.h"

namespace pelorin {

void PingStatistics::record(std::optional<double> rtt)
{
    last = rtt;
    samples.append({++sent, rtt});
    if (samples.size() > windowSize)
        samples.removeFirst();
    if (!rtt)
        return;

    ++received;
    lastAnswered = sent;
    sumRTT += *rtt;
    minRTT = std::min(minRTT.value_or(*rtt), *rtt);
    maxRTT = std::max(maxRTT.value_or(*rtt), *rtt);
    if (previous) {
        jitterSum += std::abs(*rtt - *previous);
        ++jitterCount;
    }
    previous = rtt;
}

void PingStatistics::recordReport(quint16 sequence, const QString& text, const QString& from)
{
    const qint64 id = sent - quint16(quint16(sent) - sequence);
    if (id < 1)
        return;
    ++errors;
    if (!lastReport || id >= lastReport->id)
        lastReport = PingReport{id, text, from};
}

std::optional<PingReport> PingStatistics::currentReport() const
{
    // A router may take seconds to find that it has no way to the host.
    constexpr qint64 recent = 5;
    if (!lastReport || lastReport->id <= lastAnswered || lastReport->id <= sent - recent)
        return std::nullopt;
    return lastReport;
}

std::optional<double> PingStatistics::avgRTT() const
{
    return received > 0 ? std::optional(sumRTT / double(received)) : std::nullopt;
}

std::optional<double> PingStatistics::jitter() const
{
    return jitterCount > 0 ? std::optional(jitterSum / double(jitterCount)) : std::nullopt;
}

double PingStatistics::loss() const
{
    return sent > 0 ? double(sent - received) / double(sent) : 0;
}

QString PingStatistics::rangeText() const
{
    if (!minRTT || !maxRTT)
        return noValue;
    // The average's precision: a whole number beside an average of 0.2 ms would read as wrong.
    const int decimals = *avgRTT() < 10 ? 1 : 0;
    return fixed(*minRTT, decimals) + " / " + fixed(*maxRTT, decimals) + " ms";
}

std::optional<bool> PingStatistics::isAnswering() const
{
    constexpr qsizetype recent = 3;
    if (sent == 0)
        return std::nullopt;
    const QList<PingSample> latest = samples.mid(std::max<qsizetype>(samples.size() - recent, 0));
    return std::ranges::any_of(latest, [](const PingSample& sample) { return sample.rtt.has_value(); });
}

QString PingStatistics::summaryText() const
{
    const QString counts =
        QString("%1 sent, %2 received, %3%4% loss.")
            .arg(sent)
            .arg(received)
            .arg(errors > 0 ? QString::number(errors) + (errors == 1 ? " error, " : " errors, ") : "")
            .arg(fixed(loss() * 100, 0));
    if (received == 0)
        return counts;
    return counts + " Average " + msText(avgRTT()) + ", min / max " + rangeText() + ", jitter " + msText(jitter()) +
           '.';
}

} // namespace pelorin
