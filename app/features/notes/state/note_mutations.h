#pragma once
// Every change to a note, each one optimistic edit on the notes list: the list changes at once,
// then the server's note replaces the local copy; a write queued offline keeps the local change;
// a conflict shows the server's current copy; any other failure undoes the change (only while
// the list still shows it) and is rethrown. Writes that carry or bump a note's version wait for
// the one before them on the same note.

#include "app/core/edits/write_lanes.h"
#include "app/features/notes/state/note_list_units.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>

namespace repositories {
class NoteRepository;
}

namespace notes {

class NoteMutations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // The server's note, or the local one (sort order 0, version 1) when queued offline. A
    // request without an id gets a new one.
    QCoro::Task<Note> createNote(models::CreateNoteRequest request);
    // The same, failing offline instead of queueing: the local copy is taken back and the
    // failure thrown (the scratch pad's "Save as note" keeps its text then).
    QCoro::Task<Note> createNoteOnline(models::CreateNoteRequest request);
    // The server's note; none when queued offline. Without an expected version the listed
    // copy's is sent, else the cached whole copy's, else none.
    QCoro::Task<std::optional<Note>> updateNote(QString id, models::UpdateNoteRequest request);
    QCoro::Task<> deleteNote(QString id);
    // The undo of a delete: the note posted again under its own id, which brings it back on the
    // server with its versions and tags. The server's note, or the local one when queued.
    QCoro::Task<Note> restoreDeletedNote(Note deleted);
    QCoro::Task<> setArchived(QString id, bool archive);
    QCoro::Task<> togglePin(QString id);
    // A move leaves the other place: to a project (none or empty: the Inbox) it clears the
    // area, to an area it clears the project.
    QCoro::Task<> moveToProject(Note note, std::optional<QString> projectId);
    QCoro::Task<> moveToArea(Note note, QString areaId);
    // The notes of one section in their new order: they take the section's sort orders, sorted
    // and made strictly increasing.
    QCoro::Task<> reorderNotes(QList<Note> ordered);

    // The version put back on the server; the reply replaces the note in the notes list. Failures
    // are thrown and change nothing here.
    QCoro::Task<Note> restoreVersion(QString noteId, QString versionId);

protected:
    toolkit::state::Nothing build() override { return {}; }

private:
    [[nodiscard]] NotesNotifier &list() const;
    [[nodiscard]] std::shared_ptr<repositories::NoteRepository> repository() const;
    [[nodiscard]] std::optional<Note> listed(const QString &id) const;
    // Puts the note in the list (where it is) and in its whole-note unit when one is open.
    void show(const Note &note);
    QCoro::Task<Note> createUnder(QString id, models::CreateNoteRequest request, bool neverOfflineQueue = false);
    QCoro::Task<std::optional<Note>> updateUnlisted(QString id, models::UpdateNoteRequest request);
    // The local copy shown, then the update; a conflict shows the server's copy.
    QCoro::Task<std::optional<Note>> applyNoteUpdate(Note before, Note local,
                                                     models::UpdateNoteRequest request);
    QCoro::Task<> writeFlag(QString id, std::optional<Note> local,
                            std::function<QCoro::Task<Note>()> call);
    // Today's note, when the unit holding it holds this one: the written body (and the server's
    // version when known), or a fetch of it after a conflict.
    void syncDailyNoteContent(const QString &id, const std::optional<QString> &contentDelta,
                              std::optional<qint64> version);
    QCoro::Task<> refreshDailyNoteIfShown(QString id);

    edits::WriteLanes m_lanes;
};

extern const toolkit::state::NotifierUnit<NoteMutations> noteMutationsProvider;

// The sort orders the notes of a section take in their new order: theirs, sorted, each one
// above the one before it (5, 2, 2 -> 2, 3, 5).
[[nodiscard]] QList<qint64> renumberedSortOrders(const QList<Note> &ordered);

} // namespace notes
