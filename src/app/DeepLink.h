#pragma once

#include "kit/Navigator.h"

namespace pelorin {

// pelorin://TOOL?q=QUERY. Absent for anything else, also for a tool that does not exist.
std::optional<Navigator::Request> parseDeepLink(const QString& link);

} // namespace pelorin
