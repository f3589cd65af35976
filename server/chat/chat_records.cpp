/*
 * Keeps chat sessions, their messages, paused plans and used request keys in the database, and
 * shapes the rows into JSON for clients. The statements all carry the user id, so a session id
 * that belongs to another user simply matches no row. Functions that run several statements open
 * no transaction of their own and rely on the caller's to make them one step. What
 * insertChatMessage stores about tool calls is read back twice: as is by listChatMessagesJson, and
 * picked apart by pastToolCalls.
 */
#include "server/chat/chat_records.h"

#include "server/store/database.h"
#include "server/store/record_values.h"

#include <QString>
#include <QStringList>

namespace server {

namespace {

// 604,800,000 ms. The 64-bit first factor keeps the product in the type of the times it is
// subtracted from.
constexpr std::int64_t kKeyLifetimeMs = std::int64_t(7) * 24 * 60 * 60 * 1000;
constexpr int kTitleWords = 6;
// In UTF-16 units, as QString counts, not in bytes or code points.
constexpr qsizetype kTitleLength = 48;

// SQL NULL and text that does not parse both come out as JSON null, so a damaged column reads like
// an empty one instead of failing the whole list.
Json storedJson(const std::optional<std::string> &text)
{
    if (!text)
        return nullptr;
    return toolkit::json::tryParse(std::string_view(*text)).value_or(Json(nullptr));
}

} // namespace

// The row holds no user id, so the caller passes the one it queried with.
Json chatSessionJson(const std::string &userId, const ChatSessionRow &session)
{
    return Json{{"id", session.id},
                {"user_id", userId},
                {"title", textOrNull(session.title)},
                {"created_at", isoTimestamp(session.createdAt)},
                {"updated_at", isoTimestamp(session.updatedAt)}};
}

// Gives nullopt both for an id that does not exist and for one of another user; callers cannot
// tell the two apart.
std::optional<ChatSessionRow> findChatSession(Database &database, const std::string &userId,
                                              const std::string &sessionId)
{
    Statement query(database, "SELECT id, title, created_at, updated_at FROM chat_sessions "
                              "WHERE user_id = ? AND id = ?");
    query.bind(1, userId).bind(2, sessionId);
    if (!query.step())
        return std::nullopt;
    return ChatSessionRow{query.text(0), query.optionalText(1), query.int64(2), query.int64(3)};
}

Json listChatSessionsJson(Database &database, const std::string &userId)
{
    // rowid settles the order of sessions whose two times are equal, so the list does not change
    // between reads.
    Statement query(database, "SELECT id, title, created_at, updated_at FROM chat_sessions WHERE user_id = ? "
                              "ORDER BY updated_at DESC, created_at DESC, rowid DESC");
    query.bind(1, userId);
    Json sessions = Json::array();
    while (query.step())
        sessions.push_back(
            chatSessionJson(userId, {query.text(0), query.optionalText(1), query.int64(2), query.int64(3)}));
    return sessions;
}

ChatSessionRow createChatSession(Database &database, const std::string &userId, std::optional<std::string> title,
                                 std::int64_t nowMs)
{
    ChatSessionRow session{newId(), std::move(title), nowMs, nowMs};
    // ?4 is used twice: a new session starts with equal times. The returned row is built from the
    // same values, without reading it back.
    Statement insert(database, "INSERT INTO chat_sessions (user_id, id, title, created_at, updated_at) "
                               "VALUES (?1, ?2, ?3, ?4, ?4)");
    insert.bind(1, userId).bind(2, session.id).bind(3, session.title).bind(4, nowMs).run();
    return session;
}

bool deleteChatSession(Database &database, const std::string &userId, const std::string &sessionId)
{
    if (!findChatSession(database, userId, sessionId))
        return false;
    // A failure between the two deletes would leave a session stripped of its messages, were it
    // not for the caller's transaction.
    Statement messages(database, "DELETE FROM chat_messages WHERE user_id = ? AND session_id = ?");
    messages.bind(1, userId).bind(2, sessionId).run();
    Statement session(database, "DELETE FROM chat_sessions WHERE user_id = ? AND id = ?");
    session.bind(1, userId).bind(2, sessionId).run();
    return true;
}

// An unknown session gives an empty array, not an error, so a caller that must tell them apart
// checks the session first. Messages of the same millisecond keep their order of insertion through
// rowid.
Json listChatMessagesJson(Database &database, const std::string &userId, const std::string &sessionId)
{
    Statement query(database, "SELECT id, role, content, tool_calls, created_at FROM chat_messages "
                              "WHERE user_id = ? AND session_id = ? ORDER BY created_at, rowid");
    query.bind(1, userId).bind(2, sessionId);
    Json messages = Json::array();
    while (query.step()) {
        messages.push_back(Json{{"id", query.text(0)},
                                {"session_id", sessionId},
                                {"user_id", userId},
                                {"role", query.text(1)},
                                {"content", query.text(2)},
                                {"tool_calls", storedJson(query.optionalText(3))},
                                {"tool_call_id", nullptr},
                                {"created_at", isoTimestamp(query.int64(4))}});
    }
    return messages;
}

std::string insertChatMessage(Database &database, const std::string &userId, const std::string &sessionId,
                              const NewChatMessage &message, std::int64_t nowMs)
{
    const std::string id = newId();
    // Null and {} both become SQL NULL. pastToolCalls depends on it: it filters on tool_calls IS
    // NOT NULL, so replies without calls do not use up its row limit.
    const auto stored = [](const Json &value) -> std::optional<std::string> {
        if (value.is_null() || (value.is_object() && value.empty()))
            return std::nullopt;
        return toolkit::json::dump(value);
    };
    Statement insert(database, "INSERT INTO chat_messages (user_id, session_id, id, role, content, tool_calls, "
                               "call_arguments, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, userId).bind(2, sessionId).bind(3, id).bind(4, message.role).bind(5, message.content)
        .bind(6, stored(message.toolCalls)).bind(7, stored(message.callArguments)).bind(8, nowMs).run();
    // MAX keeps the time from going back when the clock does: with 1000 stored and a nowMs of 900,
    // it stays 1000.
    Statement touch(database, "UPDATE chat_sessions SET updated_at = MAX(updated_at, ?) WHERE user_id = ? AND id = ?");
    touch.bind(1, nowMs).bind(2, userId).bind(3, sessionId).run();
    return id;
}

// Runs of white space, line breaks included, count as one space: "  plan   my\nweek please for the
// family trip" gives "plan my week please for the". A message of white space alone gives an empty
// title.
std::string chatSessionTitle(const std::string &message)
{
    const QStringList words = QString::fromStdString(message).simplified().split(u' ', Qt::SkipEmptyParts);
    QString title = words.mid(0, kTitleWords).join(u' ');
    if (title.size() > kTitleLength) {
        // Whole words where one fits; a surrogate pair is never cut in two.
        qsizetype cut = title.lastIndexOf(u' ', kTitleLength);
        // The search starts at index 48, so a space right there still leaves a full 48 units. No
        // space up to that point means the first word alone is too long, and it is cut at 48, or
        // at 47 when unit 47 opens a surrogate pair.
        if (cut <= 0) {
            cut = kTitleLength;
            if (title.at(cut - 1).isHighSurrogate())
                --cut;
        }
        title.truncate(cut);
    }
    return title.toStdString();
}

void nameChatSessionIfUnnamed(Database &database, const std::string &userId, const std::string &sessionId,
                              const std::string &title)
{
    // An empty title would be stored as a non-NULL value and keep later messages from naming the
    // session.
    if (title.empty())
        return;
    Statement update(database, "UPDATE chat_sessions SET title = ? WHERE user_id = ? AND id = ? AND title IS NULL");
    update.bind(1, title).bind(2, userId).bind(3, sessionId).run();
}

// No session, no plan and a plan that does not parse all give nullopt.
std::optional<Json> pausedPlan(Database &database, const std::string &userId, const std::string &sessionId)
{
    Statement query(database, "SELECT paused_plan FROM chat_sessions WHERE user_id = ? AND id = ?");
    query.bind(1, userId).bind(2, sessionId);
    if (!query.step())
        return std::nullopt;
    const Json plan = storedJson(query.optionalText(0));
    if (plan.is_null())
        return std::nullopt;
    return plan;
}

// nullopt clears the column. A session that does not exist is no error: the update matches no row.
void setPausedPlan(Database &database, const std::string &userId, const std::string &sessionId,
                   const std::optional<Json> &plan)
{
    Statement update(database, "UPDATE chat_sessions SET paused_plan = ? WHERE user_id = ? AND id = ?");
    update.bind(1, plan ? std::optional(toolkit::json::dump(*plan)) : std::optional<std::string>())
        .bind(2, userId)
        .bind(3, sessionId)
        .run();
}

// Looks at no more than 20 messages that hold calls, so a larger limit may go unmet even when
// older calls exist.
std::vector<PastToolCall> pastToolCalls(Database &database, const std::string &userId, const std::string &sessionId,
                                        std::size_t limit)
{
    Statement query(database, "SELECT tool_calls, call_arguments FROM chat_messages WHERE user_id = ? "
                              "AND session_id = ? AND role = 'assistant' AND tool_calls IS NOT NULL "
                              "ORDER BY created_at DESC, rowid DESC LIMIT 20");
    query.bind(1, userId).bind(2, sessionId);
    std::vector<PastToolCall> calls;
    while (query.step() && calls.size() < limit) {
        const Json toolCalls = storedJson(query.optionalText(0));
        const Json arguments = storedJson(query.optionalText(1));
        if (!toolCalls.is_object())
            continue;
        std::vector<PastToolCall> ofMessage;
        // The reversal below needs the keys in the order the calls were stored; the ids are random
        // and say nothing about order.
        for (auto it = toolCalls.begin(); it != toolCalls.end(); ++it) {
            const Json &call = it.value();
            if (!call.is_object() || !call.contains("name") || !call["name"].is_string())
                continue;
            PastToolCall past{call["name"].get<std::string>(), Json::object(), std::nullopt};
            // Arguments are matched by call id; a call without any keeps the empty object.
            if (arguments.is_object() && arguments.contains(it.key()))
                past.arguments = arguments[it.key()];
            // The call's own error wins. Otherwise a result counts as failed only with success set
            // to false: {"success": false, "error": "x"} gives "x", while {"error": "x"} gives no
            // error, as a missing success is taken as true.
            if (call.contains("error") && call["error"].is_string())
                past.error = call["error"].get<std::string>();
            else if (const Json &result = call.value("result", Json(nullptr)); result.is_object()
                     && result.value("success", true) == false && result.contains("error")
                     && result["error"].is_string())
                past.error = result["error"].get<std::string>();
            ofMessage.push_back(std::move(past));
        }
        // Within a message, the last call is the newest.
        for (auto it = ofMessage.rbegin(); it != ofMessage.rend() && calls.size() < limit; ++it)
            calls.push_back(std::move(*it));
    }
    return calls;
}

bool claimChatRequestKey(Database &database, const std::string &userId, const std::string &key, std::int64_t nowMs)
{
    // Runs before the lookup, so an expired key can be used again. A key exactly seven days old
    // still counts, and only this user's keys are purged.
    Statement purge(database, "DELETE FROM chat_request_keys WHERE user_id = ? AND created_at < ?");
    purge.bind(1, userId).bind(2, nowMs - kKeyLifetimeMs).run();
    // Lookup and insert must share the caller's transaction, or two copies of a request could both
    // find no row.
    Statement seen(database, "SELECT 1 FROM chat_request_keys WHERE user_id = ? AND idempotency_key = ?");
    seen.bind(1, userId).bind(2, key);
    if (seen.step())
        return false;
    Statement insert(database, "INSERT INTO chat_request_keys (user_id, idempotency_key, created_at) VALUES (?, ?, ?)");
    insert.bind(1, userId).bind(2, key).bind(3, nowMs).run();
    return true;
}

} // namespace server
