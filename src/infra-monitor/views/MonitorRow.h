#pragma once

#include "infra-monitor/views/MonitorReading.h"
#include "kit/Text.h"

namespace pelorin {

class InfraMonitorView;

// One line of a group's section.
class MonitorRow : public Box {
public:
    static constexpr int rowHeight = 52;

    MonitorRow(InfraMonitorView&, const QUuid& monitorID);

private:
    // Nothing once the monitor is deleted, shortly before its row goes.
    std::optional<MonitorReading> read(const QUuid& monitorID) const;
    void display(const MonitorReading&);
    View content();
    View statusDot();
    View targetLine();
    View actionsButton();
    MenuItems actions() const;
    Tint dimmed(Tint) const;
    Text line(QString (MonitorReading::*text)() const, Font, Value<Tint>);

    bool event(QEvent*) override;
    bool eventFilter(QObject*, QEvent*) override;

    InfraMonitorView& m_page;
    Observed<MonitorReading> m_reading;
    // Painted views follow these, which notify only when there is something new to paint.
    QProperty<QList<CheckResult>> m_recentResults;
    QProperty<Tint> m_statusTint;
    QProperty<Tint> m_lineTint;
    QProperty<bool> m_isHovering;
    QProperty<bool> m_hasFocus;
};

} // namespace pelorin
