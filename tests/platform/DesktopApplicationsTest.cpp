#include "platform/DesktopApplications.h"
#include "platform/Files.h"
#include "support/Support.h"

#include <QTemporaryDir>

namespace pelorin {

namespace {

// Only the programs that a test installs are on the path. Each notes how it was called.
class DesktopApplicationsTest : public testing::Test {
protected:
    DesktopApplicationsTest() { qputenv("PATH", m_folder.path().toUtf8()); }
    ~DesktopApplicationsTest() override
    {
        qputenv("PATH", m_path);
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

    void install(const QStringList& programs)
    {
        for (const QString& program : programs) {
            const QString script = QString("#!/bin/sh\necho \"%1 $*\" >%2\n").arg(program, m_folder.filePath("call"));
            writeAtomically(m_folder.filePath(program), script.toUtf8());
            QFile::setPermissions(m_folder.filePath(program), QFile::ReadOwner | QFile::ExeOwner);
        }
    }

    QByteArray nextCall()
    {
        QByteArray call;
        EXPECT_TRUE(
            waitUntil([&] { return (call = readFile(m_folder.filePath("call")).value_or("")).endsWith('\n'); }));
        QFile::remove(m_folder.filePath("call"));
        return call.trimmed();
    }

private:
    QByteArray m_path = qgetenv("PATH");
    QTemporaryDir m_folder;
};

TEST_F(DesktopApplicationsTest, PrefersTheRunningDesktopAndAvoidsAnotherOnesSettings)
{
    using namespace DesktopApplications;
    EXPECT_FALSE(canOpen(DesktopTarget::terminal));
    install({"gnome-terminal", "konsole", "gnome-control-center"});

    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    open(DesktopTarget::terminal);
    EXPECT_EQ(nextCall(), "konsole");
    EXPECT_FALSE(canOpen(DesktopTarget::networkSettings));

    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    open(DesktopTarget::networkSettings);
    EXPECT_EQ(nextCall(), "gnome-control-center network");
}

TEST_F(DesktopApplicationsTest, OpensLinksAndWithoutAFileManagerTheFolderOfAFile)
{
    using namespace DesktopApplications;
    EXPECT_FALSE(canOpenURL());
    install({"xdg-open"});

    openURL(QUrl("--help"));
    openURL(QUrl("https://lab.test/a b?c=$(d)"));
    EXPECT_EQ(nextCall(), "xdg-open https://lab.test/a%20b?c=$(d)");
    showInFileManager("/usr/bin/env");
    EXPECT_EQ(nextCall(), "xdg-open file:///usr/bin");
}

} // namespace

} // namespace pelorin
