#pragma once
// Helpers for tests that need the Qt event loop to turn.

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace testing_support {

// Turns the event loop until the predicate holds or the time runs out; returns the predicate.
bool waitUntil(const std::function<bool()> &predicate,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Turns the event loop once, running queued calls and zero timers.
void processEvents();

// Runs a task to completion on the event loop and returns its value (rethrows its error).
template<typename T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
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
    if (!waitUntil([&] { return done; }, timeout))
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

inline void runTask(QCoro::Task<> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    std::exception_ptr error;
    bool done = false;
    auto driver = [](QCoro::Task<> t, std::exception_ptr &e, bool &d) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
            e = std::current_exception();
        }
        d = true;
    };
    auto running = driver(std::move(task), error, done);
    if (!waitUntil([&] { return done; }, timeout))
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
}

} // namespace testing_support
