#pragma once

#include "kit/Page.h"

namespace pelorin {

// A new page for the tool. Tools that take no query drop it.
Page* makePage(MacTool, const std::optional<QString>& query);

} // namespace pelorin
