/*
 * Opens a separate X connection and offers a few requests on it. The two free functions each use a
 * connection that lives for one call, and both work through _NET_ACTIVE_WINDOW: a message of that
 * type asks the window manager for the focus, and the root window's property of that name tells
 * who has it.
 */
#include "platform/X11Connection.h"

#include <cstring>
#include <memory>

namespace pelorin {

X11Connection::X11Connection()
{
    int screen = 0;
    m_connection = xcb_connect(nullptr, &screen);
    // xcb_connect() returns an object even when it fails, so the error has to be asked for. The
    // root then stays XCB_NONE.
    if (!get())
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // Steps to the screen that the display's name chose: 0 stays at the first, 1 moves on once.
    for (; screen > 0; --screen)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
}

xcb_atom_t X11Connection::atom(const char* name) const
{
    auto* reply = xcb_intern_atom_reply(m_connection,
                                        xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    // The 0 in the request has the server create a name it does not know, so XCB_NONE here means
    // that the request failed.
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_NONE);
    std::free(reply);
    return atom;
}

void X11Connection::synchronize() const
{
    // The server handles one connection's requests in order, so the answer to this small one shows
    // that those before it are done. The answer itself is of no interest.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void activateX11Window(quintptr window)
{
    constexpr uint32_t askedByUser = 2;
    const X11Connection display;
    if (!display.get())
        return;
    const xcb_client_message_event_t request{.response_type = XCB_CLIENT_MESSAGE,
                                             .format = 32,
                                             .window = xcb_window_t(window),
                                             .type = display.atom("_NET_ACTIVE_WINDOW"),
                                             .data = {.data32 = {askedByUser, XCB_CURRENT_TIME}}};
    // Window managers listen on the root window with these masks, so the message goes there and
    // names its target in a field.
    xcb_send_event(display.get(), 0, display.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    // The connection closes on return, and a request still in the buffer would be lost with it.
    display.synchronize();
}

std::optional<quintptr> activeX11Window()
{
    const X11Connection display;
    if (!display.get())
        return std::nullopt;
    const auto cookie =
        xcb_get_property(display.get(), 0, display.root(), display.atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(display.get(), cookie, nullptr), &std::free);
    // No type means that the property does not exist, so nobody tells. A property that exists
    // without a usable value counts as no window.
    if (!reply || reply->type == XCB_NONE)
        return std::nullopt;
    if (reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

} // namespace pelorin
