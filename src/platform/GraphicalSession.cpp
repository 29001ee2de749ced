#include "platform/GraphicalSession.h"

#include "platform/X11Connection.h"

namespace pelorin {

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
    if ((triesX11 && !x11.isEmpty() && X11Connection().get()) || (triesWayland && !wayland.isEmpty()))
        return std::nullopt;
    if (x11.isEmpty() && wayland.isEmpty())
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    if (triesX11 && !x11.isEmpty())
        return QString("the X display “%1” named by DISPLAY can't be reached").arg(x11);
    return triesX11 ? "DISPLAY is not set" : "WAYLAND_DISPLAY is not set";
}

} // namespace pelorin
