#include "platform/DockWindow.h"

#include "platform/X11Connection.h"

#include <array>

namespace pelorin {

void reserveTopOfScreen(quintptr window, const QRect& band)
{
    const X11Connection display;
    if (!display.get())
        return;
    const auto set = [&](const char* property, xcb_atom_t type, const auto& values) {
        xcb_change_property(display.get(), XCB_PROP_MODE_REPLACE, xcb_window_t(window), display.atom(property), type,
                            32, uint32_t(values.size()), values.data());
    };
    const std::array dock{display.atom("_NET_WM_WINDOW_TYPE_DOCK")};
    set("_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, dock);
    // From the top edge of the whole display down to the band's bottom, across the band's width alone.
    const auto bottom = uint32_t(std::max(band.bottom() + 1, 0));
    const auto left = uint32_t(std::max(band.left(), 0));
    const auto right = uint32_t(std::max(band.right(), 0));
    set("_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL, std::array<uint32_t, 12>{0, 0, bottom, 0, 0, 0, 0, 0, left, right});
    set("_NET_WM_STRUT", XCB_ATOM_CARDINAL, std::array<uint32_t, 4>{0, 0, bottom, 0});
    display.synchronize();
}

} // namespace pelorin
