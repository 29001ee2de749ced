#pragma once

#include <QtGlobal>

#include <xcb/xcb.h>

#include <optional>

namespace pelorin {

// A connection of its own to the X server, for what Qt does not offer.
class X11Connection {
public:
    X11Connection();
    X11Connection(const X11Connection&) = delete;
    ~X11Connection() { xcb_disconnect(m_connection); }

    // Null when there is no server.
    xcb_connection_t* get() const { return xcb_connection_has_error(m_connection) ? nullptr : m_connection; }
    xcb_window_t root() const { return m_root; }
    xcb_atom_t atom(const char* name) const;
    // Waits until the server has done everything sent so far.
    void synchronize() const;

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_NONE;
};

// Gives a window the focus on the user's behalf. Window managers refuse Qt's own request unless the user's last input
// went to Pelorin, which is not so after a hot key, a click in the tray or a second launch.
void activateX11Window(quintptr window);

// The window that has the focus, of whichever program, as the window manager names it: 0 for none, nothing where it
// cannot tell.
std::optional<quintptr> activeX11Window();

} // namespace pelorin
