#pragma once
// The note list (GET "/notes" page by page, the notes that are not archived) and the note
// create; the list is cached as kind "note", a created note also as "note_detail".

#include "app/core/repositories/cached_list_repository.h"
#include "app/core/repositories/version_page.h"
#include "app/models/note.h"

#include <QCoroTask>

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

    QCoro::Task<models::Note> createNote(models::CreateNoteRequest request) const;
    // GET "/notes/<id>/versions": one page from `offset`, the server's order (newest first).
    QCoro::Task<VersionPage> getNoteVersions(QString id, qint64 offset = 0) const;
    QCoro::Task<models::NoteVersionDetail> getNoteVersion(QString id, QString versionId) const;
    // POST ".../restore", never queued offline (the restore needs the server's content); the
    // restored note is cached as "note" and as "note_detail".
    QCoro::Task<models::Note> restoreNoteVersion(QString id, QString versionId) const;
};

} // namespace repositories
