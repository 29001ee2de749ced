/*
 * Keeps the set of wholly covered windows up to date from the events of its own X connection.
 * watch() asks the server for a window's events, the socket notifier calls readEvents() when some
 * arrive, and that empties the queue and calls back at most once for the batch. Without a server
 * the notifier stays off, and watch() does nothing.
 */
#include "platform/WindowOcclusion.h"

#include "platform/X11Connection.h"

namespace pelorin {

WindowOcclusion::WindowOcclusion(std::function<void()> changed)
    : m_changed(std::move(changed)), m_display(std::make_unique<X11Connection>())
{
    if (!m_display->get())
        return;
    m_notifier.setSocket(xcb_get_file_descriptor(m_display->get()));
    m_notifier.setEnabled(true);
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { readEvents(); });
}

WindowOcclusion::~WindowOcclusion() = default;

void WindowOcclusion::watch(quintptr window)
{
    // The notifier's state doubles as the sign that there is a connection.
    if (!m_notifier.isEnabled() || m_watched.contains(window))
        return;
    m_watched.insert(window);
    // Each connection chooses its own events, so this leaves what Qt asked of the window as it is.
    const uint32_t events = XCB_EVENT_MASK_VISIBILITY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_display->get(), xcb_window_t(window), XCB_CW_EVENT_MASK, &events);
    // xcb buffers requests, so without this the server might not hear of the choice for a long
    // time.
    xcb_flush(m_display->get());
}

void WindowOcclusion::readEvents()
{
    xcb_connection_t* connection = m_display->get();
    // The socket of a broken connection stays readable, so the notifier would fire without end.
    if (!connection)
        return m_notifier.setEnabled(false);
    bool hasChanged = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        // The top bit marks events sent by another client and is no part of the type.
        switch (event->response_type & 0x7F) {
        case XCB_VISIBILITY_NOTIFY: {
            const auto* notice = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
            const bool isCovered = notice->state == XCB_VISIBILITY_FULLY_OBSCURED;
            // A partly covered window counts as visible. The comparison comes before the set is
            // altered, so a repeated notice is no change.
            hasChanged |= isCovered != m_covered.contains(notice->window);
            if (isCovered)
                m_covered.insert(notice->window);
            else
                m_covered.remove(notice->window);
            break;
        }
        // A window that is mapped again is reported afresh.
        case XCB_UNMAP_NOTIFY:
            hasChanged |= m_covered.remove(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window);
            break;
        case XCB_DESTROY_NOTIFY: {
            const xcb_window_t window = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
            // The server may give the same number to a later window, which watch() would then
            // skip.
            m_watched.remove(window);
            hasChanged |= m_covered.remove(window);
            break;
        }
        }
        std::free(event);
    }
    if (hasChanged)
        m_changed();
}

} // namespace pelorin
