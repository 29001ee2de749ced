#pragma once

#include "kit/View.h"

namespace pelorin {

class InfraMonitorView;

// The chips that set the group filter, and the button that makes a group.
View ChipBar(InfraMonitorView&);

} // namespace pelorin
