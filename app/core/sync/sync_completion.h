#pragma once
// A one-shot signal that any number of coroutines can await: the shared completion of a
// scheduled sync run, and the wakeable waits of the realtime loop.

#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

namespace core::sync {

class SyncCompletion final {
public:
    SyncCompletion() : m_state(std::make_shared<State>()) {}

    [[nodiscard]] bool isCompleted() const { return m_state->done; }

    // Resumes every waiter in the order it arrived. Call it last: the waiters run inside.
    void complete()
    {
        const std::shared_ptr<State> state = m_state; // a waiter may drop this object
        if (state->done)
            return;
        state->done = true;
        const std::vector<std::coroutine_handle<>> waiters = std::exchange(state->waiters, {});
        for (const std::coroutine_handle<> waiter : waiters)
            waiter.resume();
    }

    struct State {
        bool done = false;
        std::vector<std::coroutine_handle<>> waiters;
    };

    struct Awaiter final {
        std::shared_ptr<State> state;
        [[nodiscard]] bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiting);
        void await_resume() const noexcept {}
    };

    [[nodiscard]] Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    std::shared_ptr<State> m_state;
};

inline bool SyncCompletion::Awaiter::await_ready() const noexcept
{
    return state->done;
}

inline void SyncCompletion::Awaiter::await_suspend(std::coroutine_handle<> waiting)
{
    state->waiters.push_back(waiting);
}

} // namespace core::sync
