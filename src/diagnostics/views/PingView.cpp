#include "diagnostics/views/PingView.h"

#include "kit/Kit.h"

namespace pelorin {

namespace {

constexpr double tolerableLoss = 0.05;
constexpr int narrowestWindow = 60;

View invitation()
{
    return EmptyHint{.symbol = symbol(MacTool::ping),
                     .title = "Ping a host",
                     .message = "Live latency, packet loss and jitter, one echo per second.",
                     .tool = MacTool::ping,
                     .examples = {"1.1.1.1", "wikipedia.org"}};
}

QString averageLabel(const PingStatistics& statistics)
{
    return "avg " + msText(statistics.avgRTT());
}

} // namespace

PingView::PingView(const std::optional<QString>& initialQuery, Clock& clock) : HostPage(MacTool::ping), m_model(clock)
{
    setBody(ToolPage(standardPageWidth,
                     {unlessFailed(m_model.error, m_model.target, "Can't ping", [this] { return content(); })}));
    // Heard as the host starts or stops answering, and with the figures when the run stops; not at every echo.
    announceChanges(this, [this]() -> std::optional<QString> {
        const PingStatistics& statistics = m_model.statistics.value();
        if (m_model.error.value() || statistics.sent == 0)
            return std::nullopt;
        const QString host = targetTitle(m_model.target, m_query);
        if (!m_model.running)
            return "Ping of " + host + " stopped. " + statistics.summaryText();
        if (const auto report = statistics.currentReport())
            return "No reply from " + host + ": " + report->text + ", reported by " + report->from + '.';
        return *statistics.isAnswering() ? host + " replies." : "No reply from " + host + '.';
    });
    setUp(m_model.running, "Ping Again", initialQuery);
}

View PingView::content()
{
    return When{[this] { return m_model.running || m_model.statistics->sent > 0; },
                [this] { return Column{figures(), chartCard()}.spacing(16); }, invitation};
}

View PingView::figures()
{
    const auto& statistics = m_model.statistics;
    return StatRow({
        Stat(
            "Latency",
            [&] {
                const auto report = statistics->currentReport();
                return report ? report->text : msText(statistics->last);
            },
            [&] { return statistics->sent > 0 && !statistics->last ? Tint::red : Tint::primary; }),
        Stat("Average", [&] { return msText(statistics->avgRTT()); }),
        Stat("Min / Max", [&] { return statistics->rangeText(); }),
        Stat("Jitter", [&] { return msText(statistics->jitter()); }),
        Stat(
            "Loss", [&] { return lossText(statistics->loss()); },
            [&] { return lossTint(statistics->loss(), tolerableLoss); }),
    });
}

View PingView::chartCard()
{
    const auto& statistics = m_model.statistics;
    const auto replies = [&] { return QString("%1/%2 replies").arg(statistics->received).arg(statistics->sent); };
    const View chart =
        Chart([&] {
            return latencyChart(statistics.value());
        }).accessibilityLabel([&] { return "Latency in ms, " + averageLabel(statistics.value()); }, QAccessible::Chart);
    return Card({.title = [this] { return targetTitle(m_model.target, "Resolving…"); },
                 .symbol = symbol(MacTool::ping),
                 .tint = tint(MacTool::ping),
                 .accessory = Text{replies, Font::body, Tint::secondary}.lineLimit(1)},
                {chart.height(240).padding(16, 0, 16, 10)});
}

ChartData latencyChart(const PingStatistics& statistics)
{
    ChartData chart{.yAxis = "ms"};
    ChartData::Series line{.tint = Tint::pink};
    std::optional<double> highest;
    for (const auto& [id, rtt] : statistics.samples) {
        if (rtt) {
            line.points.append({double(id), *rtt});
            highest = std::max(highest, rtt);
        } else {
            chart.rules.append({Qt::Vertical, double(id), Tint::red.opacity(0.6), 2});
        }
    }
    // One point makes no line.
    line.dotDiameter = line.points.size() == 1 ? 4 : 0;
    chart.series = {line};
    if (const auto average = statistics.avgRTT()) {
        chart.rules.append({.at = *average,
                            .tint = Tint::secondary.opacity(0.6),
                            .isDashed = true,
                            .label = averageLabel(statistics)});
    }

    const qint64 oldest = std::max<qint64>(statistics.sent - PingStatistics::windowSize + 1, 1);
    chart.x = {double(oldest), double(std::max(statistics.sent, oldest + narrowestWindow - 1))};
    chart.y = {0, std::max(10.0, 1.15 * highest.value_or(10))};
    return chart;
}

} // namespace pelorin
