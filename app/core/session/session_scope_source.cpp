/*
 * Builds the current session scope on request from the server key, the user id and a generation
 * counter. Each sign-in, each sign-out of a signed-in user and each close raises the counter, so a
 * scope stamped earlier carries an older number even when the same user returns.
 */
#include "app/core/session/session_scope_source.h"

namespace session {

void SessionScopeSource::setServer(Server server)
{
    m_server = std::move(server);
    // The stored key came from the old server's keyOf and may differ under the new one.
    m_lastKey.reset();
}

QString SessionScopeSource::baseUrl() const
{
    return m_server.baseUrl ? m_server.baseUrl() : QString();
}

QString SessionScopeSource::serverKeyOf(const QString &url) const
{
    if (m_lastKey && m_lastKey->first == url)
        return m_lastKey->second;
    const QString key = m_server.keyOf ? m_server.keyOf(url) : url;
    m_lastKey = std::make_pair(url, key);
    return key;
}

SessionScope SessionScopeSource::current() const
{
    return SessionScope{serverKeyOf(baseUrl()), m_userId, m_generation};
}

void SessionScopeSource::startSession(const QString &userId)
{
    m_userId = userId;
    ++m_generation;
}

void SessionScopeSource::endSession()
{
    if (m_userId.isEmpty())
        return;
    m_userId.clear();
    ++m_generation;
}

void SessionScopeSource::close()
{
    m_closed = true;
    m_userId.clear();
    ++m_generation;
}

} // namespace session
