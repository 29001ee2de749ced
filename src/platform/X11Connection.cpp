#include "platform/X11Connection.h"

#include <cstring>

namespace pelorin {

X11Connection::X11Connection()
{
    int screen = 0;
    m_connection = xcb_connect(nullptr, &screen);
    if (!get())
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (; screen > 0; --screen)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
}

xcb_atom_t X11Connection::atom(const char* name) const
{
    auto* reply = xcb_intern_atom_reply(m_connection,
                                        xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_NONE);
    std::free(reply);
    return atom;
}

void X11Connection::synchronize() const
{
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
    xcb_send_event(display.get(), 0, display.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    display.synchronize();
}

} // namespace pelorin
