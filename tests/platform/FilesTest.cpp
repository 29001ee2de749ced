#include "platform/Files.h"
#include "platform/Defaults.h"
#include "platform/Error.h"
#include "support/Support.h"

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

void makeSocket(const QString& path)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{.sun_family = AF_UNIX};
    std::strncpy(address.sun_path, qPrintable(path), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(socket);
}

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

TEST(Files, WhatIsNoPlainFileIsRefusedAtOnceAndSettingsStartWithoutIt)
{
    for (const Impostor& impostor : impostors) {
        const QTemporaryDir folder;
        const QString path = folder.filePath("defaults.json");
        impostor.make(path);
        QFile file;
        EXPECT_THROW(openPlainFile(file, path), Error) << impostor.name;
        EXPECT_EQ(readFile(path), std::nullopt) << impostor.name;
        if (QFileInfo(path).isDir())
            continue;
        Defaults settings(path);
        EXPECT_EQ(settings.get<bool>("showInDock"), std::nullopt);
        settings.set("showInDock", true);
        settings.synchronize();
        // A write goes where a link leads: a device is left alone, anything else replaced.
        const bool isDevice = QFileInfo(path).symLinkTarget().startsWith("/dev/");
        if (isDevice) {
            try {
                writeAtomically(path, "{}");
                ADD_FAILURE() << "a device was written over";
            } catch (const Error& error) {
                // Not the refusal of a mount point, which the sandbox makes of its devices to keep them whole.
                EXPECT_EQ(error.errorDescription(), "“defaults.json” isn't a file but a pipe, socket or device.");
            }
        }
        EXPECT_EQ(Defaults(path).get<bool>("showInDock"), isDevice ? std::nullopt : std::optional(true))
            << impostor.name;
    }
}

TEST(Files, APlainFileIsReadWholeOrNotAtAll)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("list.json");
    writeAtomically(path, QByteArray(3 << 20, 'x'));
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
