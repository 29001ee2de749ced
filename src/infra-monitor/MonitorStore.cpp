#include "infra-monitor/MonitorStore.h"

#include "platform/Error.h"
#include "platform/Files.h"

#include <QFileInfo>

#include <filesystem>

namespace pelorin {

namespace {

struct StateFile {
    const char* name;
    decltype(&StateFiles::readStatus) read;
    decltype(&StateFiles::writeStatus) write;
};

// The small one first: it decides about alerts, and a session that is ending may not wait for the other.
constexpr StateFile stateFiles[]{
    {"/monitor-status.plist", &StateFiles::readStatus, &StateFiles::writeStatus},
    {"/monitor-history.plist", &StateFiles::readHistory, &StateFiles::writeHistory},
};

void closeToOthers(const QString& path)
{
    if (QFileInfo(path).isFile())
        QFile::setPermissions(path, QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner));
}

} // namespace

struct MonitorStore::Saves {
    std::mutex writing;
    std::atomic<quint64> newest = 0;
};

MonitorStore::MonitorStore(QString folder) : m_folder(std::move(folder)), m_saves(std::make_shared<Saves>()) {}

MonitorStore::~MonitorStore()
{
    ++m_saves->newest;
    const std::lock_guard lock(m_saves->writing);
}

MonitorList MonitorStore::loadConfig()
{
    makePrivateFolder(m_folder);
    if (!QFileInfo::exists(configPath()))
        return {};
    closeToOthers(configPath());
    try {
        return MonitorList::fromConfigFile(readConfig());
    } catch (const Error&) {
        m_isConfigUnreadable = true;
        throw Error("Your monitors couldn't be read. The file is kept as “" + keepUnreadableConfig() + "”.");
    }
}

void MonitorStore::saveConfig(const MonitorList& list)
{
    makePrivateFolder(m_folder);
    if (m_isConfigUnreadable && QFileInfo::exists(configPath()))
        keepUnreadableConfig();
    try {
        writeAtomically(configPath(), list.configFile());
        m_isConfigUnreadable = false;
    } catch (const Error& error) {
        throw Error("Your monitors couldn't be saved: " + error.errorDescription());
    }
}

// Throws Error, also for a file too large to be a list of monitors.
QByteArray MonitorStore::readConfig() const
{
    QFile file(configPath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestMonitorFile)
        throw Error("“monitors.json” can't be read whole.");
    QByteArray contents = file.read(largestMonitorFile + 1);
    if (file.error() != QFile::NoError || contents.size() > largestMonitorFile)
        throw Error("“monitors.json” can't be read whole.");
    return contents;
}

// The file also stays in place until the next edit, so that every launch tells of it; naming the copy after the
// file's own time keeps those launches from making more.
QString MonitorStore::keepUnreadableConfig() const
{
    const QString time = QFileInfo(configPath()).lastModified().toUTC().toString("yyyyMMdd-HHmmss-zzz");
    const QFileInfo copy(configPath() + ".unreadable-" + time);
    std::error_code error;
    std::filesystem::create_hard_link(QFileInfo(configPath()).filesystemFilePath(), copy.filesystemFilePath(), error);
    if (error && error != std::errc::file_exists && !QFile::rename(configPath(), copy.filePath()))
        throw Error("“monitors.json” can be neither read nor set aside, so changes to your monitors aren't saved.");
    return copy.fileName();
}

StateFiles::States MonitorStore::loadStates(const QList<MonitorConfig>& monitors) const
{
    StateFiles::States states;
    for (const MonitorConfig& monitor : monitors)
        states.insert(monitor.id, {});
    for (const StateFile& stateFile : stateFiles) {
        QFile file(m_folder + stateFile.name);
        closeToOthers(file.fileName());
        try {
            if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
                states = stateFile.read(file, states);
        } catch (const Error&) {
            continue;
        }
    }
    return states;
}

std::function<void()> MonitorStore::stateSaver(StateFiles::States states)
{
    // Whoever repairs the list gets its history back as well.
    if (m_isConfigUnreadable)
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
