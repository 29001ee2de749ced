#pragma once

#include <QIODevice>

#include <functional>
#include <optional>

namespace pelorin {

std::optional<QByteArray> readFile(const QString& path);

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
