#pragma once

#include "infra-monitor/InfraMonitor.h"
#include "infra-monitor/views/EditorParts.h"
#include "kit/Sheet.h"

namespace pelorin {

// Edits a copy of a monitor. Nothing reaches the engine before Add or Save.
class MonitorEditor : public Sheet {
public:
    MonitorEditor(QWidget* owner, InfraMonitor&, const MonitorConfig&);

    // What is wrong with the target; empty when nothing is, or when there is none yet.
    static QString validationMessage(MonitorKind, const QString& target);

private:
    View targetSection();
    View expectationSection(MonitorKind);
    View scheduleSection();
    bool canSave() const;
    void save();
    Task<> runTest();
    void clearTestResult();

    InfraMonitor& m_engine;
    QProperty<MonitorConfig> m_monitor;
    QProperty<bool> m_isTesting;
    QProperty<std::optional<TestOutcome>> m_testResult;
    Run m_test;
};

} // namespace pelorin
