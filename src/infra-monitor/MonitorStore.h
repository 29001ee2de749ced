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
    // The job that writes this file, as MonitorList::configFile() makes it, on any thread. A newer job takes its
    // place. Both throw Error, the first for a file that could not be read back.
    std::function<void()> configSaver(QByteArray file);
    // Writes what a job has yet to write, as the session ends.
    void finishSavingConfig();
    // From a load that found the file unreadable until a list has been saved in its place.
    bool isConfigUnreadable() const;
    // Why a list whose file takes this many bytes can't be kept.
    static QString tooLargeText(qint64 size);

    struct LoadedStates {
        StateFiles::States states;
        // A damaged file counts as none.
        std::optional<QString> problem;
        // Why the monitors' saved status is unknown: its file is damaged, or missing beside the history saved with it.
        std::optional<QString> statusProblem;
    };
    // Kept under another name, since the next save replaces it; or left alone by a reader that does not save.
    enum class Damaged { setAside, leftAlone };
    // What was saved of each of these monitors. Notes which of their results the history file holds, so that the
    // saves of the newest results that follow write the others.
    LoadedStates loadStates(const QList<MonitorConfig>&, Damaged = Damaged::setAside);

    // The jobs that write the states, on any thread, in the order in which they were made; each throws Error for a
    // file that could not be written. A job does nothing where a newer one has written its file.
    // The status file alone, which decides about alerts after a restart.
    std::function<void()> statusSaver(StateFiles::Statuses);
    // The results that the history file lacks, in a small file of their own, so that a crash loses little of them.
    std::function<void()> newResultsSaver(StateFiles::Histories);
    // Both files whole. The small file of new results is then no longer needed.
    std::function<void()> stateSaver(StateFiles::Statuses, StateFiles::Histories);

private:
    struct Saves;

    static QString keepUnreadable(const QString& path);
    QString keepUnreadableConfig() const;

    QString m_folder;
    std::shared_ptr<Saves> m_saves;
};

} // namespace pelorin
