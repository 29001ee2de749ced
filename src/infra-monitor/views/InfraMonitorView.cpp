/*
 * Lays out the monitor page and carries out what its parts ask for: opening editors, checking,
 * importing and exporting. Lists and counts come from the board, while changes go to the engine.
 * Both kinds of editor share m_editor, so opening one dismisses the other. A draft left in the
 * engine opens as an editor once the page is visible.
 */
#include "infra-monitor/views/InfraMonitorView.h"

#include "infra-monitor/views/ChipBar.h"
#include "infra-monitor/views/GroupEditor.h"
#include "infra-monitor/views/GroupSection.h"
#include "infra-monitor/views/MonitorBanners.h"
#include "infra-monitor/views/MonitorEditor.h"
#include "infra-monitor/views/MonitorEmptyState.h"
#include "kit/FilePanel.h"
#include "kit/Kit.h"
#include "platform/DesktopApplications.h"

#include <QTimer>

namespace pelorin {

InfraMonitorView::InfraMonitorView(InfraMonitor& engine, Clock& clock)
    : Page(MacTool::monitor), engine(engine), clock(clock)
{
    pageRefresh = {"Check All Now", [this] { checkNow(board.visibleMonitors()); }};
    // Catches a draft that arrives while the page is shown; showEvent() picks up one that was left
    // before.
    onChange(this, [&engine] { return engine.draft.value(); }, [this](const auto&) { consumeDraft(); });

    setToolbar({
        MenuButton("Import & Export", "arrow.up.arrow.down", [this] { return transferMenu(); })
            .help("Import or export monitors"),
        Button{"Add Monitor", "plus", [this] { openNewMonitor(); }, prominent}
            .shortcut(command(Qt::Key_N))
            .help("Add Monitor (Ctrl+N)"),
    });
    setBody(
        ToolPage(widePageWidth, {
                                    ChipBar(*this),
                                    NoticeBanner(notices),
                                    NotificationBanner(engine),
                                    OfflineBanner(engine),
                                    When{[&engine] { return engine.monitors.value().isEmpty(); },
                                         [this] { return MonitorEmptyState(*this); }, [this] { return monitorList(); }},
                                }));
}

View InfraMonitorView::monitorList()
{
    return Column{
        statusHeader(),
        ForEach{[this] { return board.visibleGroups(); }, [this](const QUuid& id) { return GroupSection(*this, id); }}
            .spacing(16),
    }
        .spacing(16);
}

View InfraMonitorView::statusHeader()
{
    const auto status = [this] { return board.visibleTally().status(); };
    const auto uptime = [this] {
        // Empty while no visible monitor has an uptime, so that a missing figure is not shown as
        // 0.
        const auto mean = board.visibleTally().meanUptime();
        return mean ? uptimeText(*mean) : noValue;
    };
    return StatRow({
        Stat(
            "Status", [=] { return status().first; }, [=] { return status().second; }),
        Stat("Monitors", [this] { return QString::number(board.visibleTally().count); }),
        Stat("Up", [this] { return QString::number(board.visibleTally().up); }),
        Stat("Uptime · 24 h", uptime),
    });
}

MenuItems InfraMonitorView::transferMenu()
{
    const auto group = board.filteredGroup();
    return {
        // One at a time: the notice tells of the one under way.
        {"Import Monitors…", [this] { importMonitors(); }, "square.and.arrow.down", !notices.isImporting},
        {group ? "Export “" + group->name + "”…" : "Export All Monitors…",
         [this, group] { exportMonitors(group ? std::optional(group->id) : std::nullopt); }, "square.and.arrow.up",
         !board.visibleMonitors().isEmpty()},
        MenuItem::divider(),
        {"Show Data in File Manager", [this] { engine.revealDataInFileManager(); }, "folder",
         DesktopApplications::canShowFiles()},
    };
}

void InfraMonitorView::showEvent(QShowEvent*)
{
    // A filter can name a group that no longer exists, which would leave the page without
    // sections. "all" matches no group either and is just set again.
    if (!board.filteredGroup())
        GroupFilter::setting.setValue(GroupFilter::all);
    // A sheet needs its window's final size.
    QTimer::singleShot(0, this, [this] { consumeDraft(); });
}

void InfraMonitorView::consumeDraft()
{
    std::optional<MonitorConfig> monitor = engine.draft;
    // A hidden page leaves the draft in the engine for the next showEvent().
    if (!monitor || !isVisible())
        return;
    // Cleared before the editor opens, so one draft opens one editor. When this change leads back
    // into consumeDraft(), that call stops at the empty draft.
    engine.draft = std::nullopt;
    // The filter wins over the group in the draft, so the editor starts with the group that is on
    // view.
    if (const auto group = board.filteredGroup())
        monitor->groupID = group->id;
    edit(*monitor);
}

void InfraMonitorView::edit(const MonitorConfig& monitor)
{
    closeEditor();
    m_editor = new MonitorEditor(this, engine, monitor);
}

void InfraMonitorView::edit(const MonitorGroup& group)
{
    closeEditor();
    m_editor = new GroupEditor(this, engine, group);
}

void InfraMonitorView::closeEditor()
{
    // m_editor is a QPointer, which turns null when the sheet is destroyed, so a sheet that is
    // already gone is not touched.
    if (m_editor)
        m_editor->dismiss();
}

void InfraMonitorView::openNewMonitor(std::optional<QUuid> groupID)
{
    // With no groups at all, value(0) gives a default group instead of reading past the end.
    const MonitorGroup usual = board.filteredGroup().value_or(engine.groups.value().value(0));
    edit(MonitorConfig{.groupID = groupID.value_or(usual.id)});
}

void InfraMonitorView::openNewGroup()
{
    // Colours go round by the number of groups: with nine colours, the first group gets index 0
    // and one made beside ten others gets 10 % 9 = 1.
    edit(MonitorGroup{.color = allGroupColors[size_t(engine.groups.value().size()) % allGroupColors.size()]});
}

bool InfraMonitorView::hasInternetCheck() const
{
    return std::ranges::any_of(engine.monitors.value(), &MonitorConfig::isInternetCheck);
}

void InfraMonitorView::addInternetCheck(const QUuid& groupID)
{
    engine.upsertMonitor(internetCheck(groupID));
}

void InfraMonitorView::checkNow(const QList<QUuid>& monitorIDs)
{
    for (const QUuid& id : monitorIDs)
        engine.checkNow(id);
}

void InfraMonitorView::importMonitors()
{
    FilePanel{"Choose a Pelorin monitor export (.json).", "json"}.open(
        this, [this](const QString& path) { notices.importFile(path); });
}

void InfraMonitorView::exportMonitors(std::optional<QUuid> groupID)
{
    const auto group = groupID ? engine.group(*groupID) : std::nullopt;
    QByteArray data;
    try {
        // Made before the panel opens, so a failure shows a notice and no file is asked for.
        data = engine.exportData(groupID ? std::optional(QSet{*groupID}) : std::nullopt);
    } catch (const Error& error) {
        return notices.showNotice({error.errorDescription(), MonitorNotices::Kind::failed});
    }
    const qsizetype count = groupID ? board.members({*groupID}).size() : engine.monitors.value().size();
    // The path comes later. The data and the count are held by value, so changes to the monitors
    // in the meantime don't reach the file.
    FilePanel{"Webhook URLs are included, so keep this file private.", "json"}.save(
        this, "Pelorin " + (group ? group->name : "Monitors") + ".json",
        [this, data, count](const QString& path) { notices.exportFile(path, data, count); });
}

} // namespace pelorin
