#pragma once
// What the assistant's replies share across worker threads: which sessions have a reply running
// (one per session, and a bounded number in all, since each holds a worker for as long as it
// streams), the approvals replies wait for, and the scripts tests hand the next reply.
// Thread-safe.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace server {

// Each running reply holds a worker thread: the pool keeps this many more than the event
// streams and the other requests need, so an approval always finds one.
constexpr int maximumChatRepliesPerUser = 4;
constexpr int maximumChatReplies = 16;

struct ApprovalAnswer final {
    bool approved = false;
    std::optional<std::string> remember; // "always_allow" or "always_deny"
};

// The bytes a test wants the caller's next reply to write, one frame at a time.
struct ChatScript final {
    std::vector<std::string> frames;
    int delayMs = 0;    // between two frames
    int hangSeconds = 0; // after the last frame, before the reply ends
};

class ChatHub final {
public:
    enum class Start { started, sessionBusy, tooMany };
    // Claims the session for a reply; endReply gives it back.
    [[nodiscard]] Start startReply(const std::string &userId, const std::string &sessionId);
    void endReply(const std::string &userId, const std::string &sessionId);

    struct ApprovalKey final {
        std::string userId;
        std::string sessionId;
        std::string callId;
        friend bool operator<(const ApprovalKey &a, const ApprovalKey &b)
        {
            return std::tie(a.userId, a.sessionId, a.callId) < std::tie(b.userId, b.sessionId, b.callId);
        }
    };
    // A reply now waits for the answer to the call of that tool.
    void expectApproval(const ApprovalKey &key, std::string toolName);
    // The answer once given, or none when `until` came first or `stopping` turned true (asked
    // every quarter of a second). The call stays expected until forgetApproval.
    [[nodiscard]] std::optional<ApprovalAnswer>
    waitForApproval(const ApprovalKey &key, std::chrono::steady_clock::time_point until,
                    const std::function<bool()> &stopping);
    // The tool whose call took the answer; none when no reply waits for one (nothing expected,
    // or already answered).
    [[nodiscard]] std::optional<std::string> answerApproval(const ApprovalKey &key, ApprovalAnswer answer);
    void forgetApproval(const ApprovalKey &key);

    void setScript(const std::string &userId, ChatScript script);
    [[nodiscard]] std::optional<ChatScript> takeScript(const std::string &userId);

private:
    struct Waiting final {
        std::string toolName;
        std::optional<ApprovalAnswer> answer;
    };

    std::mutex m_mutex;
    std::condition_variable m_answered;
    std::set<std::pair<std::string, std::string>> m_running; // (user, session)
    std::map<std::string, int> m_runningPerUser;
    int m_runningTotal = 0;
    std::map<ApprovalKey, Waiting> m_waiting;
    std::map<std::string, ChatScript> m_scripts;
};

} // namespace server
