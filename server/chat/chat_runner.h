#pragma once
// One reply of the assistant as events: "session_info", "message_saved" (a reply to a message),
// per call ["tool_approval_required", the wait] "tool_call_start" and "tool_call_result", the
// words as "content_delta" one at a time, and "message_complete" once the reply is stored.
//
// A write asks first unless the caller's permission for it is "always_allow" ("always_deny"
// refuses it as "permission_denied"); an approval not given within the server's wait is
// "approval_timeout", and while one is awaited "session_info" goes out every 20 s. After the
// server's number of rounds (one call each) the rest of the plan is kept for "/continue" and
// "tool_limit_reached" comes before "message_complete". When the peer has gone (a write fails,
// as after Stop), what was sent and the calls that finished are stored, and nothing more runs.

#include "server/chat/chat_planner.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace server {

class Database;
struct ServerContext;

// Sends one event; false once the peer has gone.
using ReplyEventSink = std::function<bool(const Json &event)>;

struct ReplyEnvironment final {
    ServerContext &context;
    std::string userId;
    std::string sessionId;
    ReplyEventSink send;
};

// The reply to the user message just stored.
void replyToMessage(const ReplyEnvironment &reply, const std::string &messageId, const std::string &content,
                    const std::vector<ChatMention> &mentions);
// The rest of the session's paused reply, or the error "There is nothing to continue.".
void continueReply(const ReplyEnvironment &reply);

// What the planner reads of the caller (the caller holds a transaction).
[[nodiscard]] PlannerInput plannerInput(Database &database, const std::string &userId, const std::string &sessionId,
                                        const std::string &content, const std::vector<ChatMention> &mentions,
                                        std::int64_t nowMs);

inline constexpr auto kSessionInfoInterval = std::chrono::seconds(20);

} // namespace server
