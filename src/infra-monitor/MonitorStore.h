#pragma once

#include "infra-monitor/MonitorList.h"
#include "infra-monitor/StateFiles.h"

namespace pelorin {

// The Infra Monitor's three files, readable by their owner alone and replaced whole or not at all.
class MonitorStore {
public:
    explicit MonitorStore(QString folder);
    // Waits for a save that is under way and drops those that are not, so that nothing is written afterwards.
    ~MonitorStore();

    QString configPath() const { return m_folder + "/monitors.json"; }

    // Empty without a file. Throws Error for an unreadable one, which is also kept under another name.
    MonitorList loadConfig();
    // Throws Error.
    void saveConfig(const MonitorList&);

    // What was saved of each of these monitors. A damaged file counts as none.
    StateFiles::States loadStates(const QList<MonitorConfig>&) const;
    // The job that writes these states, on any thread. It does nothing once a newer job has been made.
    std::function<void()> stateSaver(StateFiles::States);

private:
    struct Saves;

    QByteArray readConfig() const;
    QString keepUnreadableConfig() const;

    QString m_folder;
    bool m_isConfigUnreadable = false;
    std::shared_ptr<Saves> m_saves;
};

} // namespace pelorin
