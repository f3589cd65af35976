#pragma once
// The assistant's conversations as stored: sessions (with the rest of a paused reply) and their
// messages, in the JSON shapes clients read. Callers hold a transaction.

#include "toolkit/json/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;

using toolkit::json::Json;

struct ChatSessionRow final {
    std::string id;
    std::optional<std::string> title;
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;
};

// {"id", "user_id", "title", "created_at", "updated_at"}.
[[nodiscard]] Json chatSessionJson(const std::string &userId, const ChatSessionRow &session);
[[nodiscard]] std::optional<ChatSessionRow> findChatSession(Database &database, const std::string &userId,
                                                            const std::string &sessionId);
// The caller's sessions, the one with the newest message (or the newest made) first.
[[nodiscard]] Json listChatSessionsJson(Database &database, const std::string &userId);
[[nodiscard]] ChatSessionRow createChatSession(Database &database, const std::string &userId,
                                               std::optional<std::string> title, std::int64_t nowMs);
// With its messages; false when the caller has no such session.
bool deleteChatSession(Database &database, const std::string &userId, const std::string &sessionId);

// {"id", "session_id", "user_id", "role", "content", "tool_calls", "tool_call_id", "created_at"},
// oldest first.
[[nodiscard]] Json listChatMessagesJson(Database &database, const std::string &userId,
                                        const std::string &sessionId);

struct NewChatMessage final {
    std::string role; // "user" or "assistant"
    std::string content;
    // {call id: {"name", "result", "error"}} in call order, and {call id: arguments}; null for none.
    Json toolCalls = nullptr;
    Json callArguments = nullptr;
};
// Stores the message and moves the session's time on; gives the new message's id.
[[nodiscard]] std::string insertChatMessage(Database &database, const std::string &userId,
                                            const std::string &sessionId, const NewChatMessage &message,
                                            std::int64_t nowMs);

// A session's first message names it: its first six words, at most 48 characters.
[[nodiscard]] std::string chatSessionTitle(const std::string &message);
void nameChatSessionIfUnnamed(Database &database, const std::string &userId, const std::string &sessionId,
                              const std::string &title);

// The rest of a reply that stopped at its round limit, kept for "/continue".
[[nodiscard]] std::optional<Json> pausedPlan(Database &database, const std::string &userId,
                                             const std::string &sessionId);
void setPausedPlan(Database &database, const std::string &userId, const std::string &sessionId,
                   const std::optional<Json> &plan);

// One tool call an earlier reply of the session made.
struct PastToolCall final {
    std::string name;
    Json arguments;
    std::optional<std::string> error; // the call's error, or its result's when it failed
};
// Newest first, at most `limit`.
[[nodiscard]] std::vector<PastToolCall> pastToolCalls(Database &database, const std::string &userId,
                                                      const std::string &sessionId, std::size_t limit);

// Records the key of a request that starts a reply; false when the caller sent it before.
// Keys older than a week are let go.
[[nodiscard]] bool claimChatRequestKey(Database &database, const std::string &userId,
                                       const std::string &key, std::int64_t nowMs);

} // namespace server
