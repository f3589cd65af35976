#include "app/core/storage/mirrored_config.h"

#include "app/core/storage/completion.h"

#include <utility>
#include <vector>

namespace storage {

namespace {

Json valueAt(const Json &entries, const std::string &key)
{
    const Json *value = entries.is_object() ? toolkit::json::member(entries, key) : nullptr;
    return value ? *value : Json(nullptr);
}

Json applied(Json entries, const Json &changes)
{
    if (!entries.is_object())
        entries = Json::object();
    for (const auto &[key, value] : changes.items()) {
        if (value.is_null())
            entries.erase(key);
        else
            entries[key] = value;
    }
    return entries;
}

} // namespace

bool MirroredConfig::enter(MirrorScope scope)
{
    m_scope = std::move(scope);
    // An earlier build's read never lands, so what it began before no longer matters.
    m_changedAt.clear();
    // Saved for a sign-in that did not prove their user: the server may hold newer choices.
    if (!m_waiting.empty() && m_scope.user != m_waitingUser) {
        m_waiting = Json::object();
        m_waitingBefore = Json::object();
        m_waitingUser.reset();
    }
    return !m_waiting.empty() && m_scope.proven;
}

void MirroredConfig::stamp(const Json &changes)
{
    ++m_changes;
    for (const auto &[key, value] : changes.items())
        m_changedAt[key] = m_changes;
}

QCoro::Task<bool> MirroredConfig::write(toolkit::async::Lifetime::Guard owner, Json changes)
{
    if (!owner)
        co_return false;
    if (!changes.is_object() || changes.empty())
        co_return true;
    const Json before = m_hooks.shown();
    stamp(changes);
    m_hooks.show(applied(before, changes), changes);
    if (m_scope.user && !m_scope.proven) {
        for (const auto &[key, value] : changes.items()) {
            if (!m_waitingBefore.contains(key))
                m_waitingBefore[key] = valueAt(before, key);
            m_waiting[key] = value;
        }
        m_waitingUser = m_scope.user;
        co_return true;
    }
    const std::optional<QString> user = m_scope.user;
    QCoro::Task<bool> pushing = pushTracked(owner, changes);
    const bool kept = co_await std::move(pushing);
    if (kept || !owner || m_scope.user != user)
        co_return kept;
    takeBack(changes, before);
    co_return false;
}

QCoro::Task<> MirroredConfig::sendWaiting(toolkit::async::Lifetime::Guard owner)
{
    if (!owner || m_sendingWaiting || m_waiting.empty() || !m_scope.proven
        || m_scope.user != m_waitingUser)
        co_return;
    const Json entries = m_waiting;
    const Json before = m_waitingBefore;
    const std::optional<QString> user = m_scope.user;
    m_sendingWaiting = true;
    stamp(entries);
    QCoro::Task<bool> pushing = pushTracked(owner, entries);
    const bool kept = co_await std::move(pushing);
    if (!owner)
        co_return;
    m_sendingWaiting = false;
    // Sent or refused, they wait no longer; one changed again meanwhile waits on.
    for (const auto &[key, value] : entries.items()) {
        const auto at = m_waiting.find(key);
        if (at != m_waiting.end() && *at == value) {
            m_waiting.erase(key);
            m_waitingBefore.erase(key);
        }
    }
    if (m_waiting.empty())
        m_waitingUser.reset();
    if (!kept && m_scope.user == user)
        takeBack(entries, before);
}

QCoro::Task<bool> MirroredConfig::pushTracked(toolkit::async::Lifetime::Guard owner, Json changes)
{
    // Two sends of an entry in flight at once may reach the server in either order.
    const auto mine = std::make_shared<Completion>();
    std::vector<std::shared_ptr<Completion>> earlier;
    for (const auto &[key, value] : changes.items()) {
        std::shared_ptr<Completion> &last = m_lastSendOf[key];
        if (last)
            earlier.push_back(last);
        last = mine;
    }
    for (const std::shared_ptr<Completion> &send : earlier)
        co_await *send;
    bool kept = false;
    if (owner) {
        QCoro::Task<bool> pushing = m_hooks.push(changes);
        kept = co_await std::move(pushing);
    }
    if (owner)
        for (const auto &[key, value] : changes.items())
            if (const auto at = m_lastSendOf.find(key); at != m_lastSendOf.end() && at->second == mine)
                m_lastSendOf.erase(at);
    mine->complete();
    co_return kept;
}

void MirroredConfig::takeBack(const Json &changes, const Json &before)
{
    const Json now = m_hooks.shown();
    Json restore = Json::object();
    for (const auto &[key, value] : changes.items())
        if (valueAt(now, key) == value)
            restore[key] = valueAt(before, key);
    if (!restore.empty())
        m_hooks.show(applied(now, restore), restore);
}

QCoro::Task<std::optional<Json>> MirroredConfig::read(toolkit::async::Lifetime::Guard build,
                                                      QCoro::Task<std::optional<Json>> fetching)
{
    const quint64 since = m_changes;
    // What was being sent as the read began may have reached the server after it answered.
    std::vector<std::string> sendingAtStart;
    for (const auto &[key, send] : m_lastSendOf)
        sendingAtStart.push_back(key);
    std::optional<Json> remote = co_await std::move(fetching);
    if (!build || !remote || !remote->is_object())
        co_return std::nullopt;
    const Json now = m_hooks.shown();
    Json entries = std::move(*remote);
    const auto keepShown = [&entries, &now](const std::string &key) {
        const Json value = valueAt(now, key);
        if (value.is_null())
            entries.erase(key);
        else
            entries[key] = value;
    };
    for (const auto &[key, at] : m_changedAt)
        if (at > since)
            keepShown(key);
    for (const auto &[key, value] : m_waiting.items())
        keepShown(key);
    for (const std::string &key : sendingAtStart)
        keepShown(key);
    co_return entries;
}

} // namespace storage
