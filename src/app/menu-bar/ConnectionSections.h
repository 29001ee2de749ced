#pragma once

#include "kit/View.h"
#include "network-status/NetworkMonitor.h"

namespace pelorin {

// The primary connection with its addresses and traffic.
View connectionSection(const NetworkMonitor&);
// The other network services.
View interfacesSection(const NetworkMonitor&);

} // namespace pelorin
