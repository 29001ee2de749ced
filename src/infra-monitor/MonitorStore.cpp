#include "infra-monitor/MonitorStore.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/PropertyListReader.h"

#include <QFileInfo>

namespace pelorin {

namespace {

struct StateFile {
    const char* name;
    // What a damaged one loses.
    const char* content;
    decltype(&StateFiles::readStatus) read;
};

constexpr StateFile statusFile{"/monitor-status.plist", "status", &StateFiles::readStatus};
constexpr StateFile historyFile{"/monitor-history.plist", "history", &StateFiles::readHistory};
constexpr StateFile newResultsFile{"/monitor-new-results.plist", "recent results", &StateFiles::readNewerResults};
// In the order in which they are read and told of: the newest results follow the history that they continue.
constexpr const StateFile* stateFiles[]{&historyFile, &newResultsFile, &statusFile};

// "history", "history and status", "history, recent results and status"
QString listText(QStringList items)
{
    const QString last = items.takeLast();
    return items.isEmpty() ? last : items.join(", ") + " and " + last;
}

QString quoted(const QString& name)
{
    return "“" + name + "”";
}

void closeToOthers(const QString& path)
{
    if (QFileInfo(path).isFile())
        QFile::setPermissions(path, QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner));
}

// The files of one job that could not be written, and why the first could not.
struct Failures {
    QStringList contents;
    std::optional<QString> reason;

    bool write(const QString& path, const char* content, const std::function<void(QIODevice&)>& write)
    {
        try {
            writeAtomically(path, write);
            return true;
        } catch (const Error& error) {
            contents.append(content);
            reason = reason.value_or(error.errorDescription());
            return false;
        }
    }

    void throwIfAny() const
    {
        if (!contents.isEmpty())
            throw Error("Your monitors' " + listText(contents) + " couldn't be saved: " + *reason + '.');
    }
};

} // namespace

struct MonitorStore::Saves {
    // Held by the jobs that write the states, and for the fields below.
    std::mutex writing;
    std::atomic<quint64> made = 0;
    // The numbers of the jobs that last wrote each file.
    quint64 statusWritten = 0;
    quint64 historyWritten = 0;
    // How many results each monitor had appended when its history was last written whole or read from the file.
    QHash<QUuid, quint64> savedCounts;

    std::mutex writingConfig;
    std::mutex handingOver;
    std::optional<QByteArray> unwrittenConfig;
    std::atomic<bool> isConfigUnreadable = false;

    void writeStatus(const QString& folder, quint64 number, const StateFiles::Statuses& statuses, Failures& failures)
    {
        if (number < statusWritten)
            return;
        statusWritten = number;
        makePrivateFolder(folder);
        failures.write(folder + statusFile.name, statusFile.content,
                       [&](QIODevice& file) { StateFiles::writeStatus(file, statuses); });
    }

    void writeHistory(const QString& folder, quint64 number, const StateFiles::Histories& histories, Failures& failures)
    {
        if (number < historyWritten)
            return;
        historyWritten = number;
        makePrivateFolder(folder);
        if (!failures.write(folder + historyFile.name, historyFile.content,
                            [&](QIODevice& file) { StateFiles::writeHistory(file, histories); }))
            return;
        savedCounts.clear();
        for (const StateFiles::Results& results : histories)
            savedCounts.insert(results.id, results.history.appendedCount());
        QFile::remove(folder + newResultsFile.name);
    }

    // What each history appended since it was last written whole.
    void writeNewResults(const QString& folder, quint64 number, StateFiles::Histories histories, Failures& failures)
    {
        if (number < historyWritten)
            return;
        historyWritten = number;
        std::erase_if(histories, [&](StateFiles::Results& results) {
            const qsizetype size = results.history.size();
            const quint64 appended = results.history.appendedCount();
            const auto saved = savedCounts.constFind(results.id);
            // A history that was replaced meanwhile, or one that was never written, is new as a whole.
            const quint64 count = saved == savedCounts.cend() || *saved > appended ? quint64(size) : appended - *saved;
            results.first = size - qsizetype(std::min(count, quint64(size)));
            return results.first == size;
        });
        const QString path = folder + newResultsFile.name;
        if (histories.empty()) {
            QFile::remove(path);
            return;
        }
        makePrivateFolder(folder);
        failures.write(path, newResultsFile.content,
                       [&](QIODevice& file) { StateFiles::writeHistory(file, histories); });
    }

