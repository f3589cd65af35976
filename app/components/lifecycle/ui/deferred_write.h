#pragma once
// Writes to state units that a view schedules while it goes away: a view never writes a unit
// during its own removal. It copies what it needs first; the write runs later and is skipped
// when the unit (or the container, through `guard`) is no longer alive.

#include "app/components/lifecycle/ui/after_frame.h"
#include "toolkit/state/container.h"
#include "toolkit/state/units.h"

#include <QPointer>

#include <functional>

namespace lifecycle {

enum class DeferTo {
    Microtask, // stored drafts
    AfterFrame, // shared registrations (page scroll stack, bottom-bar height)
};

// Runs `write(notifier)` later while the unit is alive. `guard` lives no longer than the
// container (the window or root that holds it); a unit that was never created or was disposed
// is not created again for the write.
template<typename U, typename F>
void deferUnitWrite(DeferTo when, toolkit::state::Container &container, QObject *guard, U unit,
                    F write)
{
    QPointer<QObject> alive(guard);
    auto run = [&container, alive, unit = std::move(unit), write = std::move(write)]() mutable {
        if (!alive || !container.exists(unit))
            return;
        auto &notifier = container.notifier(unit);
        if (!notifier.lifetime())
            return;
        write(notifier);
    };
    if (when == DeferTo::Microtask)
        microtask(guard, std::move(run));
    else
        afterFrame(guard, std::move(run));
}

} // namespace lifecycle
