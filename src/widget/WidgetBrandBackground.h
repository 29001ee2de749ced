/*
 * Declares the widget's two fixed brand tints and its painted background.
 */
#pragma once

#include "kit/View.h"

namespace pelorin {

inline constexpr Tint brandGreen = Tint::fixed(0xFF2EE59D);
inline constexpr Tint brandMint = Tint::fixed(0xFFE8FFF4);

View WidgetBrandBackground(double cornerRadius);

} // namespace pelorin
