#include "platform/KernelFiles.h"

#include "platform/Files.h"

#include <QDir>

#include <cstring>

namespace pelorin::KernelFiles {

QString text(const QString& path)
{
    return QString::fromUtf8(readFile(path).value_or("")).trimmed();
}

std::optional<qint64> number(const QString& path)
{
    bool isNumber = false;
    const qint64 value = text(path).toLongLong(&isNumber);
    return isNumber ? std::optional(value) : std::nullopt;
}

QStringList entries(const QString& folder, const QString& pattern)
{
    QStringList paths = QDir(folder).entryList({pattern}, QDir::AllEntries | QDir::NoDotAndDotDot, QDir::NoSort);
    std::ranges::sort(paths, [](const QString& a, const QString& b) { return strverscmp(a.toUtf8(), b.toUtf8()) < 0; });
    for (QString& path : paths)
        path.prepend(folder + '/');
    return paths;
}

QString sibling(const QString& path, const QString& attribute)
{
    return path.left(path.lastIndexOf('_') + 1) + attribute;
}

std::optional<qint64> field(const QByteArray& contents, const QByteArray& name)
{
    const qsizetype start = contents.startsWith(name) ? 0 : contents.indexOf('\n' + name) + 1;
    if (start == 0 && !contents.startsWith(name))
        return std::nullopt;
    return std::strtoll(contents.constData() + start + name.size(), nullptr, 10);
}

} // namespace pelorin::KernelFiles
