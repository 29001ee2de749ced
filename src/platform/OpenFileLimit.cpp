#include "platform/OpenFileLimit.h"

#include <sys/resource.h>

namespace pelorin {

void raiseOpenFileLimit()
{
    // Not the maximum: programs that Pelorin starts inherit the limit, and some close every descriptor up to it.
    constexpr rlim_t wanted = 65536;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= wanted)
        return;
    limit.rlim_cur = std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace pelorin
