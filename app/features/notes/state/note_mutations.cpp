/*
 * Sends note changes to the server while the list already shows them. Most methods build a local
 * copy and an OptimisticEdit around it: apply shows the copy, call sends the write, commit takes
 * the server's note and undo puts the old one back. Updates, moves, archiving and pinning first
 * wait for their note's turn in m_lanes and only then read the listed note, so each starts from
 * the result of the write before. Notes the list does not hold are sent without a local change and
 * shown from the answer. Content updates also reach today's note through the hand-off and
 * invalidate the note's links.
 */
#include "app/features/notes/state/note_mutations.h"

#include "app/core/edits/optimistic_edit.h"
#include "app/core/repositories/note_repository.h"
#include "app/core/repositories/repository_units.h"
#include "app/features/links/links_module.h"
#include "app/features/notes/state/daily_note_hand_off.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"

#include <QUuid>

#include <algorithm>

namespace notes {

using models::CreateNoteRequest;
using models::UpdateNoteRequest;
using edits::OptimisticEdit;
using edits::WriteLanes;
using toolkit::state::Nothing;

namespace {

toolkit::time::Timestamp now()
{
    return toolkit::time::clock().now();
}

// Gives a write without a result the value that OptimisticEdit<Nothing> expects from its call.
QCoro::Task<Nothing> sentWrite(QCoro::Task<> write)
{
    co_await std::move(write);
    co_return Nothing{};
}

// An empty commit, for edits whose local change already is the final state.
QCoro::Task<> nothingMore()
{
    co_return;
}

void logSkippedUndo(const QString &id)
{
    appLog(QStringLiteral("[NoteMutations] Rollback skipped, the note changed meanwhile: ") + id);
}

} // namespace

// Hands out the notes' own numbers again in ascending order, raising ties so that each is larger
// than the one before. Orders 5, 2, 2 sort to 2, 2, 5 and become 2, 3, 5. The result has one
// number per note, and an empty list gives an empty result.
QList<qint64> renumberedSortOrders(const QList<Note> &ordered)
{
    QList<qint64> orders;
    orders.reserve(ordered.size());
    for (const Note &note : ordered)
        orders.append(note.sortOrder);
    std::sort(orders.begin(), orders.end());
    // Compares with the already raised neighbour, so a run of ties spreads upwards: 1, 1, 1, 2
    // becomes 1, 2, 3, 4.
    for (qsizetype i = 1; i < orders.size(); ++i)
        orders[i] = std::max(orders[i], orders[i - 1] + 1);
    return orders;
}

NotesNotifier &NoteMutations::list() const
{
    return ref().notifier(notesProvider);
}

// An owning pointer, so closures that capture it keep the repository alive while their request
// runs.
std::shared_ptr<repositories::NoteRepository> NoteMutations::repository() const
{
    return ref().read(repositories::noteRepositoryProvider);
}

// Answers a copy, which stays valid when the list is replaced later. A list that was not started
// and a note that is not in it both give nullopt.
std::optional<Note> NoteMutations::listed(const QString &id) const
{
    // Reading the list must not start loading it.
    if (!ref().container().exists(notesProvider))
        return std::nullopt;
    for (const Note &note : list().current())
        if (note.id == id)
            return note;
    return std::nullopt;
}

// Updates only the units that exist, so showing a note starts no fetch. replaceNote ignores an
// unknown id, so this does not add a note to the list either.
void NoteMutations::show(const Note &note)
{
    if (ref().container().exists(notesProvider))
        list().replaceNote(note);
    if (ref().container().exists(noteDetailFullProvider(note.id)))
        ref().notifier(noteDetailFullProvider(note.id)).showNote(note);
}

// ---- create --------------------------------------------------------------------------------

QCoro::Task<Note> NoteMutations::createNote(CreateNoteRequest request)
{
    // The id is fixed before anything is sent, so the note shown locally and the one the server
    // answers are the same note to the list and to links.
    const QString id = request.id.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    return createUnder(id, std::move(request));
}

QCoro::Task<Note> NoteMutations::createNoteOnline(CreateNoteRequest request)
{
    const QString id = request.id.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    return createUnder(id, std::move(request), true);
}

// Shared by both creates and by the restore of a deleted note. The local note carries only what
// the request holds; its other fields keep their defaults until the commit puts the server's note
// in its place.
QCoro::Task<Note> NoteMutations::createUnder(QString id, CreateNoteRequest request, bool neverOfflineQueue)
{
    request.id = id; // the server keeps the client's id
    Note local;
    local.id = id;
    local.title = request.title;
    local.content = request.content;
    local.contentDelta = request.contentDelta;
    local.areaId = request.areaId;
    local.projectId = request.projectId;
    local.isPinned = request.isPinned;
    local.googleEventId = request.googleEventId;
    local.createdAt = now();
    local.updatedAt = local.createdAt;
    auto repo = repository();
    OptimisticEdit<Note> edit;
    edit.apply = [this, local] { list().addNote(local); };
    edit.call = [repo, request, neverOfflineQueue] { return repo->createNote(request, neverOfflineQueue); };
    // Removing must come first: both notes have the same id, so the other order would remove the
    // server's note too. Unlike replaceNote, this also works when a reload meanwhile dropped the
    // local note, and it leaves one copy, at the front.
    edit.commit = [this, id](Note server) -> QCoro::Task<> {
        list().removeNote(id);
        list().addNote(server);
        co_return;
    };
    edit.undo = [this, id] { list().removeNote(id); };
    QCoro::Task<std::optional<Note>> running = edits::runOptimisticEdit<Note>(lifetime(), std::move(edit));
    const std::optional<Note> created = co_await std::move(running);
    // Without a server note the caller gets the local one, which has the same id.
    co_return created.value_or(local);
}

// Only the fields of a create request travel; the rest, such as the sort order, comes from the
// server's answer.
QCoro::Task<Note> NoteMutations::restoreDeletedNote(Note deleted)
{
    CreateNoteRequest request;
    request.title = deleted.title;
    request.content = deleted.content;
    request.contentDelta = deleted.contentDelta;
    request.areaId = deleted.areaId;
    request.projectId = deleted.projectId;
    request.isPinned = deleted.isPinned;
    request.googleEventId = deleted.googleEventId;
    // Under its own id: the server revives it with its versions and tags, and links find it.
    return createUnder(deleted.id, std::move(request));
}

// ---- update --------------------------------------------------------------------------------

QCoro::Task<std::optional<Note>> NoteMutations::updateNote(QString id, UpdateNoteRequest request)
{
    const auto guard = lifetime();
    // Queues behind earlier writes to the same note. `turn` is a local of the coroutine and so is
    // held until this write has been answered, which keeps the next one from starting on an old
    // version.
    QCoro::Task<WriteLanes::Turn> entering = m_lanes.enter(id);
    const WriteLanes::Turn turn = co_await std::move(entering);
    if (!guard)
        co_return std::nullopt;
    // Read after the wait, not before it, because the write ahead may have replaced the listed
    // note.
    const std::optional<Note> before = listed(id);
    if (!before) {
        QCoro::Task<std::optional<Note>> updating = updateUnlisted(id, std::move(request));
        co_return co_await std::move(updating);
    }
    // A version the caller set is kept. Otherwise, with two saves queued at version 4 and the
    // first answered as version 5, the second sends 5 and does not conflict with its own
    // predecessor.
    if (!request.expectedVersion)
        request.expectedVersion = before->version;
    Note local = *before;
    if (request.title)
        local.title = *request.title;
    // Only the delta changes here; the local `content` stays as it was until the server's note
    // arrives.
    if (request.contentDelta)
        local.contentDelta = request.contentDelta;
    // A field of the request may be untouched, cleared or set, and appliedTo resolves that against
    // the present value.
    local.areaId = request.areaId.appliedTo(local.areaId);
    local.projectId = request.projectId.appliedTo(local.projectId);
    local.updatedAt = now();
    QCoro::Task<std::optional<Note>> running = applyNoteUpdate(*before, local, std::move(request));
    co_return co_await std::move(running);
}

// Runs within the turn that updateNote holds while it awaits this, so it must not enter the lane
// itself: it would wait for its own caller.
QCoro::Task<std::optional<Note>> NoteMutations::updateUnlisted(QString id, UpdateNoteRequest request)
{
    const auto guard = lifetime();
    auto repo = repository();
    // No listed note means no version at hand, so the cached one stands in; when the cache has
    // none either, the request goes out without an expected version.
    if (!request.expectedVersion) {
        QCoro::Task<std::optional<qint64>> reading = repo->cachedNoteVersion(id);
        request.expectedVersion = co_await std::move(reading);
        if (!guard)
            co_return std::nullopt;
    }
    // Nothing of it is listed, so there is no local change: the server's copy is shown, or its
    // current one after a conflict.
    OptimisticEdit<Note> edit;
    edit.apply = [] {};
    edit.call = [repo, id, request] { return repo->updateNote(id, request); };
    edit.commit = [this, id, delta = request.contentDelta](Note server) -> QCoro::Task<> {
        show(server);
        syncDailyNoteContent(id, delta, server.version);
        links::invalidateEntityLinks(ref().container(), QStringLiteral("note"), id);
        co_return;
    };
    // No server note exists at this point, so the content is passed on without a version.
    edit.keepOffline = [this, id, delta = request.contentDelta] { syncDailyNoteContent(id, delta, std::nullopt); };
    // The whole copy's cache entry takes the server's version for the next write.
    edit.refetch = [repo, id] { return repo->getNote(id); };
    edit.showCurrent = [this](Note current) {
        show(current);
        // showCurrent is no coroutine and cannot await, so the refresh runs on its own under a
        // label.
        toolkit::async::runDetached(refreshDailyNoteIfShown(current.id),
                                    QStringLiteral("[NoteMutations] daily note refresh"));
    };
    edit.undo = [] {};
    QCoro::Task<std::optional<Note>> running = edits::runOptimisticEdit<Note>(guard, std::move(edit));
    co_return co_await std::move(running);
}

// Passes content to today's note only when the hand-off exists and holds this very id; for any
// other note it does nothing.
void NoteMutations::syncDailyNoteContent(const QString &id, const std::optional<QString> &contentDelta,
                                         std::optional<qint64> version)
{
    if (!ref().container().exists(dailyNoteHandOffProvider))
        return;
    const std::shared_ptr<const DailyNoteHandOff> daily = ref().read(dailyNoteHandOffProvider);
    // The order matters: the pointer and the callback are tested before heldNoteId is called, and
    // applyContent is known to be set before it is used below.
    if (!daily || !daily->heldNoteId || daily->heldNoteId() != id || !daily->applyContent)
        return;
    daily->applyContent(contentDelta, version);
}

// Takes the id by value, because it runs detached and outlives the closure that started it.
QCoro::Task<> NoteMutations::refreshDailyNoteIfShown(QString id)
{
    if (!ref().container().exists(dailyNoteHandOffProvider))
        co_return;
    // Held for the whole coroutine, so the hand-off and its callback stay alive while the refresh
    // runs.
    const std::shared_ptr<const DailyNoteHandOff> daily = ref().read(dailyNoteHandOffProvider);
    if (!daily || !daily->heldNoteId || daily->heldNoteId() != id || !daily->refresh)
        co_return;
    QCoro::Task<> refreshing = daily->refresh();
    co_await std::move(refreshing);
}

// The common end of updateNote and both moves. The caller must hold the note's turn, and `before`
// must be the note `local` was made from, since undo puts it back.
QCoro::Task<std::optional<Note>> NoteMutations::applyNoteUpdate(Note before, Note local,
                                                                UpdateNoteRequest request)
{
    auto repo = repository();
    const QString id = before.id;
    OptimisticEdit<Note> edit;
    edit.apply = [this, local] { list().replaceNote(local); };
    edit.call = [repo, id, request] { return repo->updateNote(id, request); };
    // A listed note written here reaches today's note as an unlisted one does.
    edit.commit = [this, delta = request.contentDelta](Note server) -> QCoro::Task<> {
        show(server);
        syncDailyNoteContent(server.id, delta, server.version);
        // The server keeps the note's mention links and suggestions with every write.
        links::invalidateEntityLinks(ref().container(), QStringLiteral("note"), server.id);
        co_return;
    };
    edit.refetch = [repo, id] { return repo->getNote(id); };
    edit.showCurrent = [this](Note current) {
        show(current);
        toolkit::async::runDetached(refreshDailyNoteIfShown(current.id),
                                    QStringLiteral("[NoteMutations] daily note refresh"));
    };
    // Only our own change is undone: a copy that another write replaced meanwhile stays.
    edit.undo = [this, before, local] {
        if (listed(local.id) == local)
            list().replaceNote(before);
        else
            logSkippedUndo(local.id);
    };
    QCoro::Task<std::optional<Note>> running = edits::runOptimisticEdit<Note>(lifetime(), std::move(edit));
    co_return co_await std::move(running);
}

// ---- moves ---------------------------------------------------------------------------------

QCoro::Task<> NoteMutations::moveToProject(Note note, std::optional<QString> projectId)
{
    const auto guard = lifetime();
    QCoro::Task<WriteLanes::Turn> entering = m_lanes.enter(note.id);
    const WriteLanes::Turn turn = co_await std::move(entering);
    if (!guard)
        co_return;
    // The listed copy carries the version of the writes before this one.
    const Note before = listed(note.id).value_or(note);
    // An empty id names no project: the Inbox.
    if (projectId && projectId->isEmpty())
        projectId.reset();
    // A move files the note in one place: setting the project clears the area. The local copy and
    // the request must say the same, or the note would jump once the server answers.
    Note local = before;
    local.projectId = projectId;
    local.areaId.reset();
    local.updatedAt = now();
    UpdateNoteRequest request;
    request.expectedVersion = before.version;
    // An unset field means no change, so taking the note out of its project has to be sent as
    // `cleared`.
    if (projectId)
        request.projectId = *projectId;
    else
        request.projectId = models::cleared;
    request.areaId = models::cleared;
    QCoro::Task<std::optional<Note>> running = applyNoteUpdate(before, local, std::move(request));
    (void)co_await std::move(running);
}

QCoro::Task<> NoteMutations::moveToArea(Note note, QString areaId)
{
    const auto guard = lifetime();
    QCoro::Task<WriteLanes::Turn> entering = m_lanes.enter(note.id);
    const WriteLanes::Turn turn = co_await std::move(entering);
    if (!guard)
        co_return;
    // The passed note serves only when the list does not hold it; it may date from before the
    // wait.
    const Note before = listed(note.id).value_or(note);
    Note local = before;
    local.areaId = areaId;
    local.projectId.reset();
    local.updatedAt = now();
    UpdateNoteRequest request;
    request.expectedVersion = before.version;
    request.areaId = areaId;
    // The mirror of moveToProject: filing under an area takes the note out of its project, in the
    // local copy and in the request.
    request.projectId = models::cleared;
    QCoro::Task<std::optional<Note>> running = applyNoteUpdate(before, local, std::move(request));
    (void)co_await std::move(running);
}

// ---- delete, archive, pin ------------------------------------------------------------------

QCoro::Task<> NoteMutations::deleteNote(QString id)
{
    auto repo = repository();
    const std::optional<Note> before = listed(id);
    // Nothing is shown that could be hidden or brought back, so the request goes out directly and
    // its failure reaches the caller as an exception.
    if (!before) {
        QCoro::Task<> deleting = repo->deleteNote(id);
        co_await std::move(deleting);
        co_return;
    }
    OptimisticEdit<Nothing> edit;
    edit.apply = [this, id] { list().removeNote(id); };
    edit.call = [repo, id] { return sentWrite(repo->deleteNote(id)); };
    // The note already left the list in apply, so there is nothing to take over from the answer.
    edit.commit = [](Nothing) { return nothingMore(); };
    // Back first in the list; not twice when something brought it back meanwhile.
    edit.undo = [this, before] {
        if (!listed(before->id))
            list().addNote(*before);
    };
    QCoro::Task<std::optional<Nothing>> running =
        edits::runOptimisticEdit<Nothing>(lifetime(), std::move(edit));
    (void)co_await std::move(running);
}

// The common end of archiving and pinning, called with the note's turn held. `local` is the
// changed copy, or empty when the note is not listed; then the write is sent plainly and its
// answer shown.
QCoro::Task<> NoteMutations::writeFlag(QString id, std::optional<Note> local,
                                       std::function<QCoro::Task<Note>()> call)
{
    const std::optional<Note> before = listed(id);
    if (!before || !local) {
        const auto guard = lifetime();
        QCoro::Task<Note> sending = call();
        Note server = co_await std::move(sending);
        // show() goes through this notifier, so it runs only while the notifier lives; the write
        // itself is done either way.
        if (guard)
            show(server);
        co_return;
    }
    // The flag calls carry no expected version, so this edit has no refetch or showCurrent for a
    // conflict.
    OptimisticEdit<Note> edit;
    edit.apply = [this, local] { list().replaceNote(*local); };
    edit.call = std::move(call);
    // The server counts the change as a version: the list takes its note.
    edit.commit = [this](Note server) -> QCoro::Task<> {
        show(server);
        co_return;
    };
    // Compares the whole note: if anything else changed it since apply, the newer copy stays and
    // the skipped undo is logged.
    edit.undo = [this, before, local] {
        if (listed(local->id) == local)
            list().replaceNote(*before);
        else
            logSkippedUndo(local->id);
    };
    QCoro::Task<std::optional<Note>> running = edits::runOptimisticEdit<Note>(lifetime(), std::move(edit));
    (void)co_await std::move(running);
}

QCoro::Task<> NoteMutations::setArchived(QString id, bool archive)
{
    const auto guard = lifetime();
    QCoro::Task<WriteLanes::Turn> entering = m_lanes.enter(id);
    const WriteLanes::Turn turn = co_await std::move(entering);
    if (!guard)
        co_return;
    std::optional<Note> local = listed(id);
    // An archived note stays in the list with its archive time; activeNotesProvider is what hides
    // it, so undo only has to put the old copy back.
    if (local) {
        local->updatedAt = now();
        if (archive)
            local->archivedAt = local->updatedAt;
        else
            local->archivedAt.reset();
    }
    auto repo = repository();
    auto call = [repo, id, archive] { return archive ? repo->archiveNote(id) : repo->unarchiveNote(id); };
    QCoro::Task<> writing = writeFlag(id, local, call);
    co_await std::move(writing);
}

QCoro::Task<> NoteMutations::togglePin(QString id)
{
    const auto guard = lifetime();
    QCoro::Task<WriteLanes::Turn> entering = m_lanes.enter(id);
    const WriteLanes::Turn turn = co_await std::move(entering);
    if (!guard)
        co_return;
    // The server flips its own flag, so the local flip must start from the newest state. Two quick
    // toggles queue up: the first turns false into true, the second reads true after its wait and
    // turns it back.
    std::optional<Note> local = listed(id);
    if (local) {
        local->isPinned = !local->isPinned;
        local->updatedAt = now();
    }
    auto repo = repository();
    // A note the list does not hold (a day's note, say) is still pinned on the server.
    QCoro::Task<> writing = writeFlag(id, local, [repo, id] { return repo->togglePin(id); });
    co_await std::move(writing);
}

// ---- reorder -------------------------------------------------------------------------------

QCoro::Task<> NoteMutations::reorderNotes(QList<Note> ordered)
{
    // The i-th smallest number goes to the i-th note. Notes A 5, B 2, C 9 put in the order C, A, B
    // share out 2, 5, 9 and become C 2, A 5, B 9.
    const QList<qint64> orders = renumberedSortOrders(ordered);
    QList<Note> renumbered;
    QStringList ids;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        // Starts from the listed copy where there is one, so an older note in the caller's list
        // does not overwrite newer content.
        Note note = listed(ordered[i].id).value_or(ordered[i]);
        const Note before = note;
        note.sortOrder = orders[i];
        renumbered.append(note);
        // From here `ordered` holds the notes as they were, index for index with `renumbered`, and
        // serves undo.
        ordered[i] = before;
        ids.append(note.id);
    }
    auto repo = repository();
    OptimisticEdit<Nothing> edit;
    // Changes the numbers only; replaceNote leaves each note at its position in the list.
    edit.apply = [this, renumbered] {
        for (const Note &note : renumbered)
            list().replaceNote(note);
    };
    // The new order is no version of the notes: a save racing it keeps its expected version.
    edit.call = [repo, ids] { return sentWrite(repo->reorderNotes(ids)); };
    edit.commit = [](Nothing) { return nothingMore(); };
    // Judges each note by itself: one that changed meanwhile keeps its new state while the others
    // get their old number back.
    edit.undo = [this, renumbered, ordered] {
        for (qsizetype i = 0; i < renumbered.size(); ++i)
            if (listed(renumbered[i].id) == renumbered[i])
                list().replaceNote(ordered[i]);
    };
    QCoro::Task<std::optional<Nothing>> running =
        edits::runOptimisticEdit<Nothing>(lifetime(), std::move(edit));
    (void)co_await std::move(running);
}

// ---- versions ------------------------------------------------------------------------------

QCoro::Task<Note> NoteMutations::restoreVersion(QString noteId, QString versionId)
{
    // Shows nothing beforehand, as the old version's content is not at hand. A failure reaches the
    // caller, and the restored note is returned even when this notifier is gone and cannot show
    // it.
    const auto guard = lifetime();
    auto repository = ref().read(repositories::noteRepositoryProvider);
    QCoro::Task<Note> restoring = repository->restoreNoteVersion(noteId, versionId);
    Note restored = co_await std::move(restoring);
    if (guard)
        show(restored);
    co_return restored;
}

const toolkit::state::NotifierUnit<DailyNoteHandOffNotifier> dailyNoteHandOffProvider{
    QStringLiteral("dailyNoteHandOffProvider"), toolkit::state::Life::Kept};

// Kept while unwatched, because the write lanes live in the notifier and waiting writes give up
// once its lifetime ends.
const toolkit::state::NotifierUnit<NoteMutations> noteMutationsProvider{
    QStringLiteral("noteMutationsProvider"), toolkit::state::Life::Kept};

} // namespace notes
