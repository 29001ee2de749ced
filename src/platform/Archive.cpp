/*
 * Unpacks an archive in one pass, checking each entry's name and type before anything is written
 * for it. unpackArchive() hands a single byte allowance by reference to each writeFile() call, so
 * the limit holds for all files together. It counts the bytes really unpacked, not the sizes that
 * the headers state.
 */
#include "platform/Archive.h"

#include <QDir>

#include <archive.h>
#include <archive_entry.h>

#include <array>

namespace pelorin {

namespace {

constexpr qint64 mostBytes = 1 << 30;
constexpr int mostEntries = 10'000;

// Only a whole component of two dots is refused: "a..b" passes, while "a/../b" fails although it
// would end up inside.
bool staysInside(const QString& name)
{
    return !name.isEmpty() && !name.startsWith('/') && !name.split('/').contains("..");
}

bool writeFile(archive* source, archive_entry* entry, const QString& path, qint64& bytesLeft)
{
    QFile file(path);
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (archive_entry_perm(entry) & S_IXUSR)
        permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // The parent is made here because an archive may list a file without its folder. NewOnly
    // refuses a path that exists already, and without a buffer a failed write shows at once in the
    // result of write().
    if (!QDir().mkpath(QFileInfo(path).path()) ||
        !file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, permissions))
        return false;

    std::array<char, 1 << 16> buffer{};
    // Zero ends the file. An error is negative, so it enters the loop and fails at the size check.
    while (const qint64 size = archive_read_data(source, buffer.data(), buffer.size())) {
        bytesLeft -= size;
        if (size < 0 || bytesLeft < 0 || file.write(buffer.data(), size) != size)
            return false;
    }
    return true;
}

} // namespace

bool unpackArchive(const QString& path, const QString& folder)
{
    const std::unique_ptr<archive, decltype(&archive_read_free)> source(archive_read_new(), &archive_read_free);
    archive_read_support_format_tar(source.get());
    archive_read_support_filter_gzip(source.get());
    if (archive_read_open_filename(source.get(), QFile::encodeName(path).constData(), 1 << 16) != ARCHIVE_OK)
        return false;

    qint64 bytesLeft = mostBytes;
    for (int count = 0; count < mostEntries; ++count) {
        archive_entry* entry = nullptr;
        if (const int status = archive_read_next_header(source.get(), &entry); status != ARCHIVE_OK)
            return status == ARCHIVE_EOF;
        const QString name = QFile::decodeName(archive_entry_pathname(entry));
        // A hard link needs its own test, since it can carry the type of a regular file. Symbolic
        // links fail the type test below.
        if (!staysInside(name) || archive_entry_hardlink(entry))
            return false;

        const QString target = folder + '/' + name;
        const auto type = archive_entry_filetype(entry);
        if (type == AE_IFDIR ? !QDir().mkpath(target)
                             : type != AE_IFREG || !writeFile(source.get(), entry, target, bytesLeft))
            return false;
    }
    return false;
}

} // namespace pelorin
