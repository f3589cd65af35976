/*
 * Turns edits into saves through a detached coroutine loop that works on a shared Core, which
 * therefore outlives the EditorAutosaver until the loop is done. markDirty sets dirty and starts
 * the debounce and draft timers; the debounce, save, saveNow or flush then starts a loop, or
 * leaves pending for the one that is saving. The loop clears dirty before it sends, so an edit
 * during the send shows up as dirty again. Callers wait on the loop's LoopEnd and learn the
 * outcome from dirty and the statuses, since a failed save is logged and not thrown to them.
 */
#include "app/features/editor/state/editor_autosaver.h"

#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <coroutine>
#include <optional>
#include <vector>

namespace editor {

namespace {

// Call it only inside a catch block: outside one std::current_exception() is null.
QString describeCurrent()
{
    return toolkit::async::describeException(std::current_exception());
}

// One save loop's end, awaited by every caller that asked for a save while it ran.
struct LoopEnd {
    bool done = false;
    std::vector<std::coroutine_handle<>> waiters;

    // done goes first, so a resumed waiter that awaits this end again passes straight through
    // instead of queueing. The handles are moved to a local list, which leaves none behind to be
    // resumed twice.
    void finish()
    {
        done = true;
        std::vector<std::coroutine_handle<>> ready;
        ready.swap(waiters);
        for (std::coroutine_handle<> handle : ready)
            handle.resume();
    }
};

// A null end counts as ended, which is the state before a first loop has started.
struct LoopEndAwaiter {
    std::shared_ptr<LoopEnd> end;
    bool await_ready() const noexcept { return !end || end->done; }
    void await_suspend(std::coroutine_handle<> handle) { end->waiters.push_back(handle); }
    void await_resume() const noexcept {}
};

QCoro::Task<> awaitEnd(std::shared_ptr<LoopEnd> end)
{
    co_await LoopEndAwaiter{std::move(end)};
}

} // namespace

struct EditorAutosaver::Core {
    Steps steps;
    QString lastSaved;
    bool lastSavedEmpty = false;
    bool dirty = false;
    // True from just before the draft and the send until the outcome has been reported; a loop
    // that only finds the text unchanged, or holds a blank, does not set it.
    bool saving = false;
    // A save was asked for while one was running: the loop goes round once more if the content is
    // dirty by then.
    bool pending = false;
    bool pendingForced = false;
    bool closing = false;
    bool disposed = false;
    toolkit::time::Timer debounce;
    toolkit::time::Timer draftTimer;
    std::optional<QString> drafted; // the content the draft holds, as far as this saver wrote it
    std::shared_ptr<LoopEnd> running; // the loop started last (done once it ended)

    void report(EditorSaveStatus status) const
    {
        if (!disposed && !closing && steps.onStatus)
            steps.onStatus(status);
    }

