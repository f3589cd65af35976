/*
 * Starts and replaces the shared token that the weak references in guards watch.
 */
#include "toolkit/async/lifetime.h"

namespace toolkit::async {

Lifetime::Lifetime() : m_token(std::make_shared<const int>(0)) {}

void Lifetime::renew()
{
    // Dropping the old token's sole owner expires the guards that watch it.
    m_token = std::make_shared<const int>(0);
}

} // namespace toolkit::async
