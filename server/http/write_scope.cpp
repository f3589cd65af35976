#include "server/http/write_scope.h"

#include "server/knowledge/learner.h"
#include "server/links/link_text.h"
#include "server/links/link_upkeep.h"
#include "server/search/search_indexer.h"

namespace server {

WriteScope::WriteScope(Database &database, const std::string &userId, std::int64_t nowMs)
    : m_database(database)
    , m_userId(userId)
    , m_now(nowMs)
{
}

void WriteScope::changed(std::string_view entityKey, std::string_view entityId)
{
    recordChange(m_database, m_userId, entityKey, entityId, false, m_now);
    searchIndexer().changed(m_database, m_userId, entityKey, entityId);
    m_keys.emplace(entityKey);
    if (entityKey == "tasks" || entityKey == "notes") {
        const std::vector<std::string> lines =
            itemTextLines(m_database, m_userId, entityKey == "tasks" ? "task" : "note", std::string(entityId));
        keepLinksOf(*this, entityKey, entityId, lines);
        learnFromLines(*this, lines);
    }
}

void WriteScope::removed(std::string_view entityKey, std::string_view entityId)
{
    recordChange(m_database, m_userId, entityKey, entityId, true, m_now);
    searchIndexer().removed(m_database, m_userId, entityKey, entityId);
    m_keys.emplace(entityKey);
    dropLinksOf(*this, entityKey, entityId);
}

void WriteScope::publishOnCommit(ChangeHub &hub) const
{
    if (m_keys.empty())
        return;
    m_database.afterCommit([&hub, userId = m_userId, keys = m_keys] { hub.publish(userId, keys); });
}

} // namespace server
