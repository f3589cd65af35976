#pragma once
// The signed-in user's notes for every screen: the list of the notes that are not archived,
// loaded cache first, and the views of it by area and by project. Every change publishes a new
// list; published lists are never edited.

#include "app/core/storage/list_units.h"
#include "app/models/note.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace notes {

using models::Note;

class NotesNotifier final : public edits::ListNotifier<Note> {
public:
    // Never twice at once; false while another runs, when not online or when it failed
    // (logged, not thrown).
    QCoro::Task<bool> refreshSilently();
    // Replaces the note with the same id; a note the list does not hold is not added.
    void replaceNote(const Note &note);
    // The note first, before the list held (an empty one while none is loaded).
    void addNote(const Note &note);
    // Every note of that id leaves the list.
    void removeNote(const QString &id);

protected:
    QCoro::Task<QList<Note>> build() override;

private:
    bool m_refreshing = false;
};

extern const toolkit::state::AsyncNotifierUnit<NotesNotifier> notesProvider;

// The notes `keep` holds, in their order. A list that keeps them all is answered as it is,
// shared rather than copied: a note is a large record and lists of thousands are derived
// again on every change.
template<typename Keep>
[[nodiscard]] QList<Note> notesWhere(const QList<Note> &notes, Keep keep)
{
    auto it = notes.cbegin();
    while (it != notes.cend() && keep(*it))
        ++it;
    if (it == notes.cend())
        return notes;
    QList<Note> kept;
    kept.reserve(notes.size());
    for (auto copied = notes.cbegin(); copied != it; ++copied)
        kept.append(*copied);
    for (++it; it != notes.cend(); ++it)
        if (keep(*it))
            kept.append(*it);
    return kept;
}

// One note read whole (its body included); nothing when the server does not have it.
class NoteDetailNotifier final : public toolkit::state::AsyncNotifier<std::optional<Note>> {
public:
    // A note a write answered, shown without a fetch.
    void showNote(const Note &note) { setData(note); }

protected:
    QCoro::Task<std::optional<Note>> build() override;
};

// (note id).
extern const toolkit::state::AsyncNotifierFamily<NoteDetailNotifier, QString> noteDetailFullProvider;
// The whole note that unit holds now, without starting a fetch.
[[nodiscard]] std::optional<Note> heldNoteDetail(toolkit::state::Container &container, const QString &id);
// The notes of the list without an archive time (a note archived here stays in the list until
// the next fetch) and outside archived projects; empty while the list has none.
extern const toolkit::state::ComputedUnit<QList<Note>> activeNotesProvider;
// What the Inbox holds: its open tasks and the notes filed nowhere (dropped when unwatched).
extern const toolkit::state::ComputedUnit<int> inboxCountProvider;
// The active notes filed nowhere, daily notes and the scratch pad left out.
extern const toolkit::state::ComputedUnit<QList<Note>> inboxNotesProvider;
// (area id) and (project id): the active notes filed there, most recently updated first.
extern const toolkit::state::ComputedFamily<QList<Note>, QString> areaNotesProvider;
extern const toolkit::state::ComputedFamily<QList<Note>, QString> projectNotesProvider;

} // namespace notes
