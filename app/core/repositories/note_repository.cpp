#include "app/core/repositories/note_repository.h"

#include "app/core/api/api_error.h"
#include "app/core/repositories/write_call.h"

namespace repositories {

namespace {

using models::Note;

QCoro::Task<Note> sendNoteWrite(std::shared_ptr<api::HttpClient> client,
                                std::shared_ptr<storage::EntityCache> cache, WriteCall call,
                                QString context)
{
    const std::optional<session::SessionScope> scope = scopeBefore(cache);
    QCoro::Task<JsonText> sending = sendWrite(std::move(client), std::move(call));
    const JsonText reply = co_await std::move(sending);
    Note note = api::decodeReply<Note>(reply, context);
    QCoro::Task<> listed = cacheUpsert(cache, scope, QStringLiteral("note"), note.id, reply.tree());
    co_await std::move(listed);
    QCoro::Task<> detailed =
        cacheUpsert(cache, scope, QStringLiteral("note_detail"), note.id, reply.tree());
    co_await std::move(detailed);
    co_return note;
}

} // namespace

QCoro::Task<Note> NoteRepository::createNote(models::CreateNoteRequest request) const
{
    WriteCall call{QStringLiteral("POST"), QStringLiteral("/notes"), models::toJson(request)};
    return sendNoteWrite(client(), cache(), std::move(call), QStringLiteral("NoteRepository.createNote"));
}

QCoro::Task<VersionPage> NoteRepository::getNoteVersions(QString id, qint64 offset) const
{
    return fetchVersionPage(call(), QStringLiteral("/notes/") + id + QStringLiteral("/versions"),
                            offset, QStringLiteral("NoteRepository.getNoteVersions"));
}

QCoro::Task<models::NoteVersionDetail> NoteRepository::getNoteVersion(QString id, QString versionId) const
{
    storage::ServerRequest sent;
    sent.path = QStringLiteral("/notes/") + id + QStringLiteral("/versions/") + versionId;
    QCoro::Task<JsonText> sending = call()(std::move(sent));
    const JsonText reply = co_await std::move(sending);
    co_return api::decodeReply<models::NoteVersionDetail>(
        reply, QStringLiteral("NoteRepository.getNoteVersion"));
}

QCoro::Task<Note> NoteRepository::restoreNoteVersion(QString id, QString versionId) const
{
    WriteCall restore{QStringLiteral("POST"),
                      QStringLiteral("/notes/") + id + QStringLiteral("/versions/") + versionId
                          + QStringLiteral("/restore"),
                      std::nullopt, true};
    return sendNoteWrite(client(), cache(), std::move(restore),
                         QStringLiteral("NoteRepository.restoreNoteVersion"));
}

} // namespace repositories
