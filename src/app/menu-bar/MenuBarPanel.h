#pragma once

#include "app/menu-bar/StatusLabel.h"
#include "kit/View.h"

namespace pelorin {

// The drop-down panel of the network item. Whatever opens another window closes the panel first.
View MenuBarPanel(const StatusSources&, const Action& closePanel);

} // namespace pelorin
