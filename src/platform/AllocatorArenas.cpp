#include "platform/AllocatorArenas.h"

#include <malloc.h>

namespace pelorin {

void limitAllocatorArenas()
{
    // Enough for the six transfer threads of a round of HTTPS checks, the main thread and one more. With four, a round
    // took a tenth more processor time, spent waiting for the arenas' locks.
    constexpr int arenas = 8;
    mallopt(M_ARENA_MAX, arenas);
}

} // namespace pelorin
