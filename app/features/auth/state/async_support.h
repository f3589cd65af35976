#pragma once
// Small awaitables for the session code: a pause on the replaceable timers (so tests move time
// by hand) and a result that many callers await at once.

#include "toolkit/time/clock.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

namespace auth {

// Resumes after the delay on the process-wide timer source.
struct SleepFor final {
    std::chrono::microseconds delay;
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        toolkit::time::timers().start(delay, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

// Resumes on the next turn of the real event loop (not a timer of the replaceable source).
struct YieldToEventLoop final {
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QTimer::singleShot(0, QCoreApplication::instance(), [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

template<typename Rep, typename Period>
[[nodiscard]] SleepFor sleepFor(std::chrono::duration<Rep, Period> delay)
{
    return SleepFor{std::chrono::duration_cast<std::chrono::microseconds>(delay)};
}

// One value handed to every awaiting caller; set once. Waiters resume in the order they came.
template<typename T>
class SharedResult final {
public:
    [[nodiscard]] bool isReady() const { return m_state->value.has_value(); }

    void set(T value)
    {
        auto state = m_state;
        state->value.emplace(std::move(value));
        auto waiters = std::exchange(state->waiters, {});
        for (auto handle : waiters)
            handle.resume();
    }

    [[nodiscard]] bool sameAs(const SharedResult &other) const { return m_state == other.m_state; }

    // Copies of the handle share the same result.
    [[nodiscard]] QCoro::Task<T> wait() const { return waitOn(m_state); }

private:
    struct State {
        std::optional<T> value;
        std::vector<std::coroutine_handle<>> waiters;
    };
    // A plain pointer: GCC 12 can destroy a co_awaited temporary twice, so it must own nothing.
    struct Awaiter {
        State *state;
        [[nodiscard]] bool await_ready() const noexcept { return state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };
    static QCoro::Task<T> waitOn(std::shared_ptr<State> state)
    {
        if (!state->value)
            co_await Awaiter{state.get()};
        // A copy: QCoro 0.8 moves from a co_returned lvalue, which would empty the shared value.
        T copy = *state->value;
        co_return copy;
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace auth
