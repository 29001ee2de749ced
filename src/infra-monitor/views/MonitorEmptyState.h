#pragma once

#include "kit/View.h"

namespace pelorin {

class InfraMonitorView;

// What the page shows until there is a monitor: what it does, and ways to begin.
View MonitorEmptyState(InfraMonitorView&);

} // namespace pelorin
