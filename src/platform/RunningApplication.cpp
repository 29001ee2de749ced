/*
 * Finds the name and icon of the desktop entry that stands for a process or a program file. The
 * link below /proc gives the path of the process, its lower-case file name becomes the key, and an
 * index made from the ".desktop" files of the application folders holds the answer. One index
 * serves all threads behind one mutex. It is read again as a whole when the date of an application
 * folder differs from the one seen at the last call.
 */
#include "platform/RunningApplication.h"

#include "platform/Files.h"

#include <QDirIterator>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace pelorin {

namespace {

// By the lower-case name of the program file.
using Index = QHash<QString, DesktopEntry>;

// Paths, bare commands and window classes all pass through here, so "/usr/bin/Gimp" and "gimp"
// meet under the key "gimp".
QString indexKey(const QString& path)
{
    return path.section('/', -1).toLower();
}

QHash<QString, QString> readMainGroup(const QString& path)
{
    const QByteArray language = QLocale::system().name().section('_', 0, 0).toUtf8();
    QHash<QString, QString> values;
    for (const QByteArray& line : readFile(path).value_or("").split('\n')) {
        // The groups that follow, such as those of a launcher's extra actions, may have a "Name"
        // and an "Exec" of their own, which would replace the main ones.
        if (line.startsWith('[') && !line.startsWith("[Desktop Entry]"))
            break;
        const qsizetype equals = line.indexOf('=');
        // A line without an equals sign, such as the group's header, lands under the empty key,
        // which addEntry() never asks for.
        const QByteArray key = line.left(std::max<qsizetype>(equals, 0)).trimmed();
        // Of the translated keys only those for the name in the system's language are kept: with
        // "de", both "Name[de]" and "Name[de_DE]" pass.
        if (!key.contains('[') || key.startsWith("Name[" + language))
            values.insert(QString::fromUtf8(key), QString::fromUtf8(line.mid(equals + 1).trimmed()));
    }
    return values;
}

// A launcher that hands a script or a sub-command to a program does not stand for that program.
bool runsProgramAlone(const QStringList& command)
{
    // The test for an empty command must come first, as sliced(1) needs an element. "viewer -n %u"
    // passes; "python3 tool.py" does not.
    return !command.isEmpty() && std::ranges::all_of(command.sliced(1), [](const QString& argument) {
        return argument.startsWith('%') || (argument.startsWith('-') && !argument.startsWith("--app"));
    });
}

void addEntry(Index& index, const QString& path)
{
    const QHash<QString, QString> values = readMainGroup(path);
    const QString locale = QLocale::system().name();
    const QString name =
        values.value("Name[" + locale + ']', values.value("Name[" + locale.section('_', 0, 0) + ']', values["Name"]));
    if (name.isEmpty() || values["NoDisplay"] == "true" || values["Hidden"] == "true" || values["Terminal"] == "true")
        return;
    // Wrappers and sandboxes hide the program, whose name the window class and the entry's own name often give away.
    QStringList programs{values["StartupWMClass"], values["X-Flatpak"].section('.', -1), values["X-SnapInstanceName"]};
    // The path with its links resolved is added because /proc names the real file, which may be
    // called differently from the command.
    if (const QStringList command = QProcess::splitCommand(values["Exec"]); runsProgramAlone(command))
        programs << command[0] << QFileInfo(QStandardPaths::findExecutable(command[0])).canonicalFilePath();
    for (const QString& program : programs) {
        // The first entry to claim a key keeps it, so the order of the folders and the sorting in
        // readIndex() decide between rivals.
        if (!program.isEmpty() && !index.contains(indexKey(program)))
            index.insert(indexKey(program), {name, values["Icon"]});
    }
}

Index readIndex()
{
    Index index;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QStringList paths;
        for (QDirIterator files(folder, {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();)
            paths.append(files.next());
        // Of several entries for one program, the main one has the shortest name.
        std::ranges::sort(paths, {}, [](const QString& path) { return std::pair(path.size(), path); });
        for (const QString& path : paths)
            addEntry(index, path);
    }
    return index;
}

// A folder that does not exist counts with the date 0, so its later creation shows as a change.
QList<qint64> folderDates()
{
    QList<qint64> dates;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        struct stat status = {};
        stat(qUtf8Printable(folder), &status);
        dates.append(status.st_mtim.tv_sec * 1'000'000'000 + status.st_mtim.tv_nsec);
    }
    return dates;
}

struct Cache {
    std::mutex mutex;
    Index index;
    QList<qint64> dates;
};

} // namespace

std::optional<QString> processPath(qint32 pid)
{
    char path[4096];
    // readlink() writes no terminating zero, so the text must be cut by the returned size.
    const ssize_t size = readlink(qPrintable(QString("/proc/%1/exe").arg(pid)), path, sizeof path);
    if (size <= 0)
        return std::nullopt;
    // An upgrade has replaced the file of a program that is still running.
    const QLatin1String replaced(" (deleted)");
    const QString text = QString::fromUtf8(path, size);
    return text.endsWith(replaced) ? text.chopped(replaced.size()) : text;
}

std::optional<DesktopEntry> applicationAt(const QString& path)
{
    // Workers may still be here when the process ends.
    static auto& cache = *new Cache;
    const std::scoped_lock lock(cache.mutex);
    // The dates are taken before the files are read, so a change made during the reading is
    // noticed at the next call. At the first call the stored list is still empty and differs from
    // them.
    if (const QList<qint64> dates = folderDates(); std::exchange(cache.dates, dates) != dates)
        cache.index = readIndex();
    const auto found = cache.index.constFind(indexKey(path));
    // The entry is copied while the lock is held, since another thread may replace the index right
    // afterwards.
    return found == cache.index.cend() ? std::nullopt : std::optional(*found);
}

std::optional<DesktopEntry> runningApplication(qint32 pid)
{
    const auto path = processPath(pid);
    return path ? applicationAt(*path) : std::nullopt;
}

} // namespace pelorin
