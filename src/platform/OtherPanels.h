#pragma once

#include <QSet>
#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace pelorin {

class X11Connection;

// Follows the bands that other panels of the desktop keep at the top of the screen: the windows that the window
// manager lists and their struts. The work area that the window manager publishes counts a panel's own strut too, so
// a panel that placed itself by it would never move up again.
class OtherPanels {
public:
    explicit OtherPanels(std::function<void()> changed);
    ~OtherPanels();

    // How far down, in the X server's pixels, other windows keep the top of the screen between these columns. None
    // when the window manager lists no windows, which leaves the work area as the only guide.
    std::optional<int> reservedTop(quintptr own, int left, int right);

private:
    void readEvents();
    void watchClients();

    std::function<void()> m_changed;
    std::unique_ptr<X11Connection> m_display;
    QSocketNotifier m_notifier{QSocketNotifier::Read};
    QSet<uint32_t> m_watched;
    uint32_t m_clientList = 0;
    QSet<uint32_t> m_followed;
};

// The part of a strut at the top edge that lies between these columns: `_NET_WM_STRUT_PARTIAL` gives its columns,
// `_NET_WM_STRUT` spans the whole width.
int topStrut(std::span<const uint32_t> strut, int left, int right);

} // namespace pelorin
