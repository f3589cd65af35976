/*
 * Keeps the pad as the notifier's state and moves it between memory and server: refresh loads it,
 * updateLocal edits it, save sends it. m_dirty ties them together, holding fetches off until a
 * save has taken the current text. A failed save goes through adoptServerVersion or scheduleRetry,
 * and both can lead back into save. The two free functions at the end work out a note's title from
 * the pad's text and drop a first block that would show it twice.
 */
#include "app/features/notes/state/scratch_pad.h"

#include "app/core/api/api_error.h"
#include "app/core/repositories/note_repository.h"
#include "app/core/repositories/repository_units.h"
#include "app/features/editor/editor_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

namespace notes {

using toolkit::json::Json;

// The flags, the counters and the timer go back to the start, so a retry planned before a rebuild
// does not fire after it.
QCoro::Task<std::optional<Note>> ScratchPadNotifier::build()
{
    m_loaded = m_dirty = m_fetching = m_saving = false;
    m_retries = m_conflicts = 0;
    m_retry.cancel();
    co_return std::nullopt;
}

// None both when the state carries no value and when the value it carries is an empty optional.
std::optional<Note> ScratchPadNotifier::held() const
{
    const auto value = state();
    const std::optional<Note> *note = value.valueOrNull();
    return note ? *note : std::nullopt;
}

bool ScratchPadNotifier::hasNote() const
{
    return held().has_value();
}

void ScratchPadNotifier::updateLocal(QString content, QString contentDelta)
{
    std::optional<Note> note = held();
    if (!note)
        return;
    note->content = std::move(content);
    note->contentDelta = std::move(contentDelta);
    note->updatedAt = toolkit::time::clock().now();
    m_dirty = true;
    setData(std::move(note));
}

QCoro::Task<> ScratchPadNotifier::refresh()
{
    // Local edits are never overwritten by a fetch; otherwise every call fetches, so a window
    // gaining the focus sees what another one saved.
    if (m_dirty || m_fetching)
        co_return;
    // The notifier can be gone after a wait, so alive is tested before a member is touched again.
    const auto alive = lifetime();
    m_fetching = true;
    // Loading is shown only when there is no pad, so fetching again does not blank text already
    // held.
    if (!hasNote())
        setState(toolkit::state::AsyncValue<std::optional<Note>>::loading());
    auto repository = ref().read(repositories::noteRepositoryProvider);
    try {
        QCoro::Task<Note> fetching = repository->getScratchPad();
        Note note = co_await std::move(fetching);
        if (!alive)
            co_return;
        m_fetching = false;
        // Typed while the fetch ran: the typed text stays.
        if (m_dirty)
            co_return;
        m_loaded = true;
        setData(std::move(note));
    } catch (...) {
        if (!alive)
            co_return;
        m_fetching = false;
        const std::exception_ptr error = std::current_exception();
        if (hasNote()) {
            appLog(QStringLiteral("ScratchPadNotifier: fetch failed (keeping stale data): ")
                   + toolkit::async::describeException(error));
        } else {
            setState(toolkit::state::AsyncValue<std::optional<Note>>::error(toolkit::state::AsyncError::of(error)));
        }
    }
}

QCoro::Task<bool> ScratchPadNotifier::save()
{
    const std::optional<Note> note = held();
    if (!note || m_saving)
        co_return false;
    const auto alive = lifetime();
    m_saving = true;
    const std::optional<QString> sent = note->contentDelta;
    models::UpdateNoteRequest request;
    request.title = note->title;
    request.contentDelta = note->contentDelta.value_or(QString());
    request.expectedVersion = note->version;
    auto repository = ref().read(repositories::noteRepositoryProvider);
    bool saved = false;
    bool adopted = false;
    std::optional<int> status;
    bool failed = false;
    try {
        QCoro::Task<Note> updating = repository->updateNote(note->id, request, true);
        Note server = co_await std::move(updating);
        if (!alive)
            co_return false;
        const std::optional<Note> now = held();
        // If "A" was sent and the pad now holds "B", B stays and m_dirty stays true, so the check
        // near the end saves again.
        if (!now || now->contentDelta == sent) {
            setData(std::move(server));
            m_dirty = false;
        }
        m_retry.cancel();
        m_retries = 0;
        m_conflicts = 0;
        saved = true;
    } catch (const api::ApiRequestError &error) {
        // C++ allows no co_await inside a handler, so the outcome is carried out of it and dealt
        // with below.
        failed = true;
        status = error.statusCode();
    } catch (...) {
        failed = true;
    }
    if (!alive)
        co_return false;
    if (failed) {
        // An empty status does not equal 409. The count returns to 0 only on a successful save or
        // a rebuild, so a fourth conflict in a row goes to scheduleRetry.
        if (status == 409 && m_conflicts < kMaxConflicts) {
            ++m_conflicts;
            QCoro::Task<bool> adopting = adoptServerVersion();
            adopted = co_await std::move(adopting);
            if (!alive)
                co_return false;
            if (!adopted)
                scheduleRetry();
        } else {
            scheduleRetry();
        }
    }
    // Kept true through the adoption so no second save starts meanwhile, and cleared before the
    // call below, which would otherwise return false at once.
    m_saving = false;
    if (m_dirty && (saved || adopted)) {
        QCoro::Task<bool> again = save();
        co_return co_await std::move(again);
    }
    co_return saved;
}

QCoro::Task<bool> ScratchPadNotifier::adoptServerVersion()
{
    if (!hasNote())
        co_return false;
    const auto alive = lifetime();
    auto repository = ref().read(repositories::noteRepositoryProvider);
    try {
        QCoro::Task<Note> fetching = repository->getScratchPad();
        const Note server = co_await std::move(fetching);
        if (!alive)
            co_return false;
        // Read again after the wait, so text typed during the fetch is kept. With version 4 held
        // and version 6 on the server, the next save expects 6.
        std::optional<Note> note = held();
        if (!note)
            co_return false;
        // Only the version: the pad's text is sent again over it, so the last writer wins.
        note->version = server.version;
        setData(std::move(note));
        co_return true;
    } catch (...) {
        appLog(QStringLiteral("[ScratchPadNotifier] Adopting server version failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    co_return false;
}

void ScratchPadNotifier::scheduleRetry()
{
    m_retry.cancel();
    if (m_retries >= kMaxRetries)
        return;
    ++m_retries;
    m_retry.start(std::chrono::seconds(5), [this, alive = lifetime()] {
        if (alive && m_dirty)
            toolkit::async::runDetached(
                [](ScratchPadNotifier *self) -> QCoro::Task<> {
                    // self is a parameter because parameters are copied into the coroutine's
                    // frame, while captures would vanish with the temporary lambda.
                    QCoro::Task<bool> saving = self->save();
                    (void)co_await std::move(saving);
                }(this),
                QStringLiteral("[ScratchPadNotifier] retry"));
    });
}

const toolkit::state::AsyncNotifierUnit<ScratchPadNotifier> scratchPadProvider{QStringLiteral("scratchPadProvider"),
                                                                              toolkit::state::Life::Kept};

QString proposedScratchTitle(const QString &text)
{
    // Splitting an empty text still gives one empty entry, so first() has something to return and
    // the title becomes "Quick Note". The lines "Plan" and "milk" give "Plan".
    const QStringList lines = text.trimmed().split(QLatin1Char('\n'));
    const QString first = lines.first().trimmed();
    if (lines.size() == 1 || first.size() > 50)
        return QStringLiteral("Quick Note");
    return first;
}

Json stripRepeatedTitleBlock(const Json &stored, const QString &title)
{
    const Json *document = stored.is_object() ? toolkit::json::member(stored, "document") : nullptr;
    const Json *children = document && document->is_object() ? toolkit::json::member(*document, "children") : nullptr;
    if (!children || !children->is_array() || children->size() <= 1 || !(*children)[0].is_object())
        return stored;
    // The first block is wrapped in a page of its own so that its text alone is compared with the
    // title.
    const Json single{{"document", Json{{"type", "page"}, {"children", Json::array({(*children)[0]})}}}};
    const QString firstText = editor::UnifiedEditorController::documentPlainText(single).trimmed();
    if (firstText != title.trimmed())
        return stored;
    // children points into the const input, so the block is erased from a copy.
    Json out = stored;
    Json &list = out["document"]["children"];
    list.erase(list.begin());
    return out;
}

} // namespace notes
