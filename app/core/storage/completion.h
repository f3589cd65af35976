#pragma once
// A one-time signal that any number of coroutines can await; the write chains of the entity
// cache hand these out because a QCoro::Task can be awaited only once.

#include <coroutine>
#include <memory>
#include <vector>

namespace storage {

class Completion final {
    struct State {
        bool done = false;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    Completion() : m_state(std::make_shared<State>()) {}

    [[nodiscard]] bool isDone() const { return m_state->done; }
    [[nodiscard]] bool sameAs(const Completion &other) const { return m_state == other.m_state; }

    // Resumes every waiter; later calls do nothing.
    void complete() const
    {
        if (m_state->done)
            return;
        m_state->done = true;
        auto waiters = std::move(m_state->waiters);
        m_state->waiters.clear();
        for (auto handle : waiters)
            handle.resume();
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        [[nodiscard]] bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> handle) const
        {
            state->waiters.push_back(handle);
        }
        void await_resume() const noexcept {}
    };
    [[nodiscard]] Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    std::shared_ptr<State> m_state;
};

} // namespace storage
