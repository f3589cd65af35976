/*
 * Logs each saved or removed entity, collects its entity key and then runs the registered effects;
 * publishOnCommit later passes the collected keys to the hub.
 */
#include "server/http/write_scope.h"

namespace server {

WriteScope::WriteScope(Database &database, const std::string &userId, std::int64_t nowMs,
                       const WriteEffects *effects)
    : m_database(database)
    , m_userId(userId)
    , m_now(nowMs)
    , m_effects(effects)
{
}

void WriteScope::changed(std::string_view entityKey, std::string_view entityId)
{
    recordChange(m_database, m_userId, entityKey, entityId, false, m_now);
    m_keys.emplace(entityKey);
    if (m_effects)
        m_effects->changed(*this, entityKey, entityId);
}

void WriteScope::removed(std::string_view entityKey, std::string_view entityId)
{
    recordChange(m_database, m_userId, entityKey, entityId, true, m_now);
    m_keys.emplace(entityKey);
    if (m_effects)
        m_effects->removed(*this, entityKey, entityId);
}

void WriteScope::publishOnCommit(ChangeHub &hub) const
{
    if (m_keys.empty())
        return;
    // Copies the user id and keys because the scope made by runWrite is gone when the outermost
    // commit runs this. The hub is held by reference and must still exist.
    m_database.afterCommit([&hub, userId = m_userId, keys = m_keys] { hub.publish(userId, keys); });
}

} // namespace server
