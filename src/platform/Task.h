#pragma once

#include <QCoroTask>

namespace pelorin {

// A coroutine of the main thread. It starts at once and goes on even when the Task is dropped. So it takes its
// arguments by value, is never a capturing lambda, and checks its RunToken after every wait.
//
// QCoro 0.8 moves out of whatever follows co_return, even a member or a static: return a copy of those.
template <typename T = void>
using Task = QCoro::Task<T>;

} // namespace pelorin
