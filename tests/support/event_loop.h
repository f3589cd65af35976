#pragma once
// Helpers for tests that need the Qt event loop to turn.

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace testing_support {

// Turns the event loop until the predicate holds or the time runs out; returns the predicate.
bool waitUntil(const std::function<bool()> &predicate,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Turns the event loop once, running queued calls and zero timers.
void processEvents();

namespace detail {

// Starts the task, then lets `wait` turn the loop until the flag it is given turns true (the
// task ended) or it gives up; returns the task's value or rethrows its error.
template<typename T>
T drive(QCoro::Task<T> task, const std::function<bool(const bool &done)> &wait)
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    auto driver = [](QCoro::Task<T> t, std::optional<T> &v, std::exception_ptr &e,
                     bool &d) -> QCoro::Task<> {
        try {
            v.emplace(co_await std::move(t));
        } catch (...) {
            e = std::current_exception();
        }
        d = true;
    };
    auto running = driver(std::move(task), value, error, done);
    if (!wait(done))
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

inline QCoro::Task<bool> finished(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return true;
}

} // namespace detail

// Runs a task to completion on the event loop and returns its value (rethrows its error).
template<typename T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    return detail::drive(std::move(task), [timeout](const bool &done) {
        return waitUntil([&done] { return done; }, timeout);
    });
}

inline void runTask(QCoro::Task<> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    (void)runTask(detail::finished(std::move(task)), timeout);
}

// Like runTask, and calls tick() whenever the task has not ended after a short turn of the
// loop (a fake clock's advance, so that back-offs pass at once), at most `ticks` times.
template<typename T>
T runTicking(QCoro::Task<T> task, const std::function<void()> &tick, int ticks = 2000)
{
    return detail::drive(std::move(task), [&tick, ticks](const bool &done) {
        for (int i = 0; i < ticks && !done; ++i) {
            waitUntil([&done] { return done; }, std::chrono::milliseconds(5));
            if (!done)
                tick();
        }
        return done;
    });
}

inline void runTicking(QCoro::Task<> task, const std::function<void()> &tick, int ticks = 2000)
{
    (void)runTicking(detail::finished(std::move(task)), tick, ticks);
}

// What a test holds a step at: `co_await gate` waits until the test calls release().
struct Gate {
    bool open = false;
    std::vector<std::coroutine_handle<>> waiting;

    bool await_ready() const noexcept { return open; }
    void await_suspend(std::coroutine_handle<> handle) { waiting.push_back(handle); }
    void await_resume() const noexcept {}
    void release()
    {
        open = true;
        for (std::coroutine_handle<> handle : std::exchange(waiting, {}))
            handle.resume();
    }
};

} // namespace testing_support