    // Static, with the Core passed by value: the coroutine frame owns a reference, so the state
    // stays alive across suspensions even when the saver has been destroyed.
    static QCoro::Task<> loop(std::shared_ptr<Core> core, bool forced, std::shared_ptr<LoopEnd> end);
    static QCoro::Task<> writeDraft(std::shared_ptr<Core> core);
    static QCoro::Task<> clearDraft(std::shared_ptr<Core> core);
};

// The step must be set, which the loop checks first. A failure ends here, so a save that reached
// the server still counts as saved.
QCoro::Task<> EditorAutosaver::Core::clearDraft(std::shared_ptr<Core> core)
{
    try {
        QCoro::Task<> clearing = core->steps.clearDraft();
        co_await std::move(clearing);
    } catch (...) {
        appLog(QStringLiteral("EditorAutosaver: draft IO failed (non-fatal): ") + describeCurrent());
    }
}

QCoro::Task<> EditorAutosaver::Core::writeDraft(std::shared_ptr<Core> core)
{
    const QString snapshot = core->steps.snapshot ? core->steps.snapshot() : QString();
    // The server holds it already, or the draft does.
    if (snapshot == core->lastSaved || core->drafted == snapshot)
        co_return;
    // Noted before the await, so another write of the same text starting meanwhile returns above.
    // With the default delays the draft timer writes "abc" at 300 ms, and the save at 1500 ms
    // finds it here and skips the write. A failure resets it, so the next attempt writes again.
    core->drafted = snapshot;
    try {
        QCoro::Task<> drafting = core->steps.saveDraft();
        co_await std::move(drafting);
    } catch (...) {
        core->drafted.reset();
        appLog(QStringLiteral("EditorAutosaver: draft IO failed (non-fatal): ") + describeCurrent());
    }
}

// The breaks lead to the code below the loop, which resumes the waiters; returning from inside it
// would leave them suspended.
QCoro::Task<> EditorAutosaver::Core::loop(std::shared_ptr<Core> core, bool forced,
                                          std::shared_ptr<LoopEnd> end)
{
    while (core->dirty) {
        const QString snapshot = core->steps.snapshot ? core->steps.snapshot() : QString();
        if (snapshot == core->lastSaved) {
            core->dirty = false;
            // Typed back to what the server holds: a draft of the text in between is stale.
            if (core->drafted && core->steps.clearDraft) {
                core->drafted.reset();
                QCoro::Task<> clearing = clearDraft(core);
                co_await std::move(clearing);
            }
            core->report(EditorSaveStatus::saved);
            break;
        }
        const bool empty = core->steps.isEmpty && core->steps.isEmpty();
        // Only the step from content to blank is held: blank after a blank save goes through, and
        // so does a forced save. dirty stays set, so a later flush still sends the blank.
        if (!forced && empty && !core->lastSavedEmpty) {
            appLog(QStringLiteral("EditorAutosaver: HELD a debounced save that would blank previously "
                                  "substantial content. Deliberate clears persist on flush/exit."));
            core->report(EditorSaveStatus::error);
            break;
        }
        core->saving = true;
        core->dirty = false;
        core->report(EditorSaveStatus::saving);
        if (core->steps.saveDraft) {
            QCoro::Task<> drafting = writeDraft(core);
            co_await std::move(drafting);
        }
        bool saved = true;
        try {
            QCoro::Task<> saving = core->steps.save();
            co_await std::move(saving);
        } catch (...) {
            saved = false;
            appLog(QStringLiteral("EditorAutosaver: save failed, will retry: ") + describeCurrent());
        }
        if (!saved) {
            // The edit is not on the server: it stays dirty and its draft stays.
            core->dirty = true;
            core->report(EditorSaveStatus::error);
            core->saving = false;
            break;
        }
        // The text taken before the send, not the present one: what was typed meanwhile differs
        // from it and so still counts as unsaved.
        core->lastSaved = snapshot;
        core->lastSavedEmpty = empty;
        // A change typed while the save ran is in the draft and not on the server yet.
        if (core->steps.clearDraft && !core->dirty) {
            core->drafted.reset();
            QCoro::Task<> clearing = clearDraft(core);
            co_await std::move(clearing);
        }
        core->report(EditorSaveStatus::saved);
        core->saving = false;
        // Without a pending request, text typed during the save is left to the debounce that
        // markDirty started for it.
        if (!core->pending)
            break;
        core->pending = false;
        // A forced start does not carry over: the next round is forced only if a forced request
        // came in during the save, otherwise the blanking hold applies again.
        forced = core->pendingForced;
        core->pendingForced = false;
    }
    // After a failed save this also drops pending requests: their callers are resumed, and the
    // retry waits for the next trigger.
    core->saving = false;
    core->pending = false;
    core->pendingForced = false;
    end->finish();
}

EditorAutosaver::EditorAutosaver(Steps steps, QString snapshot, bool wasEmpty)
    : m_core(std::make_shared<Core>())
{
    m_core->steps = std::move(steps);
    m_core->lastSaved = std::move(snapshot);
    m_core->lastSavedEmpty = wasEmpty;
}

EditorAutosaver::~EditorAutosaver()
{
    dispose();
}

void EditorAutosaver::markDirty()
{
    Core &core = *m_core;
    if (core.disposed)
        return;
    core.dirty = true;
    core.report(EditorSaveStatus::dirty);
    // Weak, because the Core owns the timers: a strong pointer in their callbacks would make the
    // Core keep itself alive.
    std::weak_ptr<Core> weak = m_core;
    core.debounce.start(std::chrono::duration_cast<std::chrono::microseconds>(core.steps.delay), [weak] {
        if (const std::shared_ptr<Core> alive = weak.lock(); alive && !alive->disposed) {
            // A save the timer starts has no one waiting for it.
            if (!alive->saving && alive->dirty) {
                alive->running = std::make_shared<LoopEnd>();
                toolkit::async::runDetached(Core::loop(alive, false, alive->running),
                                            QStringLiteral("EditorAutosaver: save"));
            } else if (alive->saving) {
                alive->pending = true;
            }
        }
    });
    if (!core.steps.saveDraft)
        return;
    core.draftTimer.start(std::chrono::duration_cast<std::chrono::microseconds>(core.steps.draftDelay), [weak] {
        if (const std::shared_ptr<Core> alive = weak.lock(); alive && !alive->disposed && alive->dirty)
            toolkit::async::runDetached(Core::writeDraft(alive), QStringLiteral("EditorAutosaver: draft"));
    });
}

QCoro::Task<> EditorAutosaver::save(bool forced)
{
    const std::shared_ptr<Core> core = m_core;
    // Nothing to save, but a loop may still be clearing a stale draft with saving and dirty both
    // false, so its end is awaited.
    if (!core->saving && !core->dirty) {
        co_await awaitEnd(core->running);
        co_return;
    }
    if (!core->saving) {
        core->running = std::make_shared<LoopEnd>();
        // Detached: the loop outlives this caller's interest in it, and its failures are its own.
        toolkit::async::runDetached(Core::loop(core, forced, core->running),
                                    QStringLiteral("EditorAutosaver: save"));
        co_await awaitEnd(core->running);
        co_return;
    }
    // The running loop took its text before this request, so it is asked for another round, and
    // the caller waits until that is over too.
    core->pending = true;
    if (forced)
        core->pendingForced = true;
    co_await awaitEnd(core->running);
}

QCoro::Task<> EditorAutosaver::saveNow()
{
    m_core->debounce.cancel();
    return save(false);
}

QCoro::Task<bool> EditorAutosaver::flush()
{
    const std::shared_ptr<Core> core = m_core;
    core->debounce.cancel();
    QCoro::Task<> saving = save(true);
    co_await std::move(saving);
    // False when the save failed or something was typed while it ran.
    co_return !core->dirty;
}

// Both timers are cancelled so that an edit to the replaced content does not trigger a save or
// draft later.
void EditorAutosaver::resetBaseline(QString snapshot, bool wasEmpty)
{
    m_core->debounce.cancel();
    m_core->draftTimer.cancel();
    m_core->dirty = false;
    m_core->lastSaved = std::move(snapshot);
    m_core->lastSavedEmpty = wasEmpty;
}

// Mutes the statuses only: timers and saves go on working, which the closing flush relies on.
void EditorAutosaver::setClosing()
{
    m_core->closing = true;
}

void EditorAutosaver::dispose()
{
    m_core->disposed = true;
    m_core->debounce.cancel();
    m_core->draftTimer.cancel();
}

void flushEditorThen(std::unique_ptr<EditorAutosaver> autosaver, std::function<void()> then)
{
    if (!autosaver) {
        if (then)
            then();
        return;
    }
    autosaver->setClosing();
    // The saver and the callback are parameters, not captures: parameters move into the coroutine
    // frame, while captures would die with the lambda object at the end of this statement.
    toolkit::async::runDetached(
        [](std::unique_ptr<EditorAutosaver> saver, std::function<void()> done) -> QCoro::Task<> {
            try {
                QCoro::Task<bool> flushing = saver->flush();
                (void)co_await std::move(flushing);
            } catch (...) {
                appLog(QStringLiteral("EditorAutosaver: closing flush failed (continuing): ") + describeCurrent());
            }
            // The saver is gone before the callback runs, so the callback must not count on it.
            saver->dispose();
            saver.reset();
            if (done)
                done();
        }(std::move(autosaver), std::move(then)),
        QStringLiteral("EditorAutosaver: closing flush"));
}

// False while a save is on its way with nothing typed since, so content has reached the server
// only when isSaving() is false as well.
bool EditorAutosaver::isDirty() const
{
    return m_core->dirty;
}

bool EditorAutosaver::isSaving() const
{
    return m_core->saving;
}

bool EditorAutosaver::isDisposed() const
{
    return m_core->disposed;
}

bool EditorAutosaver::isTimerRunning() const
{
    return m_core->debounce.isActive();
}

} // namespace editor
