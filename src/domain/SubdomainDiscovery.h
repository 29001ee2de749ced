#pragma once

#include "domain/Subdomain.h"
#include "platform/Run.h"
#include "platform/Task.h"

namespace pelorin {

inline constexpr int subdomainSourceCount = 3;
inline constexpr int maxSubdomainResolutions = 150;

// Asks the public sources for the names under a domain, resolves the first of them, and looks for other domains on
// its address. A source that fails counts as one that knows no names.
Task<> discoverSubdomains(QString domain, SendSubdomainUpdate send, RunToken);

Task<> findSameIPDomains(QString domain, SendSubdomainUpdate send, RunToken);

} // namespace pelorin
