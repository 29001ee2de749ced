#pragma once

#include "core/AppearanceMode.h"

namespace pelorin::Theme {

// Gives the application its fonts, style, icon and colours. Once, before the first view.
void install();

void setAppearance(AppearanceMode);

// Observed.
bool isDark();

} // namespace pelorin::Theme
