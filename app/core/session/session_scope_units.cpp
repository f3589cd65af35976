#include "app/core/session/session_scope_units.h"

namespace session {

const toolkit::state::NotifierUnit<SessionScopeNotifier> sessionScopeProvider(
    QStringLiteral("sessionScopeProvider"), toolkit::state::Life::Kept);

} // namespace session
