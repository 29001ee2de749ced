#pragma once

#include "kit/MacTool.h"
#include "kit/View.h"

namespace pelorin {

// The list of tools between the application's name, with its menu button, and the Settings row.
View Sidebar(Binding<MacTool> selection, View menuButton);

} // namespace pelorin
