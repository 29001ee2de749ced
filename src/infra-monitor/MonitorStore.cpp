#include "infra-monitor/MonitorStore.h"

#include "platform/Error.h"
#include "platform/Files.h"

#include <QFileInfo>

namespace pelorin {

namespace {

struct StateFile {
    const char* name;
    // What a damaged one loses.
    const char* content;
    decltype(&StateFiles::readStatus) read;
    decltype(&StateFiles::writeStatus) write;
};

// The small one first: it decides about alerts, and a session that is ending may not wait for the other.
constexpr StateFile stateFiles[]{
    {"/monitor-status.plist", "status", &StateFiles::readStatus, &StateFiles::writeStatus},
    {"/monitor-history.plist", "history", &StateFiles::readHistory, &StateFiles::writeHistory},
};

QString quoted(const QString& name)
{
    return "“" + name + "”";
}

void closeToOthers(const QString& path)
{
    if (QFileInfo(path).isFile())
        QFile::setPermissions(path, QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner));
}

} // namespace

struct MonitorStore::Saves {
    std::mutex writing;
    std::atomic<quint64> newest = 0;
    std::mutex writingConfig;
    std::mutex handingOver;
    std::optional<QByteArray> unwrittenConfig;
    std::atomic<bool> isConfigUnreadable = false;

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
    ++m_saves->newest;
    {
        const std::lock_guard handing(m_saves->handingOver);
        m_saves->unwrittenConfig.reset();
    }
    const std::scoped_lock lock(m_saves->writing, m_saves->writingConfig);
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
    for (const StateFile& stateFile : stateFiles) {
        const QString path = m_folder + stateFile.name;
        try {
            if (QFileInfo::exists(path)) {
                copies.prepend(quoted(keepAside(path, "kept-" + time, Keeping::beside)));
                contents.prepend(stateFile.content);
            }
        } catch (const Error&) {
            continue;
        }
    }
    QString problem = "Your monitors couldn't be read. The file is kept as " + quoted(copy);
    if (!copies.isEmpty())
        problem += ", their " + contents.join(" and ") + " as " + copies.join(" and ");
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

MonitorStore::LoadedStates MonitorStore::loadStates(const QList<MonitorConfig>& monitors, Damaged damaged) const
{
    LoadedStates loaded;
    for (const MonitorConfig& monitor : monitors)
        loaded.states.insert(monitor.id, {});
    QStringList kept, lost, contents;
    for (const StateFile& stateFile : stateFiles) {
        const QString path = m_folder + stateFile.name;
        if (!QFileInfo::exists(path))
            continue;
        closeToOthers(path);
        try {
            QFile file;
            openPlainFile(file, path);
            loaded.states = stateFile.read(file, loaded.states);
        } catch (const Error&) {
            contents.prepend(stateFile.content);
            if (damaged == Damaged::leftAlone) {
                lost.append("“" + QFileInfo(path).fileName() + "” is damaged.");
                continue;
            }
            try {
                kept.append("“" + keepUnreadable(path) + "”");
            } catch (const Error& error) {
                lost.append(error.errorDescription());
            }
        }
    }
    if (kept.isEmpty() && lost.isEmpty())
        return loaded;
    QString problem =
        "Your monitors' " + contents.join(" and ") +
        (contents.size() == 1 ? " couldn't be read and starts afresh." : " couldn't be read and start afresh.");
    if (!kept.isEmpty())
        problem += (kept.size() == 1 ? " The file is kept as " : " The files are kept as ") + kept.join(" and ") + '.';
    loaded.problem = (QStringList{problem} + lost).join(' ');
    return loaded;
}

std::function<void()> MonitorStore::stateSaver(StateFiles::States states)
{
    // Whoever repairs the list gets its history back as well.
    if (m_saves->isConfigUnreadable)
        return [] {};
    return [folder = m_folder, states = std::move(states), saves = m_saves, number = ++m_saves->newest] {
        const std::lock_guard lock(saves->writing);
        if (number != saves->newest)
            return;
        makePrivateFolder(folder);
        for (const StateFile& stateFile : stateFiles) {
            try {
                writeAtomically(folder + stateFile.name, [&](QIODevice& file) { stateFile.write(file, states); });
            } catch (const Error&) {
                continue;
            }
        }
    };
}

} // namespace pelorin
