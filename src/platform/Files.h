#pragma once

#include <QFile>

#include <functional>
#include <limits>
#include <optional>

namespace pelorin {

// A plain file only, as the two below, of at most this many bytes.
std::optional<QByteArray> readFile(const QString& path, qint64 largest = std::numeric_limits<qint64>::max());

// Opens a plain file for reading without waiting. A FIFO, device or socket in its place would hold up its reader until
// somebody writes to it, or do worse, so it is refused unopened. Throws Error.
void openPlainFile(QFile&, const QString& path);
// At most this many bytes. Throws Error, also for a larger file.
QByteArray readPlainFile(const QString& path, qint64 largest);

// How much larger than the largest that is read a file is: "64.1 MB, more than the 64 MB", or "more than the 64 MB"
// where the two would read alike.
QString sizeBeyondText(qint64 size, qint64 largest);

// When the file, or what stands in its place, last changed, to name a copy after it: it stays the same as long as
// the file does.
QString changeTimeText(const QString& path);

enum class Keeping { beside, movedAway };
// Keeps what stands at the path under the name PATH.SUFFIX, byte for byte, and returns the copy's file name. Beside
// the original as a second link to it where one can be made, else moved. A copy of that name that is already there is
// taken to be this one. Throws Error.
QString keepAside(const QString& path, const QString& suffix, Keeping);

enum class FileAccess { ownerOnly, standard };

// Replaces the file as a whole or not at all, making its folder when needed. Throws Error, which says why in words
// that follow "couldn't be saved: ".
void writeAtomically(const QString& path, const QByteArray& contents, FileAccess = FileAccess::ownerOnly);
void writeAtomically(const QString& path, const std::function<void(QIODevice&)>& write,
                     FileAccess = FileAccess::ownerOnly);

// Makes the folder when needed and closes it to everybody but its owner.
bool makePrivateFolder(const QString& path);

// The system's text for an error number.
QString systemErrorText(int error);

} // namespace pelorin
