#pragma once

#include <QFile>

#include <functional>
#include <optional>

namespace pelorin {

// A plain file only, as the two below.
std::optional<QByteArray> readFile(const QString& path);

// Opens a plain file for reading without waiting. A FIFO, device or socket in its place would hold up its reader until
// somebody writes to it, or do worse, so it is refused unopened. Throws Error.
void openPlainFile(QFile&, const QString& path);
// At most this many bytes. Throws Error, also for a larger file.
QByteArray readPlainFile(const QString& path, qint64 largest);

enum class FileAccess { ownerOnly, standard };

// Replaces the file as a whole or not at all, making its folder when needed. Throws Error.
void writeAtomically(const QString& path, const QByteArray& contents, FileAccess = FileAccess::ownerOnly);
void writeAtomically(const QString& path, const std::function<void(QIODevice&)>& write,
                     FileAccess = FileAccess::ownerOnly);

// Makes the folder when needed and closes it to everybody but its owner.
bool makePrivateFolder(const QString& path);

// The system's text for an error number.
QString systemErrorText(int error);

} // namespace pelorin
