/*
 * Shows one monitor as a row and offers its actions. An observer reads a fresh MonitorReading from
 * the engine and the clock, and display stores it in m_reading, where the texts, tints and menu
 * find their content. The views are therefore built once and follow the reading. Hover and
 * keyboard focus are two flags, set in event and eventFilter, and either one brings out the
 * background and the menu button.
 */
#include "infra-monitor/views/MonitorRow.h"

#include "infra-monitor/views/InfraMonitorView.h"
#include "infra-monitor/views/MoreMenu.h"
#include "infra-monitor/views/Sparkline.h"
#include "kit/Kit.h"
#include "platform/DesktopApplications.h"

#include <QMouseEvent>

namespace pelorin {

MonitorRow::MonitorRow(InfraMonitorView& page, const QUuid& monitorID) : Box(StackLayout::Kind::overlay), m_page(page)
{
    observe(
        this, [this, monitorID] { return read(monitorID); },
        [this](const auto& reading) {
            // A deleted monitor gives no reading. The row then keeps its last one, so the
            // functions bound to it still have something to read.
            if (reading)
                display(*reading);
        });
    stack().append(content().padding(16, 0).widget());
    View(this)
        .background([this] { return m_isHovering || m_hasFocus ? Tint::primary.opacity(0.045) : Tint::clear; }, 10)
        .help("Double-click to edit")
        .contextMenu([this] { return actions(); })
        .fillHeight();
}

std::optional<MonitorReading> MonitorRow::read(const QUuid& monitorID) const
{
    // Ties this read to the board's refreshes, so that ages such as "Checked … ago" can move on
    // while the engine's data stays the same.
    m_page.board.refreshes.track();
    const auto monitor = m_page.engine.monitor(monitorID);
    if (!monitor)
        return std::nullopt;
    const auto group = m_page.engine.group(monitor->groupID);
    return MonitorReading{*monitor, m_page.engine.state(monitorID), group && group->paused, m_page.clock.now()};
}

void MonitorRow::display(const MonitorReading& reading)
{
    // Has to come first: dimmed and the two tints below read m_reading, and would otherwise go by
    // the former reading.
    m_reading.setValue(reading);
    m_recentResults = reading.state.history.last(sparklineSlots);
    m_statusTint = dimmed(m_reading->statusColor());
    m_lineTint = dimmed(m_reading->isSlow() ? Tint::orange : Tint::green);
}

Tint MonitorRow::dimmed(Tint tint) const
{
    return m_reading->isDimmed() ? tint.opacity(0.6) : tint;
}

// The method is called on whatever reading is current, so one helper serves the four figures. The
// tint is a function too, and is dimmed afresh.
Text MonitorRow::line(QString (MonitorReading::*text)() const, Font font, Value<Tint> tint)
{
    return Text{[this, text] { return (m_reading.value().*text)(); }, font, [this, tint] { return dimmed(tint()); }}
        .lineLimit(1)
        .textAlign(Align::trailing);
}

View MonitorRow::content()
{
    Text name{[this] { return m_reading->monitor.displayName(); }, Font::headline,
              [this] { return dimmed(Tint::primary); }};
    const auto figures = [](View upper, View lower) { return Column{upper, lower}.spacing(2).align(Align::fill); };
    // Just the column with name and target stretches. The sparkline and the figures have fixed
    // widths, so that they line up from row to row.
    return Row{
        statusDot(),
        Column{name.lineLimit(1), targetLine()}.spacing(2).minWidth(160).fillWidth(),
        Sparkline(m_recentResults, m_lineTint).size(130, 26),
        figures(line(&MonitorReading::responseTimeText, Font::body, Tint::primary),
                line(&MonitorReading::uptimeText, Font::caption, Tint::secondary))
            .width(70),
        // A failure's text, such as how to allow ping sockets, may be longer than the column.
        figures(line(&MonitorReading::statusText, Font::body, [this] { return m_reading->statusTextColor(); }),
                line(&MonitorReading::detailText, Font::caption, Tint::secondary).help([this] {
                    return m_reading->detailText();
                }))
            .width(150),
        actionsButton(),
    }
        .spacing(12)
        .reachable([this] { return m_reading->spokenText(); });
}

View MonitorRow::statusDot()
{
    // A pale disc, 22 across, with a solid dot on it: 6.5 off each side leaves 22 - 13 = 9.
    const Canvas dot{[this](QPainter& painter, const QRectF& rect) {
        Surface{m_statusTint.value().opacity(0.18), capsule}.paint(painter, rect);
        Surface{m_statusTint, capsule}.paint(painter, rect.adjusted(6.5, 6.5, -6.5, -6.5));
    }};
    return dot.size(22, 22)
        .accessibilityLabel([this] { return "Status: " + m_reading->statusText(); }, QAccessible::Graphic)
        .help([this] { return m_reading->statusText(); });
}

View MonitorRow::targetLine()
{
    const auto ink = [this] { return dimmed(Tint::secondary); };
    const auto badge = [this](const std::optional<CertificateBadge>& shown) {
        if (!shown)
            return View();
        // The tint is copied out of the badge, since the lambda is called later, when the
        // reference may no longer hold.
        const auto tint = [this, own = shown->tint] { return dimmed(own); };
        const View label = Label(shown->text, shown->symbol, Font::caption, tint).padding(4, 0, 0, 0).help(shown->help);
        // Held at its natural width, so that a long target is shortened and not the badge.
        return label.width(label.widget()->sizeHint().width());
    };
    return Row{
        Symbol{[this] { return symbol(m_reading->monitor.kind); }, 11, ink},
        Text{[this] { return m_reading->monitor.target; }, Font::caption, ink}.lineLimit(1, Qt::ElideMiddle),
        Switch{[this] { return m_reading->certificateBadge(); }, badge},
    }
        .spacing(5);
}

View MonitorRow::actionsButton()
{
    // Clear ink, not a hidden button: it keeps its place in the row and can still take the focus
    // that makes it appear.
    const auto ink = [this] { return m_isHovering || m_hasFocus ? Tint::secondary : Tint::clear; };
    const View button = MoreMenu([this] { return actions(); }, ink).help("Actions").accessibilityLabel([this] {
        return "Actions for " + m_reading->monitor.displayName();
    });
    // Focus events go to the button, not to the row, so the row has to listen in. Without this
    // m_hasFocus would never be set.
    button.widget()->installEventFilter(this);
    return button;
}

// Made anew for each opening, from the context menu or the button, so titles such as Pause or
// Resume fit the current reading. The actions capture copies of the monitor or its id and
// references to the engine or page, but not this: the row may be gone by the time one has run, as
// after Delete.
MenuItems MonitorRow::actions() const
{
    InfraMonitor& engine = m_page.engine;
    const MonitorConfig monitor = m_reading->monitor;
    const QUuid id = monitor.id;

    MenuItems items{{"Check Now", [&engine, id] { engine.checkNow(id); }, "arrow.clockwise", !m_reading->isDimmed()}};
    if (const auto url = normalizedURL(monitor.target); url && monitor.kind == MonitorKind::http) {
        items.push_back({"Open in Browser", [url] { DesktopApplications::openURL(*url); }, "safari",
                         DesktopApplications::canOpenURL()});
    }
    items.insert(items.end(),
                 {
                     {"Copy Address", [monitor] { copyWithToast(monitor.target); }, "doc.on.doc"},
                     MenuItem::divider(),
                     {"Edit…", [&page = m_page, monitor] { page.edit(monitor); }, "pencil"},
                     {"Duplicate", [&engine, id] { engine.duplicate(id); }, "plus.square.on.square"},
                     {monitor.paused ? "Resume" : "Pause",
                      [&engine, &page = m_page, monitor] {
                          engine.setPaused(monitor.id, !monitor.paused);
                          announce(&page, (monitor.paused ? "Resumed " : "Paused ") + monitor.displayName() + '.');
                      },
                      monitor.paused ? "play" : "pause"},
                 });

    MenuItems otherGroups;
    for (const MonitorGroup& group : engine.groups.value()) {
        // upsertMonitor takes a whole config, so each group gets a full copy in which only groupID
        // differs.
        MonitorConfig moved = monitor;
        moved.groupID = group.id;
        if (group.id != monitor.groupID)
            otherGroups.push_back({group.name, [&engine, moved] { engine.upsertMonitor(moved); }});
    }
    // With no other group there is nowhere to move to, and the submenu is left out.
    if (!otherGroups.empty())
        items.push_back({.title = "Move to Group", .symbol = "folder", .children = otherGroups});

    items.push_back(MenuItem::divider());
    items.push_back({.title = "Delete",
                     .action =
                         [&engine, &page = m_page, monitor] {
                             // The name announced next comes from the captured copy, so it is
                             // still there after the deletion.
                             engine.deleteMonitor(monitor.id);
                             announce(&page, "Deleted " + monitor.displayName() + '.');
                         },
                     .symbol = "trash",
                     .isDestructive = true});
    return items;
}

bool MonitorRow::event(QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
        m_isHovering = event->type() == QEvent::Enter;
    // Only a left double-click on an enabled row is used up here. Other events, Enter and Leave
    // included, go on to Box.
    if (event->type() == QEvent::MouseButtonDblClick && isEnabled() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_page.edit(m_reading->monitor);
        return true;
    }
    return Box::event(event);
}

// The keyboard reaches a row through its button, which must then be seen.
bool MonitorRow::eventFilter(QObject*, QEvent* event)
{
    // An opening menu takes the focus from the button with PopupFocusReason. That still counts as
    // focus, or the button would fade while its own menu is open.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        m_hasFocus =
            event->type() == QEvent::FocusIn || static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
    // The row just watches; returning true would keep the event from the button.
    return false;
}

} // namespace pelorin
