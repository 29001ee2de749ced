#include "platform/Files.h"

#include "platform/Error.h"

#include <QDir>
#include <QSaveFile>

#include <cstring>

namespace pelorin {

std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray contents = file.readAll();
    if (file.error() != QFile::NoError)
        return std::nullopt;
    return contents;
}

void writeAtomically(const QString& path, const QByteArray& contents, FileAccess access)
{
    writeAtomically(path, [&](QIODevice& file) { file.write(contents); }, access);
}

void writeAtomically(const QString& path, const std::function<void(QIODevice&)>& write, FileAccess access)
{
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
