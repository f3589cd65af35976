/*
 * Sends habit requests to the server and keeps the cached habits in step with the answers. Reads
 * go through readReply and are only decoded. Writes go through habitWrite, checkinWrite or
 * unreadWrite, which send first and touch the cache only once the server has answered; addReminder
 * sends and decodes by itself, with no cache step. The session scope is read before the request
 * leaves and is passed on to the cache step after it. Public methods mostly just build the path,
 * body and label, then hand over shared pointers to the client and cache, so nothing of the
 * repository object is read after a wait.
 */
#include "app/features/habits/state/habit_repository.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/repositories/write_call.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/sync_service_units.h"
#include "toolkit/async/stack_trace.h"

namespace habits {

namespace {

using repositories::WriteCall;
using toolkit::json::Json;
using toolkit::json::JsonText;

// Must stay equal to the kind the constructor gives CachedListRepository. If only one were
// changed, habits written one by one would be cached under another kind than the list.
const QString kHabitKind = QStringLiteral("habit");

// Ids may come from links: each is one escaped path segment.
QString habitPath(const QString &id, const QString &rest = QString())
{
    // Only the id is escaped. The rest is appended as it is, so a caller that puts a second id
    // there has to escape that one itself, as deleteCheckin and removeReminder do.
    return QStringLiteral("/habits/") + api::pathSegment(id) + rest;
}

// Gives labels such as "HabitRepository.checkIn", which name the failing call in errors.
QString context(const char *method)
{
    return QStringLiteral("HabitRepository.") + QLatin1String(method);
}

// The server has taken the write: a cache that fails now must not read as a refusal.
api::ApiRequestError notKept(const QString &where)
{
    return api::ApiRequestError::unreadable(where + QStringLiteral(": the reply was not kept"));
}

// The reply of a write that went out, read: any failure to read it is the unreadable reply.
template<typename R>
R readWritten(const JsonText &reply, const QString &where)
{
    // Used only after a write, when the change may no longer be reported as refused. The read
    // calls use api::decodeReply directly, since a failed read has changed nothing.
    try {
        return api::decodeReply<R>(reply, where);
    } catch (const api::ApiRequestError &) {
        // An ApiRequestError already has the type callers expect and passes unchanged; the handler
        // below would wrap it in a second one.
        throw;
    } catch (...) {
        throw api::ApiRequestError::unreadable(where + QStringLiteral(": ")
                                               + toolkit::async::describeException(std::current_exception()));
    }
}

// Caches a written habit's JSON under its id; any failure is the unreadable reply.
QCoro::Task<> keep(std::shared_ptr<storage::EntityCache> cache, std::optional<session::SessionScope> scope,
                   QString id, Json record, QString where)
{
    // The cache's own exception is swallowed and the flag carries the outcome out of the block, so
    // callers meet notKept's error whatever went wrong inside.
    bool kept = false;
    try {
        QCoro::Task<> caching = repositories::cacheUpsert(std::move(cache), std::move(scope), kHabitKind,
                                                          std::move(id), std::move(record));
        co_await std::move(caching);
        kept = true;
    } catch (...) {
    }
    if (!kept)
        throw notKept(where);
}

// The counterpart of keep: drops the cached habit and reports a failure in the same way, because
// here too the server already has the change.
QCoro::Task<> forget(std::shared_ptr<storage::EntityCache> cache, std::optional<session::SessionScope> scope,
                     QString id, QString where)
{
    bool removed = false;
    try {
        QCoro::Task<> removing = repositories::cacheRemove(std::move(cache), std::move(scope), kHabitKind,
                                                           std::move(id));
        co_await std::move(removing);
        removed = true;
    } catch (...) {
    }
    if (!removed)
        throw notKept(where);
}

// A write answered with a habit, cached under its id.
QCoro::Task<Habit> habitWrite(std::shared_ptr<api::HttpClient> client,
                              std::shared_ptr<storage::EntityCache> cache, WriteCall call, QString where)
{
    // Read before the wait. If the session changes while the request is under way, the cache step
    // still gets the scope the write started in.
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(cache);
    QCoro::Task<JsonText> sending = repositories::sendWrite(std::move(client), std::move(call));
    // If sending throws, the error goes straight to the caller and the cached habit stays as it
    // was.
    const JsonText reply = co_await std::move(sending);
    // Decoding comes before caching, so a reply that cannot be read as a habit never reaches the
    // cache.
    Habit habit = readWritten<Habit>(reply, where);
    // What is cached is the server's own JSON, not the decoded habit encoded again. The key is the
    // id in the reply, which for a new habit is the first time it is known.
    QCoro::Task<> keeping = keep(std::move(cache), scope, habit.id, reply.tree(), where);
    co_await std::move(keeping);
    co_return habit;
}

// A write whose reply is not read; the cached habit is dropped until the next list load.
QCoro::Task<> unreadWrite(std::shared_ptr<api::HttpClient> client, std::shared_ptr<storage::EntityCache> cache,
                          WriteCall call, std::optional<QString> forgotten, QString where)
{
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(cache);
    QCoro::Task<JsonText> sending = repositories::sendWrite(std::move(client), std::move(call));
    (void)co_await std::move(sending);
    // Without an id the cache is left alone. removeReminder and reorder use this, while deleting,
    // archiving and unarchiving name the habit to drop.
    if (forgotten) {
        QCoro::Task<> forgetting = forget(std::move(cache), scope, *forgotten, where);
        co_await std::move(forgetting);
    }
}

QCoro::Task<models::CheckinResponse> checkinWrite(std::shared_ptr<api::HttpClient> client,
                                                  std::shared_ptr<storage::EntityCache> cache,
                                                  WriteCall call, QString where)
{
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(cache);
    QCoro::Task<JsonText> sending = repositories::sendWrite(std::move(client), std::move(call));
    const JsonText reply = co_await std::move(sending);
    models::CheckinResponse response = readWritten<models::CheckinResponse>(reply, where);
    // The reply wraps the habit beside the check-in. Only the "habit" part is cached, so that the
    // entry has the same shape as one from habitWrite.
    QCoro::Task<> keeping = keep(std::move(cache), scope, response.habit.id, reply.tree()["habit"], where);
    co_await std::move(keeping);
    co_return response;
}

// Shared by the reads. The query defaults to an empty object, and the caller decodes the reply,
// since the expected type differs from call to call.
QCoro::Task<JsonText> readReply(storage::ServerCall call, QString path, Json query = Json::object())
{
    storage::ServerRequest request;
    request.path = std::move(path);
    request.query = std::move(query);
    QCoro::Task<JsonText> asking = call(std::move(request));
    co_return co_await std::move(asking);
}

// Query of the two check-in reads. Both ends are sent as calendar day keys, without a time or
// zone.
Json dayRange(const LocalDate &from, const LocalDate &to)
{
    return Json{{"from", from.toKey().toStdString()}, {"to", to.toKey().toStdString()}};
}

} // namespace

// Reads one habit and leaves the cache untouched, unlike the writes that answer with a habit.
QCoro::Task<Habit> HabitRepository::getHabit(QString id) const
{
    QCoro::Task<JsonText> reading = readReply(call(), habitPath(id));
    const JsonText reply = co_await std::move(reading);
    co_return api::decodeReply<Habit>(reply, context("getHabit"));
}

QCoro::Task<Habit> HabitRepository::createHabit(models::CreateHabitRequest request) const
{
    // The request is turned into JSON here, before the task is returned, so the sending works on
    // its own copy.
    return habitWrite(client(), cache(),
                      WriteCall{QStringLiteral("POST"), QStringLiteral("/habits"), models::toJson(request)},
                      context("createHabit"));
}

QCoro::Task<Habit> HabitRepository::updateHabit(QString id, models::UpdateHabitRequest request) const
{
    return habitWrite(client(), cache(), WriteCall{QStringLiteral("PUT"), habitPath(id), models::toJson(request)},
                      context("updateHabit"));
}

QCoro::Task<> HabitRepository::deleteHabit(QString id) const
{
    // The id serves twice: escaped inside the path, and as it is for the cache key.
    return unreadWrite(client(), cache(), WriteCall{QStringLiteral("DELETE"), habitPath(id)}, id,
                       context("deleteHabit"));
}

QCoro::Task<> HabitRepository::archiveHabit(QString id) const
{
    // The reply is not read, so the new archived state is unknown here. Dropping the cached copy
    // avoids keeping one that still looks active.
    return unreadWrite(client(), cache(),
                       WriteCall{QStringLiteral("POST"), habitPath(id, QStringLiteral("/archive"))}, id,
                       context("archiveHabit"));
}

QCoro::Task<> HabitRepository::unarchiveHabit(QString id) const
{
    return unreadWrite(client(), cache(),
                       WriteCall{QStringLiteral("POST"), habitPath(id, QStringLiteral("/unarchive"))}, id,
                       context("unarchiveHabit"));
}

QCoro::Task<models::CheckinResponse> HabitRepository::checkIn(QString id, models::CheckinRequest request,
                                                              LocalDate day) const
{
    Json body = models::toJson(request);
    // Set after the request has been converted, so the given day wins over a date the request
    // might carry.
    body["date"] = day.toKey().toStdString();
    return checkinWrite(client(), cache(),
                        WriteCall{QStringLiteral("POST"), habitPath(id, QStringLiteral("/checkin")), body},
                        context("checkIn"));
}

QCoro::Task<models::CheckinResponse> HabitRepository::skip(QString id, LocalDate day) const
{
    // Answers in the same form as a check-in and so shares its path through the cache.
    return checkinWrite(client(), cache(),
                        WriteCall{QStringLiteral("POST"), habitPath(id, QStringLiteral("/skip")),
                                  Json{{"date", day.toKey().toStdString()}}},
                        context("skip"));
}

QCoro::Task<Habit> HabitRepository::undoCheckIn(QString id, LocalDate day) const
{
    WriteCall call{QStringLiteral("DELETE"), habitPath(id, QStringLiteral("/checkin"))};
    // The DELETE calls carry the day in the query, whereas checkIn and skip send it in the body.
    call.query = {{QStringLiteral("date"), day.toKey()}};
    return habitWrite(client(), cache(), std::move(call), context("undoCheckIn"));
}

QCoro::Task<Habit> HabitRepository::unskipDay(QString id, LocalDate day) const
{
    WriteCall call{QStringLiteral("DELETE"), habitPath(id, QStringLiteral("/skip"))};
    call.query = {{QStringLiteral("date"), day.toKey()}};
    return habitWrite(client(), cache(), std::move(call), context("unskipDay"));
}

QCoro::Task<Habit> HabitRepository::deleteCheckin(QString id, QString checkinId) const
{
    // Addresses a single check-in by its own id, so no day is needed. The reply is the habit as it
    // stands afterwards, which replaces the cached one.
    return habitWrite(client(), cache(),
                      WriteCall{QStringLiteral("DELETE"),
                                habitPath(id, QStringLiteral("/checkins/") + api::pathSegment(checkinId))},
                      context("deleteCheckin"));
}

QCoro::Task<QList<models::HabitCheckin>> HabitRepository::getCheckinRecords(QString id, LocalDate from,
                                                                             LocalDate to) const
{
    QCoro::Task<JsonText> reading =
        readReply(call(), habitPath(id, QStringLiteral("/checkins/records")), dayRange(from, to));
    const JsonText reply = co_await std::move(reading);
    // The single check-ins of the range, taken out of the object that wraps them. getCheckins asks
    // another endpoint for one summary per day.
    co_return api::decodeReply<models::HabitCheckinRecordsResponse>(reply, context("getCheckinRecords"))
        .checkins;
}

QCoro::Task<QList<models::HabitDaySummary>> HabitRepository::getCheckins(QString id, LocalDate from,
                                                                          LocalDate to) const
{
    QCoro::Task<JsonText> reading = readReply(call(), habitPath(id, QStringLiteral("/checkins")), dayRange(from, to));
    const JsonText reply = co_await std::move(reading);
    co_return api::decodeReply<models::HabitHistoryResponse>(reply, context("getCheckins")).days;
}

QCoro::Task<QList<models::HabitReminder>> HabitRepository::getReminders(QString id) const
{
    QCoro::Task<JsonText> reading = readReply(call(), habitPath(id, QStringLiteral("/reminders")));
    const JsonText reply = co_await std::move(reading);
    // This reply is a bare list, not an object with a list inside, hence the list decoder.
    co_return api::decodeReplyList<models::HabitReminder>(reply, context("getReminders"));
}

QCoro::Task<models::HabitReminder> HabitRepository::addReminder(QString id, QString time) const
{
    const QString where = context("addReminder");
    QCoro::Task<JsonText> sending = repositories::sendWrite(
        client(), WriteCall{QStringLiteral("POST"), habitPath(id, QStringLiteral("/reminders")),
                            Json{{"remind_at", time.toStdString()}}});
    const JsonText reply = co_await std::move(sending);
    // Only the reply is read with the rules of a write; the cached habit is not updated with the
    // new reminder.
    co_return readWritten<models::HabitReminder>(reply, where);
}

QCoro::Task<> HabitRepository::removeReminder(QString id, QString reminderId) const
{
    return unreadWrite(client(), cache(),
                       WriteCall{QStringLiteral("DELETE"),
                                 habitPath(id, QStringLiteral("/reminders/") + api::pathSegment(reminderId))},
                       std::nullopt, context("removeReminder"));
}

QCoro::Task<> HabitRepository::reorder(QStringList ids) const
{
    // The position in the array is the new order: ids b, a, c are sent as exactly that sequence.
    Json order = Json::array();
    for (const QString &id : ids)
        order.push_back(id.toStdString());
    return unreadWrite(client(), cache(),
                       WriteCall{QStringLiteral("POST"), QStringLiteral("/habits/reorder"), Json{{"habit_ids", order}}},
                       std::nullopt, context("reorder"));
}

const toolkit::state::ComputedUnit<std::shared_ptr<HabitRepository>> habitRepositoryProvider{
    QStringLiteral("habitRepositoryProvider"), toolkit::state::Life::Dropped,
    [](toolkit::state::Ref ref) {
        // The parts are watched, not just read, so the repository follows a replaced client or
        // cache. HabitsNotifier watches this unit in turn and loads its list through it.
        return std::make_shared<HabitRepository>(ref.watch(api::apiClientProvider),
                                                 ref.watch(storage::entityCacheProvider),
                                                 ref.watch(core::sync::connectivityServiceProvider));
    }};

} // namespace habits
