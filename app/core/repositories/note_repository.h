#pragma once
// The note list (GET "/notes" page by page, the notes that are not archived), the archived list,
// and every call on one note. The lists are cached as kinds "note" and "note_archived"; a note a
// write answers is cached as "note" and as "note_detail", a note read whole as "note_detail".

#include "app/core/repositories/cached_list_repository.h"
#include "app/core/repositories/version_page.h"
#include "app/models/note.h"

#include <QCoroTask>
#include <QDate>
#include <QStringList>

namespace repositories {

class NoteRepository final : public CachedListRepository<models::Note> {
public:
    NoteRepository(std::shared_ptr<api::HttpClient> client,
                   std::shared_ptr<storage::EntityCache> cache,
                   std::shared_ptr<core::sync::ConnectivityService> connectivity)
        : CachedListRepository(QStringLiteral("note"), std::move(client), std::move(cache),
                               std::move(connectivity))
    {
    }
    [[nodiscard]] const std::shared_ptr<storage::CacheFirstResource<models::Note>> &notes()
    {
        return listSource();
    }

    // The archived notes ("/notes?archived=true"), cache first.
    [[nodiscard]] const std::shared_ptr<storage::CacheFirstResource<models::Note>> &archivedNotes();

    // While the server cannot be reached, the last whole copy cached; a 404 and every other
    // refusal are thrown as they came.
    QCoro::Task<models::Note> getNote(QString id) const;
    // `neverOfflineQueue`: offline the write fails rather than waiting in the queue.
    QCoro::Task<models::Note> createNote(models::CreateNoteRequest request, bool neverOfflineQueue = false) const;
    QCoro::Task<models::Note> updateNote(QString id, models::UpdateNoteRequest request,
                                         bool neverOfflineQueue = false) const;
    QCoro::Task<> deleteNote(QString id) const;
    QCoro::Task<models::Note> archiveNote(QString id) const;
    QCoro::Task<models::Note> unarchiveNote(QString id) const;
    // The server flips the pin and answers the note.
    QCoro::Task<models::Note> togglePin(QString id) const;
    // The ids of one section in their new order.
    QCoro::Task<> reorderNotes(QStringList ids) const;
    // Past days' notes that still hold text and are still daily notes.
    QCoro::Task<QList<models::Note>> getOldDailyNotes() const;
    // The note of that day, made on the server when missing unless `createIfMissing` is false
    // (then a missing one is a 404).
    QCoro::Task<models::Note> getDailyNote(QDate day, bool createIfMissing = true) const;
    // The user's one scratch pad, made on the first call; cached as "note_detail".
    QCoro::Task<models::Note> getScratchPad() const;
    // The version of the note's cached whole copy, none when it was never read whole.
    QCoro::Task<std::optional<qint64>> cachedNoteVersion(QString id) const;
    // GET "/notes/<id>/versions": one page from `offset`, the server's order (newest first).
    QCoro::Task<VersionPage> getNoteVersions(QString id, qint64 offset = 0) const;
    QCoro::Task<models::NoteVersionDetail> getNoteVersion(QString id, QString versionId) const;
    // POST ".../restore", never queued offline (the restore needs the server's content); the
    // restored note is cached as "note" and as "note_detail".
    QCoro::Task<models::Note> restoreNoteVersion(QString id, QString versionId) const;

private:
    std::shared_ptr<storage::CacheFirstResource<models::Note>> m_archived;
};

} // namespace repositories
