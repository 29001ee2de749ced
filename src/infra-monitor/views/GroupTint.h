/*
 * Looks the tint up by the colour's enum value, so the nine entries must follow GroupColor's
 * order.
 */
#pragma once

#include "infra-monitor/MonitorGroup.h"
#include "kit/Tint.h"

namespace pelorin {

inline Tint tint(GroupColor color)
{
    return std::array{Tint::blue,   Tint::indigo, Tint::purple, Tint::pink, Tint::red,
                      Tint::orange, Tint::yellow, Tint::green,  Tint::gray}[size_t(color)];
}

} // namespace pelorin
