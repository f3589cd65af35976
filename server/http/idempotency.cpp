#include "server/http/idempotency.h"

#include "server/context/server_context.h"
#include "server/http/json_reply.h"

#include <httplib.h>

#include <array>
#include <mutex>

namespace server {

namespace {

constexpr std::int64_t keepMs = std::int64_t(7) * 24 * 60 * 60 * 1000;
constexpr std::size_t maximumKeyLength = 200;

// A retry may arrive while the first request still runs: the same user and key always take
// the same lock, so the second waits and then replays.
std::mutex &lockFor(const std::string &userId, const std::string &key)
{
    static std::array<std::mutex, 64> locks;
    return locks[std::hash<std::string>()(userId + '\n' + key) % locks.size()];
}

struct StoredReply final {
    int status;
    std::string body;
    std::string contentType;
};

} // namespace

namespace {

std::optional<StoredReply> storedReply(Database &database, const std::string &userId,
                                       const std::string &key)
{
    Statement query(database, "SELECT status, body, content_type FROM idempotency_keys "
                              "WHERE user_id = ? AND key = ?");
    query.bind(1, userId).bind(2, key);
    if (!query.step())
        return std::nullopt;
    return StoredReply{int(query.int64(0)), query.text(1), query.text(2)};
}

void replay(const StoredReply &stored, httplib::Response &response)
{
    response.status = stored.status;
    if (!stored.body.empty() || !stored.contentType.empty())
        response.set_content(stored.body, stored.contentType.c_str());
}

void storeReply(Database &database, const std::string &userId, const std::string &key,
                const httplib::Response &response)
{
    try {
        database.transaction([&] {
            Statement insert(database,
                             "INSERT OR IGNORE INTO idempotency_keys "
                             "(user_id, key, status, body, content_type, created_at) "
                             "VALUES (?, ?, ?, ?, ?, ?)");
            insert.bind(1, userId).bind(2, key).bind(3, response.status).bind(4, response.body)
                .bind(5, response.get_header_value("Content-Type"))
                .bind(6, nowMilliseconds())
                .run();
        });
    } catch (const DatabaseError &error) {
        // The write removed the user (account deletion): there is nobody to replay for.
        if (!error.isConstraint())
            throw;
    }
}

// A conflict or a rate limit depends on the state at the time, not on the request: the client
// re-sends the same key with a fresh "expected_version" or after waiting, and that must be
// judged anew.
bool isReplayable(int status)
{
    return status != 409 && status != 429;
}

// A server error must leave nothing behind, so that a retry can still succeed.
struct ServerErrorReply final {
};

} // namespace

RouteHandler idempotentWrite(ServerContext &context, UserHandler handler, KeyStorage storage)
{
    return [&context, handler = std::move(handler), storage](const httplib::Request &request,
                                                             httplib::Response &response) {
        Database &database = context.database;
        const std::string key = request.get_header_value("Idempotency-Key");
        if (storage == KeyStorage::WithTheWrite && !key.empty() && key.size() <= maximumKeyLength) {
            // The write and its key commit together: a crash in between cannot leave a write
            // that a retry would apply a second time. The caller's check joins them, so that a
            // write waits for the store, and for a commit, once.
            try {
                database.transaction([&] {
                    const std::optional<std::string> userId = authenticate(context, request, response);
                    if (!userId)
                        return;
                    if (const std::optional<StoredReply> stored = storedReply(database, *userId, key))
                        return replay(*stored, response);
                    handler(request, response, *userId);
                    if (response.status >= 500)
                        throw ServerErrorReply{};
                    if (isReplayable(response.status))
                        storeReply(database, *userId, key, response);
                });
            } catch (const ServerErrorReply &) {
            }
            return;
        }
        const std::optional<std::string> userId = authenticate(context, request, response);
        if (!userId)
            return;
        if (key.empty()) {
            handler(request, response, *userId);
            return;
        }
        if (key.size() > maximumKeyLength) {
            writeError(response, 400, "Idempotency-Key is too long.");
            return;
        }
        const std::lock_guard lock(lockFor(*userId, key));
        const std::optional<StoredReply> stored =
            database.transaction([&] { return storedReply(database, *userId, key); });
        if (stored)
            return replay(*stored, response);
        handler(request, response, *userId);
        if (response.status < 500 && isReplayable(response.status))
            storeReply(database, *userId, key, response);
    };
}

void purgeOldIdempotencyKeys(Database &database, std::int64_t nowMs)
{
    database.transaction([&] {
        Statement purge(database, "DELETE FROM idempotency_keys WHERE created_at < ?");
        purge.bind(1, nowMs - keepMs).run();
    });
}

} // namespace server
