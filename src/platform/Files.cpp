#include "platform/Files.h"

#include "platform/Error.h"

#include <QDir>
#include <QSaveFile>

#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorin {

namespace {

QString quoted(const QString& path)
{
    return "“" + QFileInfo(path).fileName() + "”";
}

Error notPlain(const QString& path)
{
    return Error(quoted(path) + " isn't a file but a pipe, socket or device.");
}

// In the 1,024s that memory counts in, as the rest of Pelorin writes them, to a tenth.
QString memoryText(qint64 bytes)
{
    const char* units[]{"bytes", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    size_t unit = 0;
    for (; value >= 1024 && unit + 1 < std::size(units); ++unit)
        value /= 1024;
    QString number = QString::number(value, 'f', unit == 0 ? 0 : 1);
    if (number.endsWith(".0"))
        number.chop(2);
    return number + ' ' + units[unit];
}

// Why a file could not be saved, from the error number of what failed.
QString whyUnsaved(const QString& path, int error)
{
    const QString folderPath = QFileInfo(path).absolutePath();
    // The temporary file's creation failed: its folder tells best.
    if (error != ENOSPC && error != EDQUOT && ::access(QFile::encodeName(folderPath), W_OK) != 0)
        error = errno;
    const QString folder = quoted(folderPath);
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "the folder " + folder + " is on a disk that is only read";
    case EACCES:
    case EPERM: return "the folder " + folder + " may not be written to";
    case ENOENT:
    case ENOTDIR: return "the folder " + folder + " can't be made";
    default: {
        const QString text = systemErrorText(error);
        return text.left(1).toLower() + text.mid(1);
    }
    }
}

} // namespace

std::optional<QByteArray> readFile(const QString& path, qint64 largest)
{
    QFile file(path);
    try {
        // What is compiled in is no file of the system's.
        if (!path.startsWith(":/"))
            openPlainFile(file, path);
        else if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
    } catch (const Error&) {
        return std::nullopt;
    }
    if (file.size() > largest)
        return std::nullopt;
    // The kernel's own files tell no size.
    QByteArray contents = largest == std::numeric_limits<qint64>::max() ? file.readAll() : file.read(largest + 1);
    if (file.error() != QFile::NoError || contents.size() > largest)
        return std::nullopt;
    return contents;
}

void openPlainFile(QFile& file, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status{};
    if (::stat(name, &status) == 0 && !S_ISREG(status.st_mode))
        throw notPlain(path);
    // Whatever took the file's place since is opened, but not waited for.
    const int descriptor = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        throw Error(quoted(path) + " couldn't be opened: " + systemErrorText(errno) + '.');
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw notPlain(path);
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFile::AutoCloseHandle)) {
        ::close(descriptor);
        throw Error(quoted(path) + " couldn't be opened: " + file.errorString() + '.');
    }
}

QByteArray readPlainFile(const QString& path, qint64 largest)
{
    QFile file;
    openPlainFile(file, path);
    const auto tooLarge = [&](qint64 size) {
        return Error(quoted(path) + " is too large: " + sizeBeyondText(size, largest) + " that can be read.");
    };
    if (file.size() > largest)
        throw tooLarge(file.size());
    QByteArray contents = file.read(largest + 1);
    if (file.error() != QFile::NoError)
        throw Error(quoted(path) + " couldn't be read: " + file.errorString() + '.');
    // It grew while being read.
    if (contents.size() > largest)
        throw tooLarge(std::max(file.size(), qint64(contents.size())));
    return contents;
}

QString sizeBeyondText(qint64 size, qint64 largest)
{
    const QString limit = memoryText(largest);
    const QString shown = memoryText(size);
    return (shown == limit ? "more than" : shown + ", more than") + " the " + limit;
}

QString changeTimeText(const QString& path)
{
    struct stat status{};
    if (::lstat(QFile::encodeName(path), &status) != 0)
        return QDateTime::currentDateTimeUtc().toString("yyyyMMdd-HHmmss-zzz");
    const qint64 milliseconds = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC).toString("yyyyMMdd-HHmmss-zzz");
}

QString keepAside(const QString& path, const QString& suffix, Keeping keeping)
{
    const QString copy = path + '.' + suffix;
    const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(copy);
    if (keeping == Keeping::beside && (::link(from, to) == 0 || errno == EEXIST))
        return QFileInfo(copy).fileName();
    // Where a copy of that name is there already, the file stays: it may be another.
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0 ||
        (keeping == Keeping::beside && errno == EEXIST))
        return QFileInfo(copy).fileName();
    // Another program has just moved it there.
    struct stat status{};
    if (errno == ENOENT && ::lstat(to, &status) == 0)
        return QFileInfo(copy).fileName();
    throw Error(quoted(path) + " can't be set aside: " + systemErrorText(errno) + '.');
}

void writeAtomically(const QString& path, const QByteArray& contents, FileAccess access)
{
    writeAtomically(path, [&](QIODevice& file) { file.write(contents); }, access);
}

void writeAtomically(const QString& path, const std::function<void(QIODevice&)>& write, FileAccess access)
{
    // The new file is renamed to where a link leads, which would put it in a device's place.
    struct stat status{};
    if (::stat(QFile::encodeName(path), &status) == 0 && (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)))
        throw Error("it isn't a file but a device");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(whyUnsaved(path, errno));
    if (access == FileAccess::ownerOnly)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    errno = 0;
    write(file);
    // commit() does not notice when the last buffered bytes find the disk full.
    if (!file.flush() || !file.commit())
        throw Error(whyUnsaved(path, errno ? errno : EIO));
}

bool makePrivateFolder(const QString& path)
{
    return QDir().mkpath(path) && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString systemErrorText(int error)
{
    const char* text = strerrordesc_np(error);
    return text ? QString(text) : QString("Error %1").arg(error);
}

} // namespace pelorin
