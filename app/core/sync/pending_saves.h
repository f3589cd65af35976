#pragma once
// The window's unsaved edits: each open editor with a change that may not have reached the
// server registers how to save it now, and an editor that closed keeps its last save counted
// until it ends. Closing the window, quitting and signing out save them all first, waiting a
// bounded time, so an edit typed just before is not lost with the window.

#include "toolkit/state/units.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

namespace core::sync {

// How long closing and signing out wait for the saves before they go on.
inline constexpr std::chrono::milliseconds kPendingSavesWait{3000};

class PendingSaves final {
public:
    using Save = std::function<QCoro::Task<>()>;
    // Held by its owner: the entry goes with the last copy.
    using Entry = std::shared_ptr<void>;

    PendingSaves();
    ~PendingSaves();
    PendingSaves(const PendingSaves &) = delete;
    PendingSaves &operator=(const PendingSaves &) = delete;

    // An editor that may hold an unsaved change: `save` runs when everything is saved at once.
    [[nodiscard]] Entry add(Save save);
    // A save that already runs on its own (an editor that closed): counted until the entry goes.
    [[nodiscard]] Entry running();

    // Runs every registered save and waits until they and the running ones have ended, at most
    // `wait`; true when all ended in time. Failures are the savers' own (logged, never thrown).
    QCoro::Task<bool> saveAll(std::chrono::milliseconds wait = kPendingSavesWait);

    [[nodiscard]] int pendingCount() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<PendingSaves>> pendingSavesProvider;

} // namespace core::sync
