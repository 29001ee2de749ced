/*
 * Reads with bare system calls and passes failure upwards: a file that cannot be opened is empty
 * bytes in contents(), an empty string in text() and nullopt in number().
 */
#include "platform/KernelFiles.h"

#include "platform/FileDescriptor.h"

#include <QFile>

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>

// The samplers call these all day, and QFile and QDir cost several times what the kernel does.
namespace pelorin::KernelFiles {

QByteArray contents(const QString& path)
{
    const FileDescriptor file(::open(QFile::encodeName(path), O_RDONLY | O_CLOEXEC));
    QByteArray bytes;
    char buffer[8192];
    // Reads to the end instead of asking for the size, which /proc reports as 0. An error midway
    // keeps the bytes read so far.
    for (ssize_t count = 0; file.isOpen() && (count = ::read(file.get(), buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, count);
    return bytes;
}

QString text(const QString& path)
{
    return QString::fromUtf8(contents(path)).trimmed();
}

std::optional<qint64> number(const QString& path)
{
    bool isNumber = false;
    const qint64 value = text(path).toLongLong(&isNumber);
    return isNumber ? std::optional(value) : std::nullopt;
}

QStringList entries(const QString& folder, const char* pattern)
{
    QStringList paths;
    dirent** found = nullptr;
    const int count = scandir(QFile::encodeName(folder), &found, nullptr, versionsort);
    // For a folder that cannot be read, count is -1 and found stays null, so nothing is listed or
    // freed.
    for (int index = 0; index < count; ++index) {
        // FNM_PERIOD keeps "*" from matching names that begin with a dot, "." and ".." among them.
        if (fnmatch(pattern, found[index]->d_name, FNM_PERIOD) == 0)
            paths.append(folder + '/' + QFile::decodeName(found[index]->d_name));
        std::free(found[index]);
    }
    std::free(found);
    return paths;
}

QString sibling(const QString& path, const QString& attribute)
{
    return path.left(path.lastIndexOf('_') + 1) + attribute;
}

std::optional<qint64> field(const QByteArray& lines, const QByteArray& name)
{
    const qsizetype start = lines.startsWith(name) ? 0 : lines.indexOf('\n' + name) + 1;
    // A miss turns -1 into 0, which is also where a name on the first line starts, hence the
    // second test.
    if (start == 0 && !lines.startsWith(name))
        return std::nullopt;
    // Skips blanks and stops at the unit. The name must include its colon, as strtoll() would give
    // 0 at ":".
    return std::strtoll(lines.constData() + start + name.size(), nullptr, 10);
}

} // namespace pelorin::KernelFiles
