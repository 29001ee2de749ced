/*
 * Checks how files are read and written when something is wrong with them, both directly through
 * openPlainFile, readPlainFile, readFile and writeAtomically and through Defaults, which builds on
 * such files. The cases are paths that are no plain file, damaged contents, missing permissions
 * and sizes beyond a limit. For Defaults the outcome depends on the case: damaged, oversized or
 * odd files are moved aside under a name with "unreadable" and the settings start afresh, while a
 * device or a file that may not be read stays in place and changes are not saved.
 */
#include "platform/Files.h"
#include "platform/Defaults.h"
#include "platform/Error.h"
#include "support/Support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

using namespace pelorin;

namespace {

// What may stand where a file of Pelorin's is expected. Opening the first two for reading would wait for a writer.
struct Impostor {
    const char* name;
    std::function<void(const QString& path)> make;
};

// What this process has read so far, from any file, by the kernel's count.
qint64 bytesRead()
{
    // The kernel's "rchar" counts the bytes that read calls returned, even those that came from
    // the cache, so a large read can't hide. The line looks like "rchar: 1234", and the number
    // starts after 7 characters. The result is -1 if the count can't be had, which the caller has
    // to check.
    QFile counts("/proc/self/io");
    if (!counts.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : counts.readAll().split('\n')) {
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    }
    return -1;
}

// Closing the descriptor does not remove the file that bind made, so the path then names a socket
// on which nobody listens.
void makeSocket(const QString& path)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{.sun_family = AF_UNIX};
    std::strncpy(address.sun_path, qPrintable(path), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(socket);
}

// Each function makes its impostor at exactly the given path; for the pipe behind a link, that
// path is the link and the pipe lies beside it. The functions return nothing because the ASSERT
// macros need that.
const Impostor impostors[]{
    {"pipe", [](const QString& path) { ASSERT_EQ(::mkfifo(qPrintable(path), 0600), 0); }},
    {"pipe behind a link",
     [](const QString& path) {
         ASSERT_EQ(::mkfifo(qPrintable(path + ".pipe"), 0600), 0);
         ASSERT_TRUE(QFile::link(path + ".pipe", path));
     }},
    {"socket", makeSocket},
    {"device", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
    {"folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }},
};

} // namespace

TEST(Files, WhatIsNoPlainFileIsRefusedAtOnceAndSettingsKeepItAside)
{
    for (const Impostor& impostor : impostors) {
        const QTemporaryDir folder;
        const QString path = folder.filePath("defaults.json");
        impostor.make(path);
        QFile file;
        EXPECT_THROW(openPlainFile(file, path), Error) << impostor.name;
        EXPECT_EQ(readFile(path), std::nullopt) << impostor.name;
        const QFileInfo before(path);
        // Taken before Defaults touches the path, to be compared with what was moved aside. A pipe
        // gives false three times, the link to a pipe gives true, false, false, and the folder
        // false, true, false. A link that was followed and copied would show here.
        const auto kind = std::tuple(before.isSymLink(), before.isDir(), before.isFile());
        // A device stays where it is and is not written to, through a link or not.
        const bool isDevice = before.symLinkTarget().startsWith("/dev/");
        Defaults settings(path);
        EXPECT_EQ(settings.get<bool>("showInDock"), std::nullopt);
        // The change is made in every case. For a device it must stay in memory, and otherwise it
        // must end up in a new plain file at the old path.
        settings.set("showInDock", true);
        settings.synchronize();
        const QStringList kept =
            QDir(folder.path()).entryList({"defaults.json.unreadable-*"}, QDir::AllEntries | QDir::System);
        if (isDevice) {
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_EQ(settings.problem(), "Your settings in “defaults.json” couldn't be read, so changes to them "
                                          "aren't saved. “defaults.json” isn't a file but a device.");
            try {
                writeAtomically(path, "{}");
                ADD_FAILURE() << "a device was written over";
            } catch (const Error& error) {
                // Not the refusal of a mount point, which the sandbox makes of its devices to keep them whole.
                EXPECT_EQ(error.errorDescription(), "it isn't a file but a device");
            }
            // Reads the path afresh: the change made above did not get through to the device.
            EXPECT_EQ(Defaults(path).get<bool>("showInDock"), std::nullopt);
            continue;
        }
        // Anything else, a link included, is moved aside as it was.
        ASSERT_EQ(kept.size(), 1) << impostor.name;
        const QFileInfo copy(folder.filePath(kept.first()));
        EXPECT_EQ(std::tuple(copy.isSymLink(), copy.isDir(), copy.isFile()), kind) << impostor.name;
        EXPECT_EQ(settings.problem(), "Your settings in “defaults.json” couldn't be read and start afresh. The file "
                                      "is kept as “" +
                                          kept.first() + "”.");
        const Defaults later(path);
        EXPECT_EQ(later.get<bool>("showInDock"), true) << impostor.name;
        EXPECT_EQ(later.problem(), std::nullopt) << impostor.name;
    }
}

TEST(Files, DamagedSettingsAreKeptByteForByteAndUnreadableOnesLeftAlone)
{
    // Four ways to be no settings file. The last is valid JSON but an array, and the empty file
    // counts as damaged too, rather than as one without settings.
    const std::pair<const char*, QByteArray> damaged[]{
        {"a stray comma", R"({"appearance": "dark",})"},
        {"truncated", R"({"appearance": "da)"},
        {"empty", ""},
        {"no object", "[1, 2]"},
    };
    for (const auto& [what, contents] : damaged) {
        const QTemporaryDir folder;
        const QString path = folder.filePath("widget.json");
        writeAtomically(path, contents);
        {
            Defaults settings(path);
            ASSERT_TRUE(settings.problem()) << what;
            // Leaving the scope saves this, so the new file at the old path holds "x" alone and
            // nothing from the damaged one.
            settings.set("x", 4);
        }
        const QStringList kept = QDir(folder.path()).entryList({"widget.json.unreadable-*"});
        ASSERT_EQ(kept.size(), 1) << what;
        EXPECT_EQ(readFile(folder.filePath(kept.first())), contents) << what;
        EXPECT_EQ(QJsonDocument::fromJson(*readFile(path)).object(), QJsonObject({{"x", 4}})) << what;
    }

    const QTemporaryDir folder;
    const QString path = folder.filePath("defaults.json");
    writeAtomically(path, R"({"appearance": "dark"})");
    // Takes away all permissions. This stops an ordinary user but not root, for whom the file
    // would still open and the test would fail.
    ASSERT_TRUE(QFile::setPermissions(path, {}));
    {
        // A file that can't be read may be intact, unlike a damaged one, so it is neither renamed
        // nor replaced. Changes still count for as long as the object lives. The scope ends before
        // the permissions return, so that a last save would also meet the closed file.
        Defaults settings(path);
        EXPECT_EQ(settings.problem(), "Your settings in “defaults.json” couldn't be read, so changes to them aren't "
                                      "saved. “defaults.json” can't be read: Permission denied.");
        settings.set("appearance", "light");
        EXPECT_EQ(settings.get<QString>("appearance"), "light");
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(readFile(path), R"({"appearance": "dark"})");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"defaults.json"});
}

TEST(Files, AFileTooLargeIsRefusedBeforeItIsRead)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("defaults.json");
    QFile sparse(path);
    // Setting the size without writing anything makes a file of 1 GB that takes hardly any space
    // on the disk.
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(1) << 30));
    sparse.close();
    const qint64 before = bytesRead();
    Defaults settings(path);
    // Refused by its size, rather than after reading it, which takes long on a slow disk.
    ASSERT_GE(before, 0);
    // The 16 MB leave room for whatever else the process reads meanwhile; reading the file whole
    // would add 1024 MB.
    EXPECT_LT(bytesRead() - before, 16 << 20);
    const QStringList kept = QDir(folder.path()).entryList({"defaults.json.unreadable-*"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(QFileInfo(folder.filePath(kept.first())).size(), qint64(1) << 30);
    // Nothing was set, so no new file has taken the place of the one moved aside.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(readFile(folder.filePath(kept.first()), largestSettingsFile), std::nullopt);

    // Units go by 1024. With 76 bytes too many the size would round to 64 MB, and "64 MB, more
    // than the 64 MB" would make no sense, so it is left out. 1 << 17 bytes are 0.125 MB, which
    // gives 64.1 MB, and 2000 bytes are 1.95 KB, shown as 2 KB.
    const std::tuple<qint64, qint64, const char*> sizes[]{
        {(64 << 20) + 76, 64 << 20, "more than the 64 MB"},
        {(64 << 20) + (1 << 17), 64 << 20, "64.1 MB, more than the 64 MB"},
        {qint64(1) << 30, 4 << 20, "1 GB, more than the 4 MB"},
        {2000, 1024, "2 KB, more than the 1 KB"},
    };
    for (const auto& [size, largest, text] : sizes)
        EXPECT_EQ(sizeBeyondText(size, largest), text);
}

TEST(Files, AFileThatCannotBeSavedSaysWhyInWords)
{
    const QTemporaryDir folder;
    const QString closed = folder.filePath("closed");
    ASSERT_TRUE(QDir().mkdir(closed));
    // The folder can be listed and entered, but no file can be made in it. The message has to name
    // the folder, as the file does not exist yet.
    ASSERT_TRUE(QFile::setPermissions(closed, QFile::ReadOwner | QFile::ExeOwner));
    try {
        writeAtomically(closed + "/monitors.json", "{}");
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_EQ(error.errorDescription(), "the folder “closed” may not be written to");
    }
    QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(Files, APlainFileIsReadWholeOrNotAtAll)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("list.json");
    writeAtomically(path, QByteArray(3 << 20, 'x'));
    // The limit itself is still allowed: 3 MB pass with a limit of 3 MB, and below they are
    // refused with a limit one byte lower. A refusal throws, so no caller gets the beginning of a
    // file as if it were all of it.
    EXPECT_EQ(readPlainFile(path, 3 << 20).size(), 3 << 20);
    EXPECT_EQ(readFile(path)->size(), 3 << 20);
    EXPECT_THROW(readPlainFile(path, (3 << 20) - 1), Error);
    try {
        readPlainFile(path, 2 << 20);
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_EQ(error.errorDescription(), "“list.json” is too large: 3 MB, more than the 2 MB that can be read.");
    }
    EXPECT_THROW(readPlainFile(folder.filePath("gone.json"), 1), Error);
}
