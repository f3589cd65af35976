/*
 * Runs each bulk note action in the same order: take what is needed from ref(), start one write
 * per id through runForEachId, wait for the failed ids, then report them. Whatever a write or an
 * Undo needs to know about the notes is copied before the first write starts. After the wait, the
 * lifetime guard is tested before ref() is used again. Delete is the action with an Undo, which
 * leads into restoreDeletedNotes with the remembered copies and the ids that went through.
 */
#include "app/features/task_actions/state/note_bulk_operations.h"

#include "app/core/api/api_error.h"
#include "app/features/notes/notes_module.h"
#include "app/features/task_actions/state/bulk_messages.h"
#include "app/features/task_actions/state/bulk_runs.h"
#include "app/features/tasks/tasks_module.h"

#include <stdexcept>

namespace task_actions {

using feedback::currentToastProvider;
using models::Note;
using tasks::listSelectionProvider;

namespace {

const QString kNoun = QStringLiteral("note");

// Copies the listed notes into a map by id; when an id occurs twice, the first one in list order
// stays.
QHash<QString, Note> listedById(toolkit::state::Ref ref)
{
    QHash<QString, Note> out;
    // A notes list that was not created yet gives an empty map and is not asked for its notes.
    if (!ref.container().exists(notes::notesProvider))
        return out;
    for (const Note &note : ref.notifier(notes::notesProvider).current())
        if (!out.contains(note.id))
            out.insert(note.id, note);
    return out;
}

// Ends an id's action with an exception. Being noreturn, it lets the caller use its iterator right
// after the check without an else branch.
[[noreturn]] void noteNotLoaded(const QString &id)
{
    throw std::runtime_error(("note " + id + " is not loaded").toStdString());
}

} // namespace

QCoro::Task<> NoteBulkOperations::togglePins(QStringList ids)
{
    const auto guard = lifetime();
    // The shared pointer keeps the toast notifier alive across the wait, so the outcome can still
    // be shown through it.
    auto toasts = ref().notifier(currentToastProvider).shared_from_this();
    notes::NoteMutations &mutations = ref().notifier(notes::noteMutationsProvider);
    QCoro::Task<QSet<QString>> running = runForEachId(
        ids, QStringLiteral("pin"), [&mutations](QString id) { return mutations.togglePin(id); });
    const QSet<QString> failed = co_await std::move(running);
    if (!guard)
        co_return;
    reportBulkFailures({QStringLiteral("pin"), QStringLiteral("pinned"), kNoun}, failed, ids, *toasts);
}

QCoro::Task<> NoteBulkOperations::moveNotes(QString listKey, QStringList ids,
                                            models::MoveDestination destination)
{
    const auto guard = lifetime();
    auto toasts = ref().notifier(currentToastProvider).shared_from_this();
    notes::NoteMutations &mutations = ref().notifier(notes::noteMutationsProvider);
    // Taken once before the writes and captured by value, so every id is looked up in the list as
    // it stood at the start. With no notes list the map is empty and every id ends in
    // noteNotLoaded.
    const QHash<QString, Note> listed = listedById(ref());
    QCoro::Task<QSet<QString>> running =
        runForEachId(ids, QStringLiteral("move"), [&mutations, listed, destination](QString id) {
            const auto it = listed.constFind(id);
            if (it == listed.constEnd())
                noteNotLoaded(id);
            // The Inbox is no project at all (null), never an empty id.
            if (!destination.areaId || destination.projectId)
                return mutations.moveToProject(*it, destination.projectId);
            // Reached only with an area and no project, so the area can be dereferenced. Area A
            // with project P goes to moveToProject with P, and neither of them goes there with
            // null.
            return mutations.moveToArea(*it, *destination.areaId);
        });
    const QSet<QString> failed = co_await std::move(running);
    if (!guard)
        co_return;
    ref().notifier(listSelectionProvider).clearSelection(listKey);
    reportBulkFailures({QStringLiteral("move"), QStringLiteral("moved"), kNoun}, failed, ids, *toasts);
}

// Needs no copy of the notes, unlike moveNotes: the write takes the id alone, so an id missing
// from the list is not turned away here.
QCoro::Task<> NoteBulkOperations::archiveNotes(QString listKey, QStringList ids)
{
    const auto guard = lifetime();
    auto toasts = ref().notifier(currentToastProvider).shared_from_this();
    notes::NoteMutations &mutations = ref().notifier(notes::noteMutationsProvider);
    QCoro::Task<QSet<QString>> running = runForEachId(
        ids, QStringLiteral("archive"), [&mutations](QString id) { return mutations.setArchived(id, true); });
    const QSet<QString> failed = co_await std::move(running);
    if (!guard)
        co_return;
    ref().notifier(listSelectionProvider).clearSelection(listKey);
    reportBulkFailures({QStringLiteral("archive"), QStringLiteral("archived"), kNoun}, failed, ids,
                       *toasts);
}

QCoro::Task<> NoteBulkOperations::deleteNotes(QString listKey, QStringList ids)
{
    const auto guard = lifetime();
    auto toasts = ref().notifier(currentToastProvider).shared_from_this();
    // The whole copy where one is held, else the list's: the undo needs it only while the
    // server is out of reach, as the server revives its own stored note.
    QHash<QString, Note> deleted = listedById(ref());
    // Replaces values in place and leaves the keys alone, so the iterator stays valid during the
    // loop. This has to come before the deletes start.
    for (auto it = deleted.begin(); it != deleted.end(); ++it)
        if (const std::optional<Note> whole = notes::heldNoteDetail(ref().container(), it.key()))
            *it = *whole;
    notes::NoteMutations &mutations = ref().notifier(notes::noteMutationsProvider);
    QCoro::Task<QSet<QString>> running = runForEachId(
        ids, QStringLiteral("delete"), [&mutations](QString id) { return mutations.deleteNote(id); });
    const QSet<QString> failed = co_await std::move(running);
    if (!guard)
        co_return;
    reportBulkResult({QStringLiteral("delete"), QStringLiteral("deleted"), kNoun}, failed, ids,
                     [this, guard, deleted](QStringList succeeded) -> QCoro::Task<> {
                         // This lambda is not a coroutine itself: it returns a task that owns its
                         // arguments, so the remembered notes do not depend on the lambda living
                         // on. The guard is tested again because Undo may be pressed long after
                         // the report.
                         if (!guard)
                             return []() -> QCoro::Task<> { co_return; }();
                         return restoreDeletedNotes(deleted, std::move(succeeded));
                     },
                     listKey, ref().notifier(listSelectionProvider), *toasts, kDeleteUndoFor,
                     feedback::ToastTone::destructive);
}

QCoro::Task<> NoteBulkOperations::restoreDeletedNotes(QHash<QString, Note> deleted,
                                                      QStringList succeeded)
{
    // Ids with no remembered note are dropped before the run and so do not enter the total. With 3
    // succeeded ids, 2 of them remembered and 1 failing, the message is built from 1 of 2.
    QStringList restorable;
    for (const QString &id : succeeded)
        if (deleted.contains(id))
            restorable.append(id);
    notes::NoteMutations &mutations = ref().notifier(notes::noteMutationsProvider);
    QCoro::Task<QSet<QString>> running =
        runForEachId(restorable, QStringLiteral("restore"), [&mutations, deleted](QString id) -> QCoro::Task<> {
            QCoro::Task<Note> restoring = mutations.restoreDeletedNote(deleted.value(id));
            (void)co_await std::move(restoring);
        });
    const QSet<QString> failed = co_await std::move(running);
    if (failed.isEmpty())
        co_return;
    // The failure is thrown to whoever awaits the undo; no toast is shown from here.
    throw api::AppFailureError(api::AppFailure(
        api::FailureKind::unknown,
        partialFailureMessage(int(failed.size()), int(restorable.size()), QStringLiteral("restore"),
                              QStringLiteral("restored"), kNoun),
        true));
}

const toolkit::state::NotifierUnit<NoteBulkOperations> noteBulkOperationsProvider{
    QStringLiteral("noteBulkOperationsProvider"), toolkit::state::Life::Kept};

} // namespace task_actions