    // The newest list alone: a job that finds it written by an earlier one has nothing to do. Throws Error.
    void writeConfig(const QString& path)
    {
        const std::lock_guard lock(writingConfig);
        std::unique_lock handing(handingOver);
        const std::optional<QByteArray> file = std::exchange(unwrittenConfig, std::nullopt);
        handing.unlock();
        if (!file)
            return;
        try {
            writeAtomically(path, *file);
            isConfigUnreadable = false;
        } catch (const Error& error) {
            throw Error("Your monitors couldn't be saved: " + error.errorDescription() + '.');
        }
    }
};

MonitorStore::MonitorStore(QString folder) : m_folder(std::move(folder)), m_saves(std::make_shared<Saves>()) {}

MonitorStore::~MonitorStore()
{
    const quint64 last = ++m_saves->made;
    {
        const std::lock_guard handing(m_saves->handingOver);
        m_saves->unwrittenConfig.reset();
    }
    const std::scoped_lock lock(m_saves->writing, m_saves->writingConfig);
    m_saves->statusWritten = m_saves->historyWritten = last;
}

MonitorList MonitorStore::loadConfig()
{
    makePrivateFolder(m_folder);
    if (!QFileInfo::exists(configPath()))
        return {};
    closeToOthers(configPath());
    try {
        return MonitorList::fromConfigFile(readPlainFile(configPath(), largestMonitorFile));
    } catch (const Error&) {
        m_saves->isConfigUnreadable = true;
    }
    const QString time = changeTimeText(configPath());
    const QString copy = keepUnreadableConfig();
    // The next edit replaces the list, and the next save then drops what its monitors had: they stay with the copy.
    // Named after the list's time, they belong to it, and a later start with the same list makes no more of them.
    QStringList contents, copies;
    for (const StateFile* stateFile : stateFiles) {
        const QString path = m_folder + stateFile->name;
        try {
            if (QFileInfo::exists(path)) {
                copies.append(quoted(keepAside(path, "kept-" + time, Keeping::beside)));
                contents.append(stateFile->content);
            }
        } catch (const Error&) {
            continue;
        }
    }
    QString problem = "Your monitors couldn't be read. The file is kept as " + quoted(copy);
    if (!copies.isEmpty())
        problem += ", their " + listText(contents) + " as " + listText(copies);
    throw Error(problem + '.');
}

std::function<void()> MonitorStore::configSaver(QByteArray file)
{
    if (!fitsReader(file))
        throw Error(tooLargeText(file.size()) + ", so this change isn't kept.");
    makePrivateFolder(m_folder);
    if (m_saves->isConfigUnreadable && QFileInfo::exists(configPath()))
        keepUnreadableConfig();
    {
        const std::lock_guard handing(m_saves->handingOver);
        m_saves->unwrittenConfig = std::move(file);
    }
    return [path = configPath(), saves = m_saves] { saves->writeConfig(path); };
}

void MonitorStore::finishSavingConfig()
{
    try {
        m_saves->writeConfig(configPath());
    } catch (const Error&) {
        return;
    }
}

bool MonitorStore::isConfigUnreadable() const
{
    return m_saves->isConfigUnreadable;
}

QString MonitorStore::tooLargeText(qint64 size)
{
    return "Your monitors would take " + sizeBeyondText(size, largestMonitorFile) + " that Pelorin reads at start";
}

// The file stays in place until the next save, so a list is told of at every launch until then; naming the copy
// after the file's own time keeps those launches from making more. Throws Error.
QString MonitorStore::keepUnreadable(const QString& path)
{
    return keepAside(path, "unreadable-" + changeTimeText(path), Keeping::beside);
}

QString MonitorStore::keepUnreadableConfig() const
{
    try {
        return keepUnreadable(configPath());
    } catch (const Error&) {
        throw Error("“monitors.json” can be neither read nor set aside, so changes to your monitors aren't saved.");
    }
}

