#pragma once

#include "infra-monitor/views/MonitorBoard.h"
#include "infra-monitor/views/MonitorNotices.h"
#include "kit/Page.h"
#include "kit/Sheet.h"

namespace pelorin {

// The page of the monitors, and what its chips, sections, rows and empty state can ask of it.
class InfraMonitorView : public Page {
public:
    explicit InfraMonitorView(InfraMonitor& = InfraMonitor::shared(), Clock& = Clock::system());

    void edit(const MonitorConfig&);
    void edit(const MonitorGroup&);
    // Without a group: in the filtered group, else in the first.
    void openNewMonitor(std::optional<QUuid> groupID = std::nullopt);
    void openNewGroup();

    bool hasInternetCheck() const;
    void addInternetCheck(const QUuid& groupID);
    void checkNow(const QList<QUuid>& monitorIDs);

    void importMonitors();
    // Without a group: all of them.
    void exportMonitors(std::optional<QUuid> groupID);

    InfraMonitor& engine;
    Clock& clock;
    MonitorBoard board{engine, clock};
    MonitorNotices notices{engine, clock};

private:
    View statusHeader();
    View monitorList();
    MenuItems transferMenu();
    void consumeDraft();
    void closeEditor();
    void showEvent(QShowEvent*) override;

    QPointer<Sheet> m_editor;
};

} // namespace pelorin
