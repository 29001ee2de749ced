#pragma once

#include <functional>

namespace pelorin {

// Queues work for the main thread's event loop, from any thread.
void postToMainThread(std::function<void()> work);

// Ends the process without waiting for worker threads, which may be stuck in the resolver.
[[noreturn]] void exitProcess(int status);

} // namespace pelorin
