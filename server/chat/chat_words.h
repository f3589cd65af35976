#pragma once
// What a reply says at its end, from its plan and how its calls went: in words, never code
// words, the same words for the same outcomes.

#include "server/chat/chat_planner.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

// One call of a reply as it went.
struct ReplyCall final {
    std::string id;
    std::string tool;
    Json arguments = Json::object();
    Json result = nullptr;            // when it ran
    std::optional<std::string> error; // "permission_denied", "approval_timeout" or what went wrong
};

struct ReplyProgress final {
    bool paused = false; // calls are left for "/continue"
};

[[nodiscard]] std::string replyWords(const ReplyPlan &plan, const std::vector<ReplyCall> &calls,
                                     const ReplyProgress &progress);

// The rest of a paused plan, with what its words will need to know of the calls made so far.
[[nodiscard]] ReplyPlan restOfPlan(const ReplyPlan &plan, const std::vector<ReplyCall> &made, std::size_t next);

// The words one at a time as the stream sends them: each after the first with the space (or
// line break) before it.
[[nodiscard]] std::vector<std::string> wordPieces(const std::string &text);

} // namespace server
