#pragma once
// Waiting for an asynchronous unit to hold a value or an error, for work that must not act on a
// list still loading.

#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QTimer>

#include <coroutine>
#include <memory>

namespace calendar {

// Resumes once the unit's state is not loading: at once when it already is not, else on the
// event-loop turn after it settled. The caller checks its own guard afterwards.
template<typename U>
QCoro::Task<> untilSettled(toolkit::state::Container &container, U unit)
{
    if (!container.read(unit).isLoading())
        co_return;
    struct Wait {
        toolkit::state::Container &container;
        const U &unit;
        toolkit::state::Subscription subscription;
        std::shared_ptr<bool> fired = std::make_shared<bool>(false);
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            subscription = container.listen(unit, [fired = fired, handle](const auto *, const auto &next) {
                if (*fired || next.isLoading())
                    return;
                *fired = true;
                QTimer::singleShot(0, [handle] { handle.resume(); });
            });
        }
        void await_resume() const noexcept {}
    };
    co_await Wait{container, unit, {}};
}

} // namespace calendar
