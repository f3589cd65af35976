#include "app/core/repositories/note_repository.h"

#include "app/core/api/api_error.h"
#include "app/core/repositories/write_call.h"

namespace repositories {

namespace {

using models::Note;

QCoro::Task<Note> sendNoteCreate(std::shared_ptr<api::HttpClient> client,
                                 std::shared_ptr<storage::EntityCache> cache, WriteCall call)
{
    const std::optional<session::SessionScope> scope = scopeBefore(cache);
    QCoro::Task<Json> sending = sendWrite(std::move(client), std::move(call));
    const Json reply = co_await std::move(sending);
    Note note = api::decodeJsonObject<Note>(
        reply, [](const Json &object) { return models::fromJson<Note>(object); },
        QStringLiteral("NoteRepository.createNote"));
    QCoro::Task<> listed = cacheUpsert(cache, scope, QStringLiteral("note"), note.id, reply);
    co_await std::move(listed);
    QCoro::Task<> detailed = cacheUpsert(cache, scope, QStringLiteral("note_detail"), note.id, reply);
    co_await std::move(detailed);
    co_return note;
}

} // namespace

QCoro::Task<Note> NoteRepository::createNote(models::CreateNoteRequest request) const
{
    WriteCall call{QStringLiteral("POST"), QStringLiteral("/notes"), models::toJson(request)};
    return sendNoteCreate(client(), cache(), std::move(call));
}

} // namespace repositories
