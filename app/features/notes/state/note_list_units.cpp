/*
 * Keeps the loaded notes in one notifier and derives the other lists from it. activeNotesProvider
 * narrows the loaded list, and the inbox, area and project units narrow that again, so one
 * published change reaches them all through what they watch. Local writes edit a copy and publish
 * it with setList, while a silent refresh fetches alongside and gives way when a local write
 * overtook it. A note read whole has its own unit per id, apart from the list.
 */
#include "app/features/notes/state/note_list_units.h"

#include "app/core/api/api_error.h"
#include "app/core/api/not_found.h"
#include "app/core/repositories/note_repository.h"
#include "app/core/repositories/repository_units.h"
#include "app/features/task_views/task_views_module.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <algorithm>
#include <optional>

namespace notes {

using toolkit::state::Life;
using toolkit::state::Ref;

namespace {

// Stable, so notes of the same time keep the list's order.
QList<Note> newestUpdateFirst(QList<Note> list)
{
    // Compares b with a, so the newer note comes first; for equal times neither counts as before
    // the other, as a strict ordering requires.
    std::stable_sort(list.begin(), list.end(),
                     [](const Note &a, const Note &b) { return b.updatedAt.isBefore(a.updatedAt); });
    return list;
}

// Filters first, so only the matching notes are sorted. notesWhere may answer the shared source
// list, but the sort works on a by-value list that detaches before it changes, so the source keeps
// its order.
template<typename Filed>
QList<Note> activeNotesWhere(const Ref &ref, Filed filed)
{
    return newestUpdateFirst(notesWhere(ref.watch(activeNotesProvider), filed));
}

} // namespace

QCoro::Task<QList<Note>> NotesNotifier::build()
{
    // Watches the repository unit, so a change there loads the list anew; refreshSilently only
    // reads it and gains no dependency.
    return storage::loadCacheFirst(*this, ref().watch(repositories::noteRepositoryProvider)->notes());
}

// Local writes go through setList, which counts them: a list on its way from before one must
// not put the list without it back.
void NotesNotifier::replaceNote(const Note &note)
{
    // A copy that detaches at the non-const begin(), which leaves the published list untouched. An
    // equal note returns early below, so it neither publishes nor counts as a local write.
    QList<Note> list = current();
    const auto it = std::find_if(list.begin(), list.end(), [&](const Note &n) { return n.id == note.id; });
    if (it == list.end() || *it == note)
        return;
    *it = note;
    setList(std::move(list));
}

// Does not look for the id, so a caller that may already have the note listed must call removeNote
// first, as the commit of a create does.
void NotesNotifier::addNote(const Note &note)
{
    QList<Note> list{note};
    list.append(current());
    setList(std::move(list));
}

void NotesNotifier::removeNote(const QString &id)
{
    QList<Note> list = current();
    // Publishes only when something was removed, so an unknown id does not count as a local write.
    if (list.removeIf([&](const Note &n) { return n.id == id; }) > 0)
        setList(std::move(list));
}

QCoro::Task<bool> NotesNotifier::refreshSilently()
{
    if (m_refreshing)
        co_return false;
    // Set before the first suspension, so a second call made during the fetch returns false at
    // once.
    m_refreshing = true;
    const auto guard = lifetime();
    bool refreshed = false;
    try {
        auto source = ref().read(repositories::noteRepositoryProvider)->notes();
        // A list sent before a local write (a note just made) would put the list without it back.
        QCoro::Task<FreshList> fetching = fetchAfterLocalWrites(std::move(source));
        FreshList fresh = co_await std::move(fetching);
        if (fresh.list && guard) {
            // An overtaken list is left out because it may lack the newer local write, yet the
            // call still answers true, since the fetch itself succeeded.
            if (!fresh.overtaken)
                replaceIfChanged(std::move(*fresh.list));
            refreshed = true;
        }
    } catch (...) {
        appLog(QStringLiteral("[NotesNotifier] Silent refresh failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    // Reached after success and after a caught failure alike, so the flag cannot stay set; the
    // guard is needed because it is a member.
    if (guard)
        m_refreshing = false;
    co_return refreshed;
}

const toolkit::state::AsyncNotifierUnit<NotesNotifier> notesProvider{
    QStringLiteral("notesProvider"), Life::Kept};

QCoro::Task<std::optional<Note>> NoteDetailNotifier::build()
{
    // The local pointer keeps the repository alive until the answer is in.
    auto repository = ref().watch(repositories::noteRepositoryProvider);
    QCoro::Task<std::optional<Note>> reading =
        api::fetchOrNullOnNotFound(repository->getNote(argument<QString>()));
    co_return co_await std::move(reading);
}

const toolkit::state::AsyncNotifierFamily<NoteDetailNotifier, QString> noteDetailFullProvider{
    QStringLiteral("noteDetailFullProvider")};

// Asks exists() first, because reading a unit that is not there would create it and start its
// fetch.
std::optional<Note> heldNoteDetail(toolkit::state::Container &container, const QString &id)
{
    const auto unit = noteDetailFullProvider(id);
    if (!container.exists(unit))
        return std::nullopt;
    const auto held = container.read(unit);
    // Two kinds of nothing meet here: a null pointer while the unit has no value, and an empty
    // optional when the server does not have the note. Both answer nullopt.
    const std::optional<Note> *whole = held.valueOrNull();
    return whole ? *whole : std::nullopt;
}

const toolkit::state::ComputedUnit<QList<Note>> activeNotesProvider{
    QStringLiteral("activeNotesProvider"), Life::Dropped, [](Ref ref) {
        const auto loaded = ref.watch(notesProvider);
        const QList<Note> *list = loaded.valueOrNull();
        if (!list)
            return QList<Note>();
        const QSet<QString> archivedProjects = ref.watch(task_views::archivedProjectIdsProvider);
        return notesWhere(*list, [&](const Note &note) {
            // A note without a project is judged by its archive time alone; the set is asked only
            // when there is an id to look up.
            return !note.archivedAt && !(note.projectId && archivedProjects.contains(*note.projectId));
        });
    }};

const toolkit::state::ComputedUnit<QList<Note>> inboxNotesProvider{
    QStringLiteral("inboxNotesProvider"), Life::Dropped, [](Ref ref) {
        return notesWhere(ref.watch(activeNotesProvider), [](const Note &note) {
            return !note.areaId && !note.projectId && !note.isDailyNote && !note.isScratchPad;
        });
    }};

const toolkit::state::ComputedFamily<QList<Note>, QString> areaNotesProvider{
    QStringLiteral("areaNotesProvider"), [](Ref ref, const QString &areaId) {
        // The note's area is optional, and an empty optional equals no string, so an unfiled note
        // does not match even an empty area id.
        return activeNotesWhere(ref, [&areaId](const Note &note) { return note.areaId == areaId; });
    }};

const toolkit::state::ComputedFamily<QList<Note>, QString> projectNotesProvider{
    QStringLiteral("projectNotesProvider"), [](Ref ref, const QString &projectId) {
        return activeNotesWhere(ref, [&projectId](const Note &note) {
            return note.projectId == projectId;
        });
    }};

const toolkit::state::ComputedUnit<int> inboxCountProvider(
    QStringLiteral("inboxCountProvider"), Life::Dropped, [](toolkit::state::Ref ref) {
        // The notes the Inbox lists: a day's note and the pad are no Inbox notes.
        const int unfiledNotes = int(ref.watch(inboxNotesProvider).size());
        // Counts the same unit that lists the inbox notes, so number and list agree: 3 open tasks
        // and 2 unfiled notes give 5.
        return ref.watch(task_views::inboxTaskCountProvider) + unfiledNotes;
    });

} // namespace notes
