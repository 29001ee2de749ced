#include "platform/GraphicalSession.h"

#include "platform/FileDescriptor.h"
#include "platform/X11Connection.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>

namespace pelorin {

namespace {

enum class Compositor { listening, gone, unplaced };

// Where the Wayland client library looks: a path is the socket itself, a name that of a socket in XDG_RUNTIME_DIR. A
// socket file outlives the compositor that made it, so only a connection tells.
Compositor waylandCompositor(const QString& display)
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return Compositor::listening;
    QString path = display;
    if (!display.startsWith('/')) {
        const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!folder.startsWith('/'))
            return Compositor::unplaced;
        path = folder + '/' + display;
    }
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    const QByteArray file = path.toLocal8Bit();
    if (size_t(file.size()) >= sizeof(address.sun_path))
        return Compositor::gone;
    std::memcpy(address.sun_path, file.constData(), size_t(file.size()));
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // One whose queue of connections is full is there all the same.
    const bool answers =
        socket.isOpen() &&
        (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 || errno == EAGAIN);
    return answers ? Compositor::listening : Compositor::gone;
}

// Qt aborts where it has no plugin for the platform it was asked for. Its own folder of plugins and those added by
// QT_PLUGIN_PATH are where it looks.
bool hasWaylandPlugin()
{
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(':', Qt::SkipEmptyParts);
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    return std::ranges::any_of(folders, [](const QString& folder) {
        return !QDir(folder + "/platforms").entryList({"libqwayland*.so"}, QDir::Files).isEmpty();
    });
}

} // namespace

std::optional<QString> missingDisplay()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const QString x11 = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    // Unless told otherwise, Pelorin draws through X11 wherever DISPLAY is set, and else leaves the choice to Qt.
    const bool triesX11 = platform.isEmpty() || platform.contains("xcb");
    const bool triesWayland = platform.isEmpty() ? x11.isEmpty() : platform.contains("wayland");
    // Such as "offscreen", which needs no display.
    if (!triesX11 && !triesWayland)
        return std::nullopt;
    if (triesX11 && !x11.isEmpty() && X11Connection().get())
        return std::nullopt;
    const Compositor compositor = wayland.isEmpty() ? Compositor::gone : waylandCompositor(wayland);
    if (triesWayland && compositor == Compositor::listening) {
        if (hasWaylandPlugin())
            return std::nullopt;
        const QString lacking = "Qt's Wayland support (qt6-wayland) is not installed for the Wayland display “" +
                                wayland + "” named by WAYLAND_DISPLAY";
        return x11.isEmpty() && triesX11 ? lacking + ", and DISPLAY is not set" : lacking;
    }
    if (x11.isEmpty() && wayland.isEmpty())
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";

    QStringList unreachable;
    if (triesX11 && !x11.isEmpty())
        unreachable.append(QString("the X display “%1” named by DISPLAY can't be reached").arg(x11));
    // Named also where DISPLAY was tried first, since the session's variables promised both.
    if (!wayland.isEmpty() && compositor != Compositor::listening && (triesWayland || platform.isEmpty())) {
        const QString named = QString("the Wayland display “%1” named by WAYLAND_DISPLAY").arg(wayland);
        unreachable.append(named + (compositor == Compositor::unplaced ? " can't be found without XDG_RUNTIME_DIR"
                                                                       : " can't be reached"));
    }
    if (!unreachable.isEmpty())
        return unreachable.join(", and ");
    return triesX11 ? "DISPLAY is not set" : "WAYLAND_DISPLAY is not set";
}

} // namespace pelorin
