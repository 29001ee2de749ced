/*
 * Checks what missingDisplay says about a Wayland display: nothing while it can be used, otherwise
 * a text that gives the reason. WaylandSession provides a real listening socket and an environment
 * without X, and the tests set WAYLAND_DISPLAY to its name or its full path. The environment
 * belongs to the whole process, so whatever is changed is put back.
 */
#include "platform/GraphicalSession.h"
#include "platform/FileDescriptor.h"
#include "support/Support.h"

#include <QDir>
#include <QLibraryInfo>
#include <QTemporaryDir>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>

using namespace pelorin;

namespace {

// A session without X, whose runtime folder holds one socket, as a compositor makes it.
class WaylandSession {
public:
    WaylandSession()
    {
        // Saved before the first change. WAYLAND_DISPLAY is saved too, although the test sets it
        // and not this constructor.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
            m_saved.emplace_back(name, qgetenv(name));
        qunsetenv("DISPLAY");
        qunsetenv("QT_QPA_PLATFORM");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folder.path()));
        sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
        std::strncpy(address.sun_path, qPrintable(path()), sizeof address.sun_path - 1);
        ::bind(m_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(m_socket.get(), 4);
    }

    ~WaylandSession()
    {
        // A null value stands for a variable that was not set. It is removed again, since setting
        // it to an empty text would not be the same.
        for (const auto& [name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    // The name alone is looked up in XDG_RUNTIME_DIR, which is this folder, so both spellings lead
    // to the same socket.
    QString path() const { return m_folder.filePath("wayland-1"); }
    // The socket file stays behind.
    void endCompositor() { m_socket = FileDescriptor(); }

private:
    QTemporaryDir m_folder;
    FileDescriptor m_socket{::socket(AF_UNIX, SOCK_STREAM, 0)};
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

} // namespace

TEST(GraphicalSession, AWaylandDisplayCountsWhileItsCompositorListensByNameOrByPath)
{
    WaylandSession session;
    // Qt draws on it only with its Wayland plugin, which this folder stands in for.
    QTemporaryDir plugins;
    QDir(plugins.path()).mkpath("platforms");
    // An empty file is enough, as the plugin is looked for by its file name and not loaded.
    QFile(plugins.filePath("platforms/libqwayland-generic.so")).open(QIODevice::WriteOnly);
    const QByteArray pluginPath = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH", QFile::encodeName(plugins.path()));
    for (const QString& display : {QString("wayland-1"), session.path()}) {
        qputenv("WAYLAND_DISPLAY", display.toUtf8());
        EXPECT_EQ(missingDisplay(), std::nullopt) << qPrintable(display);
    }
    // Put back before the next check, which asks about the plugins that are really installed.
    pluginPath.isNull() ? qunsetenv("QT_PLUGIN_PATH") : qputenv("QT_PLUGIN_PATH", pluginPath);
    // The text about a missing plugin can be tested just where Qt has none. The socket still
    // listens, so nothing else is wrong with the display.
    if (QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms").entryList({"libqwayland*.so"}).isEmpty()) {
        qputenv("WAYLAND_DISPLAY", "wayland-1");
        EXPECT_EQ(missingDisplay(), "Qt's Wayland support (qt6-wayland) is not installed for the Wayland display "
                                    "“wayland-1” named by WAYLAND_DISPLAY, and DISPLAY is not set");
    }
    session.endCompositor();
    // The socket file still exists but refuses connections, so looking for the file would not be
    // enough. Where the plugin is missing as well, the unreachable display is what gets told.
    for (const QString& display : {QString("wayland-1"), session.path()}) {
        qputenv("WAYLAND_DISPLAY", display.toUtf8());
        EXPECT_EQ(missingDisplay(),
                  QString("the Wayland display “%1” named by WAYLAND_DISPLAY can't be reached").arg(display));
    }
}
