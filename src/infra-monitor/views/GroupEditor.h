#pragma once

#include "infra-monitor/InfraMonitor.h"
#include "infra-monitor/views/EditorParts.h"
#include "kit/Sheet.h"

namespace pelorin {

// Edits a copy of a group. Nothing reaches the engine before Create or Save.
class GroupEditor : public Sheet {
public:
    GroupEditor(QWidget* owner, InfraMonitor&, const MonitorGroup&);

private:
    View generalSection();
    View alertsSection();
    void save();
    void confirmDelete();
    Task<> sendTest();
    void clearWebhookResult();

    InfraMonitor& m_engine;
    QProperty<MonitorGroup> m_group;
    bool m_isNew;
    QProperty<bool> m_isSending;
    QProperty<std::optional<TestOutcome>> m_webhookResult;
    Run m_test;
};

} // namespace pelorin
