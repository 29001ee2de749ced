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
    sumRTT += *rtt;
    minRTT = std::min(minRTT.value_or(*rtt), *rtt);
    maxRTT = std::max(maxRTT.value_or(*rtt), *rtt);
    if (previous) {
        jitterSum += std::abs(*rtt - *previous);
        ++jitterCount;
    }
    previous = rtt;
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
    return minRTT && maxRTT ? QString("%1 / %2 ms").arg(rounded(*minRTT)).arg(rounded(*maxRTT)) : noValue;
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
        QString("%1 sent, %2 received, %3% loss.").arg(sent).arg(received).arg(fixed(loss() * 100, 0));
    if (received == 0)
        return counts;
    return counts + " Average " + msText(avgRTT()) + ", min / max " + rangeText() + ", jitter " + msText(jitter()) +
           '.';
}

} // namespace pelorin
