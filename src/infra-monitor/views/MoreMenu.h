#pragma once

#include "kit/Button.h"

namespace pelorin {

// The compact menu button of sections and rows. It needs help() to be named.
inline View MoreMenu(MenuSource content, Value<Tint> ink = Tint::secondary)
{
    const ButtonLook look{.style = ButtonLook::Style::borderless, .tint = std::move(ink)};
    return MenuButton(QString(), "ellipsis", std::move(content), look).size(26, 26);
}

} // namespace pelorin
