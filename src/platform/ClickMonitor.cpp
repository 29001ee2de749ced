/*
 * Listens for mouse presses anywhere on an X11 display through a connection of its own. The
 * constructor asks for raw press events on the root window and lets a socket notifier call
 * readEvents(), which runs the callback for each click. If the setup fails, the notifier stays
 * disabled, and seesEveryClick() reads that as its answer.
 */
#include "platform/ClickMonitor.h"

#include "platform/X11Connection.h"

#include <xcb/xinput.h>

namespace pelorin {

namespace {

// The caller has to free what xcb returns with free(). A null reply becomes an empty pointer,
// which the callers test for.
template <typename Reply>
auto owned(Reply* reply)
{
    return std::unique_ptr<Reply, decltype(&std::free)>(reply, &std::free);
}

bool isWayland()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool selectRawPresses(const X11Connection& display)
{
    xcb_connection_t* connection = display.get();
    if (!connection || !xcb_get_extension_data(connection, &xcb_input_id)->present)
        return false;
    // From version 2.1 on, raw events arrive also while another program has grabbed the pointer.
    if (!owned(xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr)))
        return false;
    // The request reads the mask bits from the memory right behind the head, whose 1 is their
    // length in 32-bit words, so the order of these two members matters.
    const struct {
        xcb_input_event_mask_t head{XCB_INPUT_DEVICE_ALL_MASTER, 1};
        uint32_t events = XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
    } mask;
    xcb_input_xi_select_events(connection, display.root(), 1, &mask.head);
    display.synchronize();
    return true;
}

bool isClick(const xcb_generic_event_t* event)
{
    // The cast tells nothing about the type: the fields of press count only once response_type has
    // matched. Wheel steps also arrive as presses, of buttons 4 and up, and are left out by the
    // test of detail.
    const auto* press = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
    return event->response_type == XCB_GE_GENERIC && press->event_type == XCB_INPUT_RAW_BUTTON_PRESS &&
           (press->detail == XCB_BUTTON_INDEX_1 || press->detail == XCB_BUTTON_INDEX_3);
}

} // namespace

ClickMonitor::ClickMonitor(std::function<void()> pressed)
    : m_pressed(std::move(pressed)), m_display(std::make_unique<X11Connection>())
{
    if (!selectRawPresses(*m_display) || !m_display->get())
        return;
    m_notifier.setSocket(xcb_get_file_descriptor(m_display->get()));
    m_notifier.setEnabled(true);
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { readEvents(); });
}

ClickMonitor::~ClickMonitor() = default;

bool ClickMonitor::seesEveryClick() const
{
    return m_notifier.isEnabled() && !isWayland();
}

void ClickMonitor::readEvents()
{
    xcb_connection_t* connection = m_display->get();
    // The socket of a lost connection would stay readable and activate the notifier over and over.
    if (!connection)
        return m_notifier.setEnabled(false);
    // One read of the socket can bring several events into xcb's queue. Any left there would not
    // make the socket readable again, so the queue is emptied.
    while (const auto event = owned(xcb_poll_for_event(connection))) {
        if (isClick(event.get()))
            m_pressed();
    }
}

bool hasCompositor()
{
    const X11Connection display;
    if (isWayland() || !display.get())
        return isWayland();
    // By convention a compositing manager owns this selection for screen 0, so no owner means no
    // compositor.
    const auto request = xcb_get_selection_owner(display.get(), display.atom("_NET_WM_CM_S0"));
    const auto reply = owned(xcb_get_selection_owner_reply(display.get(), request, nullptr));
    return reply && reply->owner != XCB_NONE;
}

} // namespace pelorin
