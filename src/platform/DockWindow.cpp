/*
 * Sets the window manager hints that make a window a panel, put it on every workspace or keep it
 * off the task bar. Each public function opens its own X connection and does nothing where it gets
 * none. Workspace and states are given twice, as a property for a window not yet shown and as a
 * message for a shown one. The window type and the reserved band are set as properties alone.
 */
#include "platform/DockWindow.h"

#include "platform/X11Connection.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

namespace pelorin {

namespace {

constexpr uint32_t everyWorkspace = 0xFFFFFFFF;

// The length passed on counts 32-bit items, not bytes. The values replace all that the property
// held.
void setProperty(const X11Connection& display, xcb_window_t window, const char* property, xcb_atom_t type,
                 std::span<const uint32_t> values)
{
    xcb_change_property(display.get(), XCB_PROP_MODE_REPLACE, window, display.atom(property), type, 32,
                        uint32_t(values.size()), values.data());
}

// A window that is not shown yet takes its states from its property, which is read when it is mapped; a shown one
// takes them only from a request to the window manager.
void addStates(const X11Connection& display, xcb_window_t window, std::span<const xcb_atom_t> added)
{
    const xcb_atom_t states = display.atom("_NET_WM_STATE");
    // Read first because setProperty() replaces the whole list, and states that are already set
    // have to survive.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(display.get(), xcb_get_property(display.get(), 0, window, states, XCB_ATOM_ATOM, 0, 64),
                               nullptr),
        &std::free);
    std::vector<xcb_atom_t> merged;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* present = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes: 12 bytes make three atoms.
        merged.assign(present, present + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t));
    }
    for (const xcb_atom_t state : added) {
        if (std::ranges::find(merged, state) == merged.end())
            merged.push_back(state);
    }
    setProperty(display, window, "_NET_WM_STATE", XCB_ATOM_ATOM, merged);

    constexpr uint32_t add = 1;
    constexpr uint32_t askedByApplication = 1;
    // One message carries up to two states. Three would take two messages, the second with 0 in
    // the place of its second state.
    for (size_t index = 0; index < added.size(); index += 2) {
        const uint32_t second = index + 1 < added.size() ? added[index + 1] : 0;
        const xcb_client_message_event_t request{.response_type = XCB_CLIENT_MESSAGE,
                                                 .format = 32,
                                                 .window = window,
                                                 .type = states,
                                                 .data = {.data32 = {add, added[index], second, askedByApplication}}};
        // The window manager is the client that selects substructure redirection on the root
        // window, so the event reaches it there.
        xcb_send_event(display.get(), 0, display.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
    }
}

void stickToEveryWorkspace(const X11Connection& display, xcb_window_t window)
{
    setProperty(display, window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, std::array{everyWorkspace});
    constexpr uint32_t askedByApplication = 1;
    const xcb_client_message_event_t request{.response_type = XCB_CLIENT_MESSAGE,
                                             .format = 32,
                                             .window = window,
                                             .type = display.atom("_NET_WM_DESKTOP"),
                                             .data = {.data32 = {everyWorkspace, askedByApplication}}};
    xcb_send_event(display.get(), 0, display.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    addStates(display, window, std::array{display.atom("_NET_WM_STATE_STICKY")});
}

} // namespace

void reserveTopOfScreen(quintptr window, const QRect& band)
{
    const X11Connection display;
    if (!display.get())
        return;
    const auto id = xcb_window_t(window);
    setProperty(display, id, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM,
                std::array{display.atom("_NET_WM_WINDOW_TYPE_DOCK")});
    // From the top edge of the whole display down to the band's bottom, across the band's width alone.
    const auto bottom = uint32_t(std::max(band.bottom() + 1, 0));
    // QRect's edges are inclusive: a band at (1920, 0) of 1280 by 28 pixels gives bottom 27 + 1 =
    // 28, left 1920 and right 3199. Negative edges become 0, as they would wrap to huge unsigned
    // values.
    const auto left = uint32_t(std::max(band.left(), 0));
    const auto right = uint32_t(std::max(band.right(), 0));
    // Four depths come first, for left, right, top and bottom, then a start and an end for each
    // side. The top's pair is therefore the ninth and tenth value.
    setProperty(display, id, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL,
                std::array<uint32_t, 12>{0, 0, bottom, 0, 0, 0, 0, 0, left, right});
    setProperty(display, id, "_NET_WM_STRUT", XCB_ATOM_CARDINAL, std::array<uint32_t, 4>{0, 0, bottom, 0});
    stickToEveryWorkspace(display, id);
    // Comes last, while the connection still exists, since xcb only queues the requests above.
    display.synchronize();
}

void showOnEveryWorkspace(quintptr window)
{
    const X11Connection display;
    if (!display.get())
        return;
    stickToEveryWorkspace(display, xcb_window_t(window));
    display.synchronize();
}

void keepOffTaskbar(quintptr window)
{
    const X11Connection display;
    if (!display.get())
        return;
    addStates(display, xcb_window_t(window),
              std::array{display.atom("_NET_WM_STATE_SKIP_TASKBAR"), display.atom("_NET_WM_STATE_SKIP_PAGER")});
    display.synchronize();
}

} // namespace pelorin
