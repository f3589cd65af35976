#include "server/sync/sync_routes.h"

#include "server/http/route_table.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace server {

namespace {

constexpr std::int64_t defaultChangesPageSize = 500;
constexpr std::int64_t maximumPageSize = 1000;
// Writes that land this close together reach a stream as one event.
constexpr auto coalesceWindow = std::chrono::milliseconds(50);

// Plain decimal digits only; anything else (signs, spaces, overflow) is not a cursor.
std::optional<std::int64_t> parseNumber(const std::string &text)
{
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

Json changesPage(ServerContext &context, const std::string &userId, const std::string &since,
                 std::int64_t limit)
{
    return context.database.transaction([&] {
        std::int64_t head = 0;
        {
            Statement query(context.database,
                            "SELECT COALESCE(MAX(seq), 0) FROM changes WHERE user_id = ?");
            query.bind(1, userId);
            if (query.step())
                head = query.int64(0);
        }
        const std::optional<std::int64_t> cursor = parseNumber(since);
        // A cursor this feed never handed out (or from a store that has since been reset):
        // the client starts over from the current head.
        if (!cursor || *cursor > head) {
            return Json{{"changes", Json::object()},
                        {"next_cursor", std::to_string(head)},
                        {"has_more", false},
                        {"resync", true}};
        }

        struct Last final {
            std::int64_t seq;
            bool deleted;
        };
        std::map<std::string, std::map<std::string, Last>> latest; // key -> id -> last entry
        std::int64_t next = *cursor;
        bool hasMore = false;
        Statement query(context.database,
                        "SELECT seq, entity_key, entity_id, deleted FROM changes "
                        "WHERE user_id = ? AND seq > ? ORDER BY seq LIMIT ?");
        query.bind(1, userId).bind(2, *cursor).bind(3, limit + 1);
        std::int64_t rows = 0;
        while (query.step()) {
            if (++rows > limit) {
                hasMore = true;
                break;
            }
            next = query.int64(0);
            latest[query.text(1)][query.text(2)] = Last{next, query.boolean(3)};
        }

        Json changes = Json::object();
        for (const auto &[key, ids] : latest) {
            std::vector<std::pair<std::int64_t, const std::string *>> upserts;
            std::vector<std::pair<std::int64_t, const std::string *>> deletes;
            for (const auto &[id, last] : ids)
                (last.deleted ? deletes : upserts).emplace_back(last.seq, &id);
            const auto list = [](std::vector<std::pair<std::int64_t, const std::string *>> &entries) {
                std::sort(entries.begin(), entries.end());
                Json out = Json::array();
                for (const auto &entry : entries)
                    out.push_back(*entry.second);
                return out;
            };
            changes[key] = Json{{"upserts", list(upserts)}, {"deletes", list(deletes)}};
        }
        return Json{{"changes", std::move(changes)},
                    {"next_cursor", std::to_string(next)},
                    {"has_more", hasMore},
                    {"resync", false}};
    });
}

void getChanges(const Call &call)
{
    const httplib::Request &request = call.request;
    std::int64_t limit = defaultChangesPageSize;
    if (request.has_param("limit")) {
        const std::optional<std::int64_t> asked = parseNumber(request.get_param_value("limit"));
        if (!asked || *asked < 1)
            throw RouteError{400, "limit must be a whole number from 1 to 1000."};
        limit = std::min(*asked, maximumPageSize);
    }
    // No cursor at all reads as the first one.
    const std::string since = request.has_param("since") ? request.get_param_value("since") : "0";
    call.reply(changesPage(call.context, call.userId, since, limit));
}

// One open stream: its slot in the hub, and where it has read up to.
class EventStream final {
public:
    EventStream(ServerContext &context, std::string userId)
        : m_context(context)
        , m_userId(std::move(userId))
        , m_seen(context.changes.current())
        , m_pingInterval(std::chrono::seconds(context.options.ssePingSeconds))
        , m_nextPing(std::chrono::steady_clock::now() + m_pingInterval)
    {
    }
    ~EventStream() { m_context.changes.releaseStream(m_userId); }

    EventStream(const EventStream &) = delete;
    EventStream &operator=(const EventStream &) = delete;

    // One turn of httplib's chunk loop: waits for this user's changes or the next ping.
    bool next(httplib::DataSink &sink)
    {
        ChangeHub &hub = m_context.changes;
        const auto untilPing = std::chrono::duration_cast<std::chrono::milliseconds>(
            m_nextPing - std::chrono::steady_clock::now());
        ChangeHub::Wake wake = hub.waitFor(m_userId, m_seen, std::max<std::int64_t>(untilPing.count(), 0));
        if (hub.stopping()) {
            sink.done();
            return true;
        }
        for (const std::string &announcement : wake.announcements) {
            const std::string frame = "data: " + announcement + "\n\n";
            if (!sink.write(frame.data(), frame.size()))
                return false;
        }
        if (wake.changed()) {
            std::this_thread::sleep_for(coalesceWindow);
            ChangeHub::Wake more = hub.waitFor(m_userId, m_seen, 0);
            wake.keys.merge(more.keys);
            wake.missedSome = wake.missedSome || more.missedSome;
            Json event{{"type", "sync_invalidate"}};
            // Without "entities" the client refreshes everything, which is right after a gap.
            if (!wake.missedSome)
                event["entities"] = Json(wake.keys);
            const std::string frame = "data: " + toolkit::json::dump(event) + "\n\n";
            if (!sink.write(frame.data(), frame.size()))
                return false;
            for (const std::string &announcement : more.announcements) {
                const std::string later = "data: " + announcement + "\n\n";
                if (!sink.write(later.data(), later.size()))
                    return false;
            }
        }
        if (std::chrono::steady_clock::now() >= m_nextPing) {
            // A write to a peer that has gone fails here, which ends the stream.
            static constexpr std::string_view ping = ": ping\n\n";
            if (!sink.write(ping.data(), ping.size()))
                return false;
            m_nextPing = std::chrono::steady_clock::now() + m_pingInterval;
        }
        return true;
    }

private:
    ServerContext &m_context;
    std::string m_userId;
    std::uint64_t m_seen;
    std::chrono::steady_clock::duration m_pingInterval;
    std::chrono::steady_clock::time_point m_nextPing;
};

void getEvents(const Call &call)
{
    ServerContext &context = call.context;
    if (context.changes.stopping())
        throw RouteError{503, "Server is stopping"};
    if (!context.changes.acquireStream(call.userId, maximumEventStreamsPerUser,
                                       maximumEventStreams)) {
        // No scope header: a client must not hold its other requests back because of this.
        call.response.set_header("Retry-After", "30");
        throw RouteError{429, "Too many open event streams"};
    }
    // Created before the headers go out, so a client that has seen them gets every later write.
    auto stream = std::make_shared<EventStream>(context, call.userId);
    call.response.set_header("Cache-Control", "no-cache");
    call.response.set_chunked_content_provider(
        "text/event-stream",
        [stream](std::size_t, httplib::DataSink &sink) { return stream->next(sink); });
}

} // namespace

void registerSyncRoutes(RouteTable &routes)
{
    routes.get("/sync/changes", getChanges);
    routes.get("/realtime/events", getEvents);
}

} // namespace server