MonitorStore::LoadedStates MonitorStore::loadStates(const QList<MonitorConfig>& monitors, Damaged damaged)
{
    LoadedStates loaded;
    for (const MonitorConfig& monitor : monitors)
        loaded.states.insert(monitor.id, {});
    // Every save of the whole history writes the status first, so a history with results of a monitor whose status
    // counts, without a status beside it, has lost its status.
    bool hasSavedResults = false;
    QStringList kept, reasons, contents;
    for (const StateFile* stateFile : stateFiles) {
        const QString path = m_folder + stateFile->name;
        if (stateFile == &newResultsFile) {
            hasSavedResults = std::ranges::any_of(monitors, [&](const MonitorConfig& monitor) {
                return !monitor.paused && !loaded.states[monitor.id].history.isEmpty();
            });
            const std::lock_guard lock(m_saves->writing);
            m_saves->savedCounts.clear();
            for (const auto& [id, state] : loaded.states.asKeyValueRange())
                m_saves->savedCounts.insert(id, state.history.appendedCount());
        }
        if (!QFileInfo::exists(path)) {
            if (stateFile == &statusFile && hasSavedResults) {
                contents.append(stateFile->content);
                reasons.append(quoted(QFileInfo(path).fileName()) + ", saved with their history, is missing.");
                loaded.statusProblem = reasons.last();
            }
            continue;
        }
        closeToOthers(path);
        try {
            QFile file;
            openPlainFile(file, path);
            loaded.states = stateFile->read(file, loaded.states);
            continue;
        } catch (const PropertyListReader::Malformed&) {
            reasons.append(quoted(QFileInfo(path).fileName()) + " is damaged.");
        } catch (const Error& error) {
            reasons.append(error.errorDescription());
        }
        contents.append(stateFile->content);
        if (stateFile == &statusFile)
            loaded.statusProblem = reasons.last();
        if (damaged == Damaged::leftAlone)
            continue;
        try {
            kept.append(quoted(keepUnreadable(path)));
            reasons.removeLast();
        } catch (const Error& error) {
            reasons.last() = error.errorDescription();
        }
    }
    if (contents.isEmpty())
        return loaded;
    // "Recent results" are more than one thing too.
    const bool isPlural = contents.size() > 1 || contents.first() == newResultsFile.content;
    QString problem = "Your monitors' " + listText(contents);
    if (damaged == Damaged::leftAlone)
        problem += " couldn't be read.";
    else
        problem += isPlural ? " couldn't be read and start afresh." : " couldn't be read and starts afresh.";
    if (!kept.isEmpty())
        problem += (kept.size() == 1 ? " The file is kept as " : " The files are kept as ") + listText(kept) + '.';
    loaded.problem = (QStringList{problem} + reasons).join(' ');
    return loaded;
}

// Whoever repairs an unreadable list gets its history back as well, so nothing is written over it meanwhile.
std::function<void()> MonitorStore::statusSaver(StateFiles::Statuses statuses)
{
    if (m_saves->isConfigUnreadable)
        return [] {};
    return [folder = m_folder, statuses = std::move(statuses), saves = m_saves, number = ++m_saves->made] {
        const std::lock_guard lock(saves->writing);
        Failures failures;
        saves->writeStatus(folder, number, statuses, failures);
        failures.throwIfAny();
    };
}

std::function<void()> MonitorStore::newResultsSaver(StateFiles::Histories histories)
{
    if (m_saves->isConfigUnreadable)
        return [] {};
    return [folder = m_folder, histories = std::move(histories), saves = m_saves, number = ++m_saves->made]() mutable {
        const std::lock_guard lock(saves->writing);
        Failures failures;
        saves->writeNewResults(folder, number, std::move(histories), failures);
        failures.throwIfAny();
    };
}

std::function<void()> MonitorStore::stateSaver(StateFiles::Statuses statuses, StateFiles::Histories histories)
{
    if (m_saves->isConfigUnreadable)
        return [] {};
    return [folder = m_folder, statuses = std::move(statuses), histories = std::move(histories), saves = m_saves,
            number = ++m_saves->made] {
        const std::lock_guard lock(saves->writing);
        Failures failures;
        saves->writeStatus(folder, number, statuses, failures);
        saves->writeHistory(folder, number, histories, failures);
        failures.throwIfAny();
    };
}

} // namespace pelorin
