/*
 * Finds how much of the screen's top other windows reserve, over an X connection of its own. The
 * constructor selects property changes on the root window and the listed clients; readEvents()
 * then filters them, renews the watched windows when the list changes and calls back.
 * reservedTop() keeps no result but asks the server anew each time.
 */
#include "platform/OtherPanels.h"

#include "platform/X11Connection.h"

#include <vector>

namespace pelorin {

namespace {

using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

// Only sends the request; cardinals() collects the answer. The limit counts 32-bit units, so at
// most 1,024 values come back.
xcb_get_property_cookie_t requestCardinals(const X11Connection& display, xcb_window_t window, xcb_atom_t property,
                                           xcb_atom_t type)
{
    return xcb_get_property(display.get(), 0, window, property, type, 0, 1024);
}

std::vector<uint32_t> cardinals(const X11Connection& display, xcb_get_property_cookie_t cookie)
{
    // A failed request gives no reply and a property that isn't set has format 0; both end as an
    // empty list.
    const Reply reply(xcb_get_property_reply(display.get(), cookie, nullptr), &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / sizeof(uint32_t)};
}

} // namespace

int topStrut(std::span<const uint32_t> strut, int left, int right)
{
    constexpr size_t top = 2, topStart = 8, topEnd = 9;
    if (strut.size() < 4)
        return 0;
    // Both ends belong to the strut: one over columns 1920 to 3839 doesn't touch a screen of 0 to
    // 1919, as 1920 > 1919. The values are widened so that a negative left compares correctly with
    // unsigned ones.
    if (strut.size() >= 12 && (qint64(strut[topEnd]) < left || qint64(strut[topStart]) > right))
        return 0;
    return int(std::min<uint32_t>(strut[top], INT_MAX));
}

OtherPanels::OtherPanels(std::function<void()> changed)
    : m_changed(std::move(changed)), m_display(std::make_unique<X11Connection>())
{
    if (!m_display->get())
        return;
    m_clientList = m_display->atom("_NET_CLIENT_LIST");
    m_followed = {m_clientList, m_display->atom("_NET_WORKAREA"), m_display->atom("_NET_WM_STRUT"),
                  m_display->atom("_NET_WM_STRUT_PARTIAL")};
    // This connection's own choice of events, beside what Qt and the window manager asked for.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_display->get(), m_display->root(), XCB_CW_EVENT_MASK, &events);
    watchClients();
    m_notifier.setSocket(xcb_get_file_descriptor(m_display->get()));
    m_notifier.setEnabled(true);
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { readEvents(); });
}

OtherPanels::~OtherPanels() = default;

void OtherPanels::watchClients()
{
    const X11Connection& display = *m_display;
    const auto clients = cardinals(display, requestCardinals(display, display.root(), m_clientList, XCB_ATOM_WINDOW));
    QSet<uint32_t> listed(clients.begin(), clients.end());
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Windows watched before keep their selection. If one has vanished meanwhile, the error
    // arrives among the events, where readEvents() ignores it.
    for (const uint32_t window : listed - m_watched)
        xcb_change_window_attributes(display.get(), window, XCB_CW_EVENT_MASK, &events);
    m_watched = std::move(listed);
    xcb_flush(display.get());
}

std::optional<int> OtherPanels::reservedTop(quintptr own, int left, int right)
{
    const X11Connection& display = *m_display;
    if (!display.get())
        return std::nullopt;
    const auto clients = cardinals(
        display, requestCardinals(display, display.root(), display.atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW));
    if (clients.empty())
        return std::nullopt;
    const xcb_atom_t partial = display.atom("_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t whole = display.atom("_NET_WM_STRUT");
    struct Asked {
        xcb_get_property_cookie_t partial, whole;
    };
    // Every request goes out before the first answer is awaited, which spares a round trip to the
    // server for each window.
    std::vector<Asked> asked;
    for (const uint32_t window : clients) {
        if (window != own)
            asked.push_back({requestCardinals(display, window, partial, XCB_ATOM_CARDINAL),
                             requestCardinals(display, window, whole, XCB_ATOM_CARDINAL)});
    }
    int reserved = 0;
    for (const Asked& cookies : asked) {
        const auto strut = cardinals(display, cookies.partial);
        const auto plain = cardinals(display, cookies.whole);
        // Struts are measured from the same edge, so the deepest counts, not the sum: 30 and 50
        // reserve 50.
        reserved = std::max(reserved, topStrut(strut.size() >= 12 ? strut : plain, left, right));
    }
    return reserved;
}

void OtherPanels::readEvents()
{
    xcb_connection_t* connection = m_display->get();
    if (!connection)
        return m_notifier.setEnabled(false);
    bool hasChanged = false;
    bool clientsChanged = false;
    // The queue is emptied before anything is acted on, so a burst of changes leads to one
    // callback.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        // The mask removes the bit that marks events sent by another client.
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto* notice = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            hasChanged |= m_followed.contains(notice->atom);
            clientsChanged |= notice->window == m_display->root() && notice->atom == m_clientList;
        }
        std::free(event);
    }
    if (clientsChanged)
        watchClients();
    if (hasChanged)
        m_changed();
}

} // namespace pelorin
