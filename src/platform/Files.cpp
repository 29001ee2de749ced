#include "platform/Files.h"

#include "platform/Error.h"

#include <QDir>
#include <QSaveFile>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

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

// In the 1,024s that memory counts in, as the rest of Pelorin writes them.
QString megabytes(qint64 bytes)
{
    QString number = QString::number(double(bytes) / (1 << 20), 'f', 1);
    if (number.endsWith(".0"))
        number.chop(2);
    return number + " MB";
}

} // namespace

std::optional<QByteArray> readFile(const QString& path)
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
    QByteArray contents = file.readAll();
    if (file.error() != QFile::NoError)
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
        return Error(quoted(path) + " is too large: " + megabytes(size) + ", more than the " + megabytes(largest) +
                     " that can be read.");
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

void writeAtomically(const QString& path, const QByteArray& contents, FileAccess access)
{
    writeAtomically(path, [&](QIODevice& file) { file.write(contents); }, access);
}

void writeAtomically(const QString& path, const std::function<void(QIODevice&)>& write, FileAccess access)
{
    // The new file is renamed to where a link leads, which would put it in a device's place.
    struct stat status{};
    if (::stat(QFile::encodeName(path), &status) == 0 && (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)))
        throw notPlain(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(file.errorString());
    if (access == FileAccess::ownerOnly)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    write(file);
    // commit() does not notice when the last buffered bytes find the disk full.
    if (!file.flush() || !file.commit())
        throw Error(file.errorString());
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
