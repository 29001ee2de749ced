#pragma once

namespace pelorin {

// glibc gives threads arenas of their own up to eight for each core, and keeps every one: the short-lived threads of
// name lookups, transfers and probes would otherwise raise the memory of a day's run by tens of megabytes. Too few make
// the threads that allocate at once wait for one another.
void limitAllocatorArenas();

} // namespace pelorin
