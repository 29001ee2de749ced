/*
 * Checks which program is chosen for a task or a link, and with which arguments it is started. The
 * fixture points PATH and the XDG data folders into a temporary folder, where the tests install
 * shell scripts under the names of real programs and add desktop entries. A started script writes
 * its name and arguments to one file named "call", which nextCall waits for, returns and removes.
 * All scripts share that file, so a test has to collect one call before it causes the next.
 * XDG_CURRENT_DESKTOP is set by the tests themselves, and the fixture clears it at the end.
 */
#include "platform/DesktopApplications.h"
#include "platform/Files.h"
#include "support/Support.h"

#include <QTemporaryDir>

namespace pelorin {

namespace {

// Only the programs that a test installs are on the path. Each notes how it was called.
class DesktopApplicationsTest : public testing::Test {
protected:
    DesktopApplicationsTest()
    {
        qputenv("PATH", m_folder.path().toUtf8());
        qputenv("XDG_DATA_HOME", m_folder.filePath("data").toUtf8());
        qputenv("XDG_DATA_DIRS", m_folder.filePath("system").toUtf8());
    }
    ~DesktopApplicationsTest() override
    {
        qputenv("PATH", m_path);
        qputenv("XDG_DATA_HOME", m_dataHome);
        qputenv("XDG_DATA_DIRS", m_dataDirs);
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

    void addEntry(const QString& relativePath, const QByteArray& text)
    {
        const QString path = m_folder.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeAtomically(path, text);
    }

    // Each program ends with the commands, after it has noted its call.
    void install(const QStringList& programs, const QString& commands = "true")
    {
        // For "konsole" the script holds: echo "konsole $*" >call, with the full path of the file,
        // and then the commands. A call without arguments leaves a space after the name, which
        // nextCall trims. The echo comes first, so a script that fails or goes on running has
        // still noted its call.
        for (const QString& program : programs) {
            const QString script =
                QString("#!/bin/sh\necho \"%1 $*\" >%2\n%3\n").arg(program, m_folder.filePath("call"), commands);
            // A test may install the same program again with other commands. The earlier script
            // was left without permission to write, so it is removed rather than written over.
            QFile::remove(m_folder.filePath(program));
            writeAtomically(m_folder.filePath(program), script.toUtf8());
            QFile::setPermissions(m_folder.filePath(program), QFile::ReadOwner | QFile::ExeOwner);
        }
    }

    QByteArray nextCall()
    {
        QByteArray call;
        // The shell creates the file empty before echo fills it, so the file's existence is not
        // enough: the line break at the end shows that the call is complete.
        EXPECT_TRUE(
            waitUntil([&] { return (call = readFile(m_folder.filePath("call")).value_or("")).endsWith('\n'); }));
        // Without this, the next wait would end at once with the old call.
        QFile::remove(m_folder.filePath("call"));
        return call.trimmed();
    }

private:
    // These three are initialised before the constructor's body changes the environment, so they
    // hold the values that the destructor puts back.
    QByteArray m_path = qgetenv("PATH");
    QByteArray m_dataHome = qgetenv("XDG_DATA_HOME");
    QByteArray m_dataDirs = qgetenv("XDG_DATA_DIRS");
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
    // gnome-control-center is installed, but it is another desktop's settings program, so under
    // KDE there is nothing to open.
    EXPECT_FALSE(canOpen(DesktopTarget::networkSettings));

    // The variable is a list separated by colons, and GNOME has to be recognised although it is
    // not the first name.
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    open(DesktopTarget::networkSettings);
    EXPECT_EQ(nextCall(), "gnome-control-center network");
}

// A button says the name under which the desktop's menu lists the program it opens.
TEST_F(DesktopApplicationsTest, NamesAProgramAsItsDesktopEntryDoes)
{
    using namespace DesktopApplications;
    install({"xfce4-taskmanager", "gnome-system-monitor", "konsole"});
    addEntry("system/applications/xfce4-taskmanager.desktop",
             "[Desktop Entry]\nType=Application\nName=Task Manager\nName[de]=Taskmanager\nExec=xfce4-taskmanager\n"
             "[Desktop Action Other]\nName=Something else\n");
    // Found by its command alone, in a folder of its own; a hidden entry of the same program does not count.
    addEntry("data/applications/vendor/monitor.desktop",
             "[Desktop Entry]\nName=System Monitor\nExec=/usr/bin/gnome-system-monitor --show-processes-tab\n");
    addEntry("data/applications/konsole-hidden.desktop",
             "[Desktop Entry]\nName=Hidden\nExec=konsole\nNoDisplay=true\n");

    qputenv("XDG_CURRENT_DESKTOP", "XFCE");
    // Neither the German name nor the "Name" in the later action group may replace the entry's own
    // name.
    EXPECT_EQ(find(DesktopTarget::activityMonitor)->name, "Task Manager");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    // Both task managers are installed, so the desktop decides. The entry's Exec has another
    // folder and an argument, and still matches by the name "gnome-system-monitor".
    EXPECT_EQ(find(DesktopTarget::activityMonitor)->name, "System Monitor");
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    // With the hidden entry left out, no entry names the program, and its command serves as the
    // name.
    EXPECT_EQ(find(DesktopTarget::terminal)->name, "konsole");
}

TEST_F(DesktopApplicationsTest, OpensLinksAndWithoutAFileManagerTheFolderOfAFile)
{
    using namespace DesktopApplications;
    EXPECT_FALSE(canOpenURL());
    EXPECT_FALSE(wait(showInFileManager("/usr/bin/env"))) << "Nothing could be asked to show it";
    install({"xdg-open"});

    // Without a scheme this would reach xdg-open as an option. It must start nothing, so the call
    // noted next is that of the second link.
    openURL(QUrl("--help"));
    openURL(QUrl("https://lab.test/a b?c=$(d)"));
    // The space is encoded, while "$(d)" arrives as it was written: no shell has expanded it on
    // the way.
    EXPECT_EQ(nextCall(), "xdg-open https://lab.test/a%20b?c=$(d)");
    EXPECT_TRUE(wait(showInFileManager("/usr/bin/env")));
    EXPECT_EQ(nextCall(), "xdg-open file:///usr/bin");

    // An xdg-open that finds no program for folders, and one that goes on while the program it started runs.
    install({"xdg-open"}, "exit 3");
    EXPECT_FALSE(wait(showInFileManager("/usr/bin/env")));
    EXPECT_EQ(nextCall(), "xdg-open file:///usr/bin");
    // The full path is needed because PATH holds nothing but the test's folder.
    install({"xdg-open"}, "exec /bin/sleep 30");
    EXPECT_TRUE(wait(showInFileManager("/usr/bin/env")));
}

// Maps programs take "geo:" links; the user's default wins over any other program that takes them.
TEST_F(DesktopApplicationsTest, OpensALinkWithTheProgramThatTheDesktopNamesForItsScheme)
{
    using namespace DesktopApplications;
    EXPECT_EQ(handlerForScheme("geo"), std::nullopt);
    install({"gnome-maps", "marble"});
    addEntry(
        "system/applications/org.gnome.Maps.desktop",
        "[Desktop Entry]\nName=Maps\nExec=gnome-maps %U\nMimeType=application/vnd.geo+json;x-scheme-handler/geo;\n");
    addEntry("system/applications/marble-geo.desktop",
             "[Desktop Entry]\nName=Marble\nExec=marble --geo %u --icon x %i\nNoDisplay=true\n"
             "MimeType=x-scheme-handler/geo;\n");
    // Installed, but not a program that takes the links, and one whose program is missing.
    addEntry("system/applications/viewer.desktop", "[Desktop Entry]\nName=Viewer\nExec=marble\n");
    addEntry("data/applications/gone.desktop", "[Desktop Entry]\nName=Gone\nExec=nothing %u\n"
                                               "MimeType=x-scheme-handler/geo;\n");

    const auto named = [](const QString& scheme) {
        return handlerForScheme(scheme).value_or(DesktopApplication()).name;
    };
    // Without a default either program will do, and the test leaves the order open. "Viewer" and
    // "Gone" must not be chosen.
    EXPECT_THAT((QStringList{"Maps", "Marble"}), testing::Contains(named("geo")));
    // The defaults are tried in turn: "gone.desktop" has no installed program, "viewer.desktop"
    // does not take the scheme, and so "marble-geo.desktop" is taken. NoDisplay does not rule it
    // out here, as it does when a program's name is looked up.
    addEntry("data/applications/mimeapps.list",
             "[Added Associations]\nx-scheme-handler/geo=org.gnome.Maps.desktop\n"
             "[Default Applications]\nx-scheme-handler/geo=gone.desktop;viewer.desktop;"
             "marble-geo.desktop\n");
    const auto handler = handlerForScheme("geo");
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->name, "Marble");
    openWith(*handler, QUrl("geo:48.8584,2.2945"));
    // "%u" became the link, and "%i" vanished because the entry has no icon. The plain arguments
    // "--icon x" stay as they are.
    EXPECT_EQ(nextCall(), "marble --geo geo:48.8584,2.2945 --icon x");
    EXPECT_EQ(handlerForScheme("mailto"), std::nullopt);
}

} // namespace

} // namespace pelorin
