/*
 * Keeps registered save callbacks and a count of running saves; saveAll starts every callback and
 * waits until the count falls to zero or a deadline passes. Both live in a shared state, which a
 * waiting saveAll holds strongly, while entries and the timer hold it weakly, so they may outlast
 * the object.
 */
#include "app/core/sync/pending_saves.h"

#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"

#include <coroutine>
#include <map>
#include <vector>

namespace core::sync {

struct PendingSaves::State {
    std::map<int, Save> saves;
    int nextId = 1;
    int running = 0;
    std::vector<std::coroutine_handle<>> waiters;

    void ended()
    {
        if (--running > 0)
            return;
        wake();
    }
    void wake()
    {
        std::vector<std::coroutine_handle<>> ready;
        // Swapped out first, because a resumed coroutine may add a waiter while this loop runs. It
        // also means no handle is resumed twice.
        ready.swap(waiters);
        for (std::coroutine_handle<> handle : ready)
            handle.resume();
    }
};

namespace {

using State = PendingSaves::State;

// Resumed when no save runs any more, or by the deadline's timer, whichever comes first.
struct Settled {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return state->running <= 0; }
    void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
    void await_resume() const noexcept {}
};

PendingSaves::Entry runningEntry(const std::shared_ptr<State> &state)
{
    ++state->running;
    std::weak_ptr<State> weak = state;
    // The entry points at nothing; its deleter does the work, lowering the count when the entry is
    // let go.
    return PendingSaves::Entry(static_cast<void *>(nullptr), [weak](void *) {
        if (const std::shared_ptr<State> alive = weak.lock())
            alive->ended();
    });
}

// Both parameters live as long as the coroutine: the callable stays valid while its task runs, and
// the count falls even if the save throws.
QCoro::Task<> runSave(PendingSaves::Save save, PendingSaves::Entry counted)
{
    QCoro::Task<> saving = save();
    co_await std::move(saving);
    (void)counted;
}

} // namespace

PendingSaves::PendingSaves() : m_state(std::make_shared<State>()) {}

PendingSaves::~PendingSaves()
{
    // Releases waiting saveAll calls early; they hold the state themselves and answer from its
    // count.
    m_state->wake();
}

PendingSaves::Entry PendingSaves::add(Save save)
{
    const int id = m_state->nextId++;
    m_state->saves.emplace(id, std::move(save));
    std::weak_ptr<State> weak = m_state;
    return Entry(static_cast<void *>(nullptr), [weak, id](void *) {
        if (const std::shared_ptr<State> alive = weak.lock())
            alive->saves.erase(id);
    });
}

PendingSaves::Entry PendingSaves::running()
{
    return runningEntry(m_state);
}

QCoro::Task<bool> PendingSaves::saveAll(std::chrono::milliseconds wait)
{
    const std::shared_ptr<State> state = m_state;
    // Copied, since starting a save may add or erase registrations and upset the iteration.
    std::vector<Save> saves;
    for (const auto &[id, save] : state->saves)
        saves.push_back(save);
    for (Save &save : saves)
        toolkit::async::runDetached(runSave(std::move(save), runningEntry(state)),
                                    QStringLiteral("PendingSaves: save"));
    // Saves that finished without suspending have already lowered the count, so no timer is
    // needed. Saves counted through running() are waited for as well.
    if (state->running <= 0)
        co_return true;
    toolkit::time::Timer deadline;
    deadline.start(std::chrono::duration_cast<std::chrono::microseconds>(wait),
                   [weak = std::weak_ptr<State>(state)] {
                       if (const std::shared_ptr<State> alive = weak.lock())
                           alive->wake();
                   });
    co_await Settled{state};
    // The count decides, not what woke it: one save still running at the deadline gives false, and
    // that save carries on.
    co_return state->running <= 0;
}

int PendingSaves::pendingCount() const
{
    return int(m_state->saves.size()) + m_state->running;
}

const toolkit::state::ComputedUnit<std::shared_ptr<PendingSaves>> pendingSavesProvider{
    QStringLiteral("pendingSavesProvider"), toolkit::state::Life::Kept,
    [](toolkit::state::Ref) { return std::make_shared<PendingSaves>(); }};

} // namespace core::sync
