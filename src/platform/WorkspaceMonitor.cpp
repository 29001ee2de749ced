/*
 * Follows the root window's property that holds the number of the current workspace. The
 * constructor asks for the root's property events, takes a first value and lets the socket
 * notifier call readEvents(), which reads the property again and calls back if the value differs
 * from the one kept. Without an X server the notifier stays off.
 */
#include "platform/WorkspaceMonitor.h"

#include "platform/X11Connection.h"

namespace pelorin {

WorkspaceMonitor::WorkspaceMonitor(std::function<void()> changed)
    : m_changed(std::move(changed)), m_display(std::make_unique<X11Connection>())
{
    if (!m_display->get())
        return;
    m_property = m_display->atom("_NET_CURRENT_DESKTOP");
    // This connection's own choice of events on the root window, beside those of Qt and the window manager.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_display->get(), m_display->root(), XCB_CW_EVENT_MASK, &events);
    // Read after the events are chosen, so a switch in between still brings an event.
    m_workspace = current();
    m_notifier.setSocket(xcb_get_file_descriptor(m_display->get()));
    m_notifier.setEnabled(true);
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { readEvents(); });
}

WorkspaceMonitor::~WorkspaceMonitor() = default;

std::optional<uint32_t> WorkspaceMonitor::current() const
{
    xcb_connection_t* connection = m_display->get();
    const auto cookie = xcb_get_property(connection, 0, m_display->root(), m_property, XCB_ATOM_CARDINAL, 0, 1);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // A property that is not set has format 0, so it gives nothing and is not mistaken for
    // workspace 0.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

void WorkspaceMonitor::readEvents()
{
    xcb_connection_t* connection = m_display->get();
    // Stops the notifier, which would keep firing on the socket of a broken connection.
    if (!connection)
        return m_notifier.setEnabled(false);
    bool noticed = false;
    // The queue is emptied before the property is read, so several changes in one batch cost one
    // round trip and at most one call back.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
            noticed |= reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == m_property;
        std::free(event);
    }
    // Some window managers write the property again with the same workspace.
    if (!noticed)
        return;
    const std::optional<uint32_t> workspace = current();
    // The new value is stored before the call back. Going from a number to nothing, or back, is a
    // change too.
    if (std::exchange(m_workspace, workspace) != workspace)
        m_changed();
}

} // namespace pelorin
