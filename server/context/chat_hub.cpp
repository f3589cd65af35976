/*
 * Keeps what chat requests on different threads share, all under m_mutex: which replies run, which
 * tool calls await approval, and one script per user. A reply goes from startReply to endReply; an
 * approval from expectApproval through waitForApproval and answerApproval to forgetApproval.
 */
#include "server/context/chat_hub.h"

#include <algorithm>

namespace server {

ChatHub::Start ChatHub::startReply(const std::string &userId, const std::string &sessionId)
{
    const std::lock_guard lock(m_mutex);
    if (m_running.count({userId, sessionId}))
        return Start::sessionBusy;
    // Both limits are checked before anything is counted, so a refused start needs no endReply.
    if (m_runningTotal >= maximumChatReplies || m_runningPerUser[userId] >= maximumChatRepliesPerUser)
        return Start::tooMany;
    m_running.insert({userId, sessionId});
    ++m_runningPerUser[userId];
    ++m_runningTotal;
    return Start::started;
}

void ChatHub::endReply(const std::string &userId, const std::string &sessionId)
{
    const std::lock_guard lock(m_mutex);
    // A reply that isn't running changes nothing, so a second endReply can't lower the counts
    // twice.
    if (!m_running.erase({userId, sessionId}))
        return;
    if (--m_runningPerUser[userId] <= 0)
        m_runningPerUser.erase(userId);
    --m_runningTotal;
}

void ChatHub::expectApproval(const ApprovalKey &key, std::string toolName)
{
    const std::lock_guard lock(m_mutex);
    // Must come before the user can answer, as answerApproval turns down unknown keys. Expecting
    // the same key again clears its earlier answer.
    m_waiting[key] = Waiting{std::move(toolName), std::nullopt};
}

std::optional<ApprovalAnswer> ChatHub::waitForApproval(const ApprovalKey &key,
                                                       std::chrono::steady_clock::time_point until,
                                                       const std::function<bool()> &stopping)
{
    std::unique_lock lock(m_mutex);
    while (true) {
        const auto found = m_waiting.find(key);
        if (found == m_waiting.end())
            return std::nullopt;
        // Looked at before the deadline, so an answer that came just in time still counts. The
        // entry stays until forgetApproval.
        if (found->second.answer)
            return found->second.answer;
        const auto now = std::chrono::steady_clock::now();
        // `stopping` runs with the lock held, so it must be quick and not call the hub.
        if (now >= until || (stopping && stopping()))
            return std::nullopt;
        // Waits at most 250 ms at a time, because nothing signals a change in `stopping`.
        m_answered.wait_until(lock, std::min(until, now + std::chrono::milliseconds(250)));
    }
}

std::optional<std::string> ChatHub::answerApproval(const ApprovalKey &key, ApprovalAnswer answer)
{
    std::optional<std::string> tool;
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_waiting.find(key);
        // Only the first answer counts; a later one gets nothing back, like an unknown key.
        if (found == m_waiting.end() || found->second.answer)
            return std::nullopt;
        found->second.answer = std::move(answer);
        tool = found->second.toolName;
    }
    m_answered.notify_all();
    return tool;
}

void ChatHub::forgetApproval(const ApprovalKey &key)
{
    const std::lock_guard lock(m_mutex);
    m_waiting.erase(key);
}

void ChatHub::setScript(const std::string &userId, ChatScript script)
{
    const std::lock_guard lock(m_mutex);
    m_scripts[userId] = std::move(script);
}

std::optional<ChatScript> ChatHub::takeScript(const std::string &userId)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_scripts.find(userId);
    if (found == m_scripts.end())
        return std::nullopt;
    // Moved out and erased under one lock, so each script is taken once.
    ChatScript script = std::move(found->second);
    m_scripts.erase(found);
    return script;
}

} // namespace server
