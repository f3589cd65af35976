#include "app/core/session/session_scope_units.h"

namespace session {

std::shared_ptr<SessionScopeSource> SessionScopeNotifier::build()
{
    auto source = std::make_shared<SessionScopeSource>();
    // Requests and cache writes on their way keep the source past the container: closed, it
    // tells them their session ended before they reach the container's units again.
    ref().onDispose([source] { source->close(); });
    return source;
}

const toolkit::state::NotifierUnit<SessionScopeNotifier> sessionScopeProvider(
    QStringLiteral("sessionScopeProvider"), toolkit::state::Life::Kept);

} // namespace session
