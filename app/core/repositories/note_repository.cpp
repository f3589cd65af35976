/*
 * Reads and writes notes on the server and keeps two cache entries per note, one for lists and one
 * for the whole note. Writes that return a note go through sendNoteWrite, which refreshes both
 * entries; reads of a whole note go through readNoteWhole, which refreshes the detail entry alone.
 * That detail entry is what getNote falls back on without a network and what cachedNoteVersion
 * looks at. In these paths the session scope is taken before the request and the cache is changed
 * after the reply.
 */
#include "app/core/repositories/note_repository.h"

#include "app/core/api/api_error.h"
#include "app/core/api/http_types.h"
#include "app/core/repositories/write_call.h"

namespace repositories {

namespace {

using models::Note;

const QString kListKind = QStringLiteral("note");
const QString kDetailKind = QStringLiteral("note_detail");

// The id is escaped as one path segment but rest is appended unchanged, so id 7 with "/pin" gives
// /notes/7/pin. Text from outside that goes into rest must be escaped by the caller.
QString notePath(const QString &id, const char *rest = "")
{
    return QStringLiteral("/notes/") + api::pathSegment(id) + QLatin1String(rest);
}

QCoro::Task<Note> sendNoteWrite(std::shared_ptr<api::HttpClient> client,
                                std::shared_ptr<storage::EntityCache> cache, WriteCall call,
                                QString context)
{
    // Must come before the first co_await: the session may change while the write is under way,
    // and both upserts below use the scope in which it began.
    const std::optional<session::SessionScope> scope = scopeBefore(cache);
    QCoro::Task<JsonText> sending = sendWrite(std::move(client), std::move(call));
    const JsonText reply = co_await std::move(sending);
    Note note = api::decodeReply<Note>(reply, context);
    QCoro::Task<> listed = cacheUpsert(cache, scope, kListKind, note.id, reply.tree());
    co_await std::move(listed);
    // Without this second upsert, cachedNoteVersion and the fallback in getNote would go on
    // answering with the note as it was before the write.
    QCoro::Task<> detailed =
        cacheUpsert(cache, scope, kDetailKind, note.id, reply.tree());
    co_await std::move(detailed);
    co_return note;
}

// A read of one note whole, cached as "note_detail" only.
QCoro::Task<Note> readNoteWhole(storage::ServerCall call, std::shared_ptr<storage::EntityCache> cache,
                                storage::ServerRequest request, QString context)
{
    const std::optional<session::SessionScope> scope = scopeBefore(cache);
    QCoro::Task<JsonText> asking = call(std::move(request));
    const JsonText reply = co_await std::move(asking);
    Note note = api::decodeReply<Note>(reply, context);
    QCoro::Task<> detailed = cacheUpsert(cache, scope, kDetailKind, note.id, reply.tree());
    co_await std::move(detailed);
    co_return note;
}

} // namespace

// The source is made on the first call and then kept, so later calls share it. Its own kind keeps
// archived notes apart from the "note" entries.
const std::shared_ptr<storage::CacheFirstResource<Note>> &NoteRepository::archivedNotes()
{
    if (!m_archived)
        m_archived = storage::makeListSource<Note>(QStringLiteral("note_archived"), cache(),
                                                   onlineTestOf(connectivity()), call());
    return m_archived;
}

// Asks the server first and turns to the cached note only when the network failed. Other errors
// pass to the caller, so a stale copy does not hide them.
QCoro::Task<Note> NoteRepository::getNote(QString id) const
{
    // Copied into the coroutine frame, so the fallback after the co_await can use the cache
    // without going through this object.
    const auto cached = cache();
    storage::ServerRequest request;
    request.path = notePath(id);
    // co_await is not allowed inside a catch handler, so the error is kept here and the cache is
    // read after the block.
    std::exception_ptr failure;
    try {
        QCoro::Task<Note> reading = readNoteWhole(call(), cached, std::move(request),
                                                  QStringLiteral("NoteRepository.getNote"));
        co_return co_await std::move(reading);
    } catch (const api::ApiRequestError &error) {
        if (!error.isNetworkError())
            throw;
        failure = std::current_exception();
    }
    QCoro::Task<std::optional<Json>> reading = cached->readEntity(kDetailKind, id);
    const std::optional<Json> entry = co_await std::move(reading);
    // With nothing cached, the caller gets the original network error, which tells why the read
    // failed.
    if (!entry)
        std::rethrow_exception(failure);
    co_return api::decodeJsonObject<Note>(
        *entry, [](const Json &object) { return models::fromJson<Note>(object); },
        QStringLiteral("NoteRepository.getNote"));
}

QCoro::Task<Note> NoteRepository::createNote(models::CreateNoteRequest request, bool neverOfflineQueue) const
{
    // neverOfflineQueue is only passed on in the WriteCall; nothing in this class acts on it.
    WriteCall call{QStringLiteral("POST"), QStringLiteral("/notes"), models::toJson(request), neverOfflineQueue};
    return sendNoteWrite(client(), cache(), std::move(call), QStringLiteral("NoteRepository.createNote"));
}

QCoro::Task<Note> NoteRepository::updateNote(QString id, models::UpdateNoteRequest request,
                                             bool neverOfflineQueue) const
{
    WriteCall call{QStringLiteral("PUT"), notePath(id), models::toJson(request), neverOfflineQueue};
    return sendNoteWrite(client(), cache(), std::move(call), QStringLiteral("NoteRepository.updateNote"));
}

QCoro::Task<> NoteRepository::deleteNote(QString id) const
{
    const auto cached = cache();
    const std::optional<session::SessionScope> scope = scopeBefore(cached);
    QCoro::Task<JsonText> sending = sendWrite(client(), WriteCall{QStringLiteral("DELETE"), notePath(id)});
    (void)co_await std::move(sending);
    // Both entries go, and only after the server's reply. If the detail entry stayed, getNote
    // could still return the deleted note while offline.
    QCoro::Task<> unlisted = cacheRemove(cached, scope, kListKind, id);
    co_await std::move(unlisted);
    QCoro::Task<> undetailed = cacheRemove(cached, scope, kDetailKind, id);
    co_await std::move(undetailed);
}

QCoro::Task<Note> NoteRepository::archiveNote(QString id) const
{
    return sendNoteWrite(client(), cache(), WriteCall{QStringLiteral("POST"), notePath(id, "/archive")},
                         QStringLiteral("NoteRepository.archiveNote"));
}

QCoro::Task<Note> NoteRepository::unarchiveNote(QString id) const
{
    return sendNoteWrite(client(), cache(), WriteCall{QStringLiteral("POST"), notePath(id, "/unarchive")},
                         QStringLiteral("NoteRepository.unarchiveNote"));
}

// The request does not say which state is wanted, so the caller learns the outcome from the
// returned note.
QCoro::Task<Note> NoteRepository::togglePin(QString id) const
{
    return sendNoteWrite(client(), cache(), WriteCall{QStringLiteral("POST"), notePath(id, "/pin")},
                         QStringLiteral("NoteRepository.togglePin"));
}

QCoro::Task<> NoteRepository::reorderNotes(QStringList ids) const
{
    // An explicit array, so that an empty list is sent as [] and not as null. Only the order goes
    // to the server; the cached notes are not touched.
    Json order = Json::array();
    for (const QString &id : ids)
        order.push_back(id.toStdString());
    QCoro::Task<JsonText> sending = sendWrite(
        client(), WriteCall{QStringLiteral("POST"), QStringLiteral("/notes/reorder"), Json{{"note_ids", order}}});
    (void)co_await std::move(sending);
}

// Neither cached nor backed by the cache: a failed request throws.
QCoro::Task<QList<Note>> NoteRepository::getOldDailyNotes() const
{
    storage::ServerRequest request;
    request.path = QStringLiteral("/notes/daily-old");
    QCoro::Task<JsonText> asking = call()(std::move(request));
    const JsonText reply = co_await std::move(asking);
    co_return api::decodeReplyList<Note>(reply, QStringLiteral("NoteRepository.getOldDailyNotes"));
}

QCoro::Task<Note> NoteRepository::getDailyNote(QDate day, bool createIfMissing) const
{
    storage::ServerRequest request;
    // The day is written as year-month-day. It must be valid, since an invalid QDate formats as
    // empty text and would leave the path without a day.
    request.path = QStringLiteral("/notes/daily/") + day.toString(Qt::ISODate);
    // Sent only to turn creation off; otherwise the parameter is left out and the server's default
    // applies.
    if (!createIfMissing)
        request.query["create_if_missing"] = "false";
    return readNoteWhole(call(), cache(), std::move(request), QStringLiteral("NoteRepository.getDailyNote"));
}

// The reply is cached under the note's own id, not under a fixed name, so getNote with that id can
// find it offline.
QCoro::Task<Note> NoteRepository::getScratchPad() const
{
    storage::ServerRequest request;
    request.path = QStringLiteral("/notes/scratch-pad");
    return readNoteWhole(call(), cache(), std::move(request), QStringLiteral("NoteRepository.getScratchPad"));
}

// Reads the cache alone and sends no request. Nullopt means the version is not known, which
// differs from a version of 0.
QCoro::Task<std::optional<qint64>> NoteRepository::cachedNoteVersion(QString id) const
{
    QCoro::Task<std::optional<Json>> reading = cache()->readEntity(kDetailKind, id);
    const std::optional<Json> entry = co_await std::move(reading);
    if (!entry || !entry->is_object())
        co_return std::nullopt;
    const Json *version = toolkit::json::member(*entry, "version");
    // Only a JSON integer counts: 3 is returned, while "3" or 3.0 gives nullopt.
    if (!version || !version->is_number_integer())
        co_return std::nullopt;
    co_return version->get<qint64>();
}

QCoro::Task<VersionPage> NoteRepository::getNoteVersions(QString id, qint64 offset) const
{
    return fetchVersionPage(call(), notePath(id, "/versions"),
                            offset, QStringLiteral("NoteRepository.getNoteVersions"));
}

QCoro::Task<models::NoteVersionDetail> NoteRepository::getNoteVersion(QString id, QString versionId) const
{
    storage::ServerRequest sent;
    // The version id is escaped separately because notePath does not escape what follows the
    // note's id.
    sent.path = notePath(id, "/versions/") + api::pathSegment(versionId);
    QCoro::Task<JsonText> sending = call()(std::move(sent));
    const JsonText reply = co_await std::move(sending);
    co_return api::decodeReply<models::NoteVersionDetail>(
        reply, QStringLiteral("NoteRepository.getNoteVersion"));
}

QCoro::Task<Note> NoteRepository::restoreNoteVersion(QString id, QString versionId) const
{
    // For note 7 and version 3 the path is /notes/7/versions/3/restore. The last member sets
    // neverOfflineQueue, which createNote and updateNote leave to their callers. The reply is
    // treated like that of any note write and replaces both cached entries.
    WriteCall restore{QStringLiteral("POST"),
                      notePath(id, "/versions/") + api::pathSegment(versionId) + QStringLiteral("/restore"),
                      std::nullopt, true};
    return sendNoteWrite(client(), cache(), std::move(restore),
                         QStringLiteral("NoteRepository.restoreNoteVersion"));
}

} // namespace repositories
