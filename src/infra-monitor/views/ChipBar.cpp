/*
 * Lays out the row of chips that choose which group is shown: one for all monitors, then one for
 * each group in the engine's order. A click stores the chip's filter in GroupFilter::setting, and
 * the chips read the same setting to tell which is selected, so they keep no selection of their
 * own.
 */
#include "infra-monitor/views/ChipBar.h"

#include "infra-monitor/views/GroupSection.h"
#include "infra-monitor/views/GroupTint.h"
#include "infra-monitor/views/InfraMonitorView.h"
#include "kit/Kit.h"

namespace pelorin {

namespace {

struct Chip {
    // What a click stores in the setting: GroupFilter::all or a group's id as idText writes it.
    QString filter;
    Value<QString> title;
    Value<int> downCount;
    View dot;
    Value<bool> isPaused = false;
};

View chipButton(const Chip& chip)
{
    // The closures copy what they need, because the chip is often a temporary that is gone once
    // the view is built.
    const auto isSelected = [filter = chip.filter] { return GroupFilter::setting.value() == filter; };
    const Value<int> downCount = chip.downCount;
    const View face =
        Row{
            chip.dot,
            Text{chip.title, [=] { return isSelected() ? Font::headline : Font::body; }}.lineLimit(1).maxWidth(260),
            Symbol{"pause.fill", 14, Tint::secondary}.accessibilityLabel("paused").visible(chip.isPaused),
            Badge([=] { return QString::number(downCount()); }, Tint::white, Tint::red, Font::caption.bold(), 6, 1)
                .visible([=] { return downCount() > 0; }),
        }
            .spacing(6)
            .padding(12, 6)
            .background([=] { return isSelected() ? Tint::accent.opacity(0.22) : Tint::primary.opacity(0.05); },
                        capsule);
    return Selectable(face, isSelected, [filter = chip.filter] { GroupFilter::setting.setValue(filter); }, capsule);
}

View groupChip(InfraMonitorView& page, const QUuid& id)
{
    // Looks the section up by id at each use instead of keeping it, so that a new name, colour or
    // count shows. The page is held by reference and must outlive the chip.
    const auto section = [&page, id] { return page.board.section(id); };
    return chipButton({
                          .filter = idText(id),
                          .title = [=] { return section().group.name; },
                          .downCount = [=] { return section().tally.down; },
                          .dot = Dot([=] { return tint(section().group.color); }),
                          .isPaused = [=] { return section().group.paused; },
                      })
        .contextMenu([&page, id] { return groupActions(page, id); });
}

} // namespace

View ChipBar(InfraMonitorView& page)
{
    // Yields ids alone; what else a chip shows is read by groupChip.
    const auto groupIDs = [&page] {
        QList<QUuid> ids;
        for (const MonitorGroup& group : page.engine.groups.value())
            ids.append(group.id);
        return ids;
    };
    Row chips{
        chipButton({GroupFilter::all, "All", [&page] { return page.board.downCount(); }}),
        ForEach{groupIDs, [&page](const QUuid& id) { return groupChip(page, id); }}
            .kind(StackLayout::Kind::row)
            .spacing(6),
    };
    // The button stands outside the scrolling strip, so it stays in place however many groups
    // there are.
    return Row{
        ScrollingStrip(chips.spacing(6)),
        Button{"New Group", "plus.rectangle.on.rectangle", [&page] { page.openNewGroup(); }, borderless}.help(
            "New group (workspace)"),
    }
        .padding(12, 10)
        .glassCard();
}

} // namespace pelorin
