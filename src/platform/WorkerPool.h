#pragma once

#include "platform/Completion.h"

#include <variant>

namespace pelorin {

// Threads for blocking calls. They are made when needed, end when idle, and nothing ever waits for them: a job may
// outlive the pool and its caller, so it captures by value.
class WorkerPool {
public:
    WorkerPool(const char* name, int maximumThreads);

    // For short reads and computations.
    static WorkerPool& shared();
    // For calls that wait on the network. So wide that stuck calls do not starve the others.
    static WorkerPool& network();

    void post(std::function<void()> job) const;

    // Runs the job on a worker and resumes on the main thread with its result or its exception.
    template <typename Job, typename Result = std::invoke_result_t<Job>>
    Task<Result> run(Job job) const
    {
        constexpr bool hasResult = !std::is_void_v<Result>;
        Completion<std::conditional_t<hasResult, Result, std::monostate>> completion;
        post([completion, job = std::move(job)]() mutable {
            try {
                if constexpr (hasResult) {
                    completion.resolve(job());
                } else {
                    job();
                    completion.resolve({});
                }
            } catch (...) {
                completion.reject(std::current_exception());
            }
        });
        if constexpr (hasResult)
            co_return co_await completion;
        else
            co_await completion;
    }

private:
    struct Queue;
    std::shared_ptr<Queue> m_queue;
};

} // namespace pelorin
