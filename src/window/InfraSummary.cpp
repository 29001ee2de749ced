#include "window/InfraSummary.h"

#include "kit/Kit.h"

namespace pelorin {

namespace {

constexpr qsizetype mostRows = 4;

void openMonitors()
{
    openTool(MacTool::monitor);
}

CheckResult lastResult(const MonitorState& state)
{
    return state.history.newest().value_or(CheckResult());
}

Tint dotTint(MonitorStatus status)
{
    switch (status) {
    case MonitorStatus::pending: return Tint::orange;
    case MonitorStatus::up: return Tint::green;
    case MonitorStatus::down: return Tint::red;
    default: return Tint::gray;
    }
}

MonitorSummary summarize(const InfraMonitor& infra, const MonitorConfig& monitor)
{
    const MonitorState& state = infra.state(monitor.id);
    const auto group = infra.group(monitor.groupID);
    const MonitorStatus status = monitor.paused || (group && group->paused) ? MonitorStatus::paused : state.status;
    const CheckResult last = lastResult(state);
    return {
        .dot = dotTint(status),
        .name = monitor.displayName(),
        .group = group && infra.groups.value().size() >= 2 ? group->name : QString(),
        .failure = status == MonitorStatus::down ? std::optional(last.message.value_or("Down")) : std::nullopt,
        .responseTime = msText(last.ms),
        .uptime = state.uptime24h ? uptimeText(*state.uptime24h) : noValue,
    };
}

View SummaryRow(std::function<MonitorSummary()> row)
{
    const auto failure = [row] {
        return Text{[row] { return row().failure.value_or(""); }, Font::callout, Tint::red}.lineLimit(1);
    };
    const auto figures = [row] {
        return Row{
            Text{[row] { return row().responseTime; }, Font::body, Tint::secondary}.lineLimit(1),
            Text{[row] { return row().uptime; }}.lineLimit(1).textAlign(Align::trailing).width(58),
        }
            .spacing(10);
    };
    return Row{
        Dot([row] { return row().dot; }),
        Text{[row] { return row().name; }}.lineLimit(1),
        Text{[row] { return row().group; }, Font::caption, Tint::secondary}.lineLimit(1),
        Spacer{},
        When{[row] { return row().failure.has_value(); }, failure, figures},
    }
        .spacing(10)
        .padding(16, 7)
        .onTap(openMonitors, {Tint::primary.opacity(0.04)});
}

View SummaryRows(const InfraMonitor& infra)
{
    // Ranked once for all the texts that follow it.
    const auto rows = std::make_shared<QProperty<QList<MonitorSummary>>>();
    const auto build = [rows](qsizetype count) {
        Column column;
        for (qsizetype index = 0; index < count; ++index) {
            column.add(index > 0 ? Divider{34} : View());
            column.add(SummaryRow([rows, index] { return rows->value().value(index); }));
        }
        return column.spacing(0);
    };
    const Switch list{[rows] { return rows->value().size(); }, build};
    const auto rank = [rows, &infra](Observer& observer) {
        QList<MonitorSummary> ranked;
        observer.track([&] { ranked = monitorSummaries(infra); });
        *rows = ranked;
    };
    // Every result of every monitor may change the ranking, so those of half a second are taken together.
    rank(*new ViewObserver(list.widget(), [rank](Observer& observer) {
        QTimer::singleShot(500, &observer, [rank, &observer] { rank(observer); });
    }));

    const auto others = [&infra] { return infra.monitors.value().size() - mostRows; };
    const View more = Button{[others] { return QString("and %1 more").arg(others()); },
                             openMonitors,
                             {ButtonLook::Style::borderless, ButtonLook::Size::small}};
    return Column{list, more.padding(10, 2, 10, 0).visible([others] { return others() > 0; })}.spacing(0);
}

View Invitation()
{
    return Text{"Watch your websites, APIs, servers and DNS. Get a notification or a Slack / Discord webhook when "
                "something goes down. Checks run only while this computer is online.",
                Font::body, Tint::secondary}
        .padding(16, 0, 16, 10);
}

} // namespace

QList<MonitorSummary> monitorSummaries(const InfraMonitor& infra)
{
    struct Ranked {
        std::pair<bool, double> urgency;
        const MonitorConfig* monitor;
    };
    const QList<MonitorConfig> monitors = infra.monitors.value();
    QList<Ranked> ranking;
    for (const MonitorConfig& monitor : monitors) {
        const MonitorState& state = infra.state(monitor.id);
        ranking.append({{state.status == MonitorStatus::down, lastResult(state).ms.value_or(0)}, &monitor});
    }
    std::ranges::stable_sort(ranking, std::greater(), &Ranked::urgency);

    QList<MonitorSummary> summaries;
    for (const Ranked& ranked : ranking.mid(0, mostRows))
        summaries.append(summarize(infra, *ranked.monitor));
    return summaries;
}

View InfraSummaryCard(const InfraMonitor& infra)
{
    const auto isEmpty = [&infra] { return infra.monitors.value().isEmpty(); };
    const Button open{[isEmpty] { return isEmpty() ? "Add Monitor" : "Open"; }, openMonitors, borderless};
    return Card({"Infra Monitor", "server.rack", Tint::indigo, open},
                {When{isEmpty, Invitation, [&infra] { return SummaryRows(infra); }}});
}

} // namespace pelorin
