#pragma once

#include "kit/View.h"
#include "network-status/NetworkMonitor.h"

namespace pelorin {

// The public address with its place and map, below the buttons for settings and quitting.
View addressHeader(NetworkMonitor&, const Action& openMainWindow);

View sectionTitle(const QString& text);

} // namespace pelorin
