#pragma once

#include "platform/MainThread.h"
#include "platform/Task.h"

#include <optional>

namespace pelorin {

// Turns a callback into something to co_await. Copies share one result; the first resolve() or reject(), from any
// thread, wins, and the waiting coroutine resumes from the main thread's event loop.
template <typename T>
class Completion {
public:
    void resolve(T value) const
    {
        settle([value = std::move(value)](State& state) mutable { state.value.emplace(std::move(value)); });
    }
    void reject(std::exception_ptr error) const
    {
        settle([error](State& state) { state.error = error; });
    }

    bool await_ready() const noexcept { return m_state->isSettled(); }
    void await_suspend(std::coroutine_handle<> waiter) const noexcept { m_state->waiter = waiter; }
    T await_resume() const
    {
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        return std::move(*m_state->value);
    }

private:
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        std::coroutine_handle<> waiter;

        bool isSettled() const { return value.has_value() || error; }
    };

    template <typename Store>
    void settle(Store store) const
    {
        postToMainThread([state = m_state, store = std::move(store)]() mutable {
            if (state->isSettled())
                return;
            store(*state);
            if (state->waiter)
                state->waiter.resume();
        });
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace pelorin
