/*
 * Draws the card of one group and builds the action menu for it. The header texts, badges and rows
 * read the same Value, which fetches the group's Section from the board at each call, so they
 * follow the board's refreshes and not each single result. The menu asks the engine itself and
 * works on copies taken while it is built.
 */
#include "infra-monitor/views/GroupSection.h"

#include "infra-monitor/views/GroupTint.h"
#include "infra-monitor/views/InfraMonitorView.h"
#include "infra-monitor/views/MonitorRow.h"
#include "infra-monitor/views/MoreMenu.h"
#include "kit/Kit.h"
#include "kit/LazyColumn.h"

namespace pelorin {

namespace {

using Section = MonitorBoard::Section;

// This and upText() are drawn side by side: 2 down and 5 up give "2 down" and " · 5 up", hence the
// leading separator there. With none down only upText() speaks, as in "4 of 5 up".
QString downText(const Section& section)
{
    return !section.group.paused && section.tally.down > 0 ? QString("%1 down").arg(section.tally.down) : QString();
}

// What follows the down text.
QString upText(const Section& section)
{
    const MonitorTally& tally = section.tally;
    // The pause is tested first, and downText() is empty for it too, so a paused group shows no
    // counts.
    if (section.group.paused)
        return "Paused";
    if (tally.down > 0)
        return QString(" · %1 up").arg(tally.up);
    return tally.count > 0 ? QString("%1 of %2 up").arg(tally.up).arg(tally.count) : QString();
}

View groupHeaderAccessory(InfraMonitorView& page, const QUuid& id, const Value<Section>& section)
{
    const auto badge = [](const QString& symbol, const QString& meaning) {
        return Symbol{symbol, 13, Tint::secondary}.help(meaning).accessibilityLabel(meaning, QAccessible::Graphic);
    };
    return Row{
        Row{Text{[=] { return downText(section()); }, Font::callout, Tint::red}.lineLimit(1),
            Text{[=] { return upText(section()); }, Font::callout, Tint::secondary}.lineLimit(1)}
            .spacing(0),
        badge("link", "Webhook alerts on").visible([=] { return !section().group.webhookURL.isEmpty(); }),
        badge("bell.fill", "Notifications on").visible([=] { return section().group.notify; }),
        MoreMenu([&page, id] { return groupActions(page, id); }).help("Group actions"),
    }
        .spacing(10);
}

View groupRows(InfraMonitorView& page, const QUuid& id, const Value<Section>& section)
{
    const auto emptyGroup = [&page, id] {
        return Row{Text{"No monitors in this group yet.", Font::body, Tint::secondary}, Spacer{},
                   Button{"Add Monitor", [&page, id] { page.openNewMonitor(id); }}}
            .padding(16, 10);
    };
    const auto row = [&page, section](const QUuid& monitorID) {
        // Worked out from the current order on each call, since another row can become the last
        // when monitors go down or recover.
        const auto hasRowBelow = [=] { return !section().rowOrder.endsWith(monitorID); };
        return Column{new MonitorRow(page, monitorID), Divider{40}.visible(hasRowBelow)}.spacing(0);
    };
    const auto rows = [=] { return LazyColumn{[=] { return section().rowOrder; }, MonitorRow::rowHeight, row}; };
    return When{[=] { return section().rowOrder.isEmpty(); }, emptyGroup, rows};
}

} // namespace

View GroupSection(InfraMonitorView& page, const QUuid& id)
{
    // Holds the page by reference, so the page must outlive the card.
    const Value<Section> section = [&page, id] { return page.board.section(id); };
    return Card({[=] { return section().group.name; }, "square.stack.3d.up.fill",
                 [=] { return tint(section().group.color); }, groupHeaderAccessory(page, id, section)},
                {groupRows(page, id, section)});
}

MenuItems groupActions(InfraMonitorView& page, const QUuid& id)
{
    // The group may be gone by the time the menu is built; it then has no items.
    const auto group = page.engine.group(id);
    if (!group)
        return {};
    const QList<QUuid> members = page.board.members({id});
    // A click writes the whole record back, so the label of the item and the flag it sets come
    // from the same copy of the group.
    MonitorGroup toggled = *group;
    toggled.paused = !group->paused;

    MenuItems items{
        {"Check All Now", [&page, members] { page.checkNow(members); }, "arrow.clockwise",
         !members.isEmpty() && !group->paused},
        MenuItem::divider(),
        {"Add Monitor…", [&page, id] { page.openNewMonitor(id); }, "plus"},
    };
    // One internet check in whichever group is enough to leave this item out. The list is built in
    // pieces so that the item lands right after Add Monitor.
    if (!page.hasInternetCheck())
        items.push_back({"Add Internet Check", [&page, id] { page.addInternetCheck(id); }, "network"});
    items.insert(
        items.end(),
        {
            {"Edit Group…", [&page, group] { page.edit(*group); }, "pencil"},
            {group->paused ? "Resume Group" : "Pause Group", [&page, toggled] { page.engine.upsertGroup(toggled); },
             group->paused ? "play" : "pause"},
            MenuItem::divider(),
            {"Export Group…", [&page, id] { page.exportMonitors(id); }, "square.and.arrow.up", !members.isEmpty()},
        });
    return items;
}

} // namespace pelorin
