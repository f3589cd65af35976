#pragma once
// A one-shot awaitable that a callback (a Qt signal, a timer) fires. The guard in the
// awaiting frame disarms it, so a callback after the frame is gone resumes nothing.

#include <coroutine>
#include <memory>
#include <utility>

namespace api::detail {

struct Wake final {
    std::coroutine_handle<> handle;
    bool fired = false;

    void fire()
    {
        if (fired)
            return;
        fired = true;
        if (auto waiting = std::exchange(handle, {}))
            waiting.resume();
    }
};

struct WakeAwaiter final {
    std::shared_ptr<Wake> wake;
    [[nodiscard]] bool await_ready() const noexcept { return wake->fired; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { wake->handle = waiting; }
    void await_resume() const noexcept {}
};

struct WakeGuard final {
    std::shared_ptr<Wake> wake;
    ~WakeGuard()
    {
        wake->handle = {};
        wake->fired = true;
    }
};

[[nodiscard]] inline WakeAwaiter operator co_await(const std::shared_ptr<Wake> &wake)
{
    return WakeAwaiter{wake};
}

} // namespace api::detail
