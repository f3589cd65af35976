/*
 * Runs the hooks on a user's first call only; the lock covers just m_seen, so slow hooks block no
 * other caller.
 */
#include "server/context/first_calls.h"

namespace server {

void FirstCalls::called(ServerContext &context, const std::string &userId)
{
    if (m_hooks.empty())
        return;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_seen.insert(userId).second)
            return;
    }
    for (const Hook &hook : m_hooks)
        hook(context, userId);
}

} // namespace server
