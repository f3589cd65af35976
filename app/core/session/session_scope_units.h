#pragma once
// The window's session scope source as a unit. Its state is one source for the window's life:
// the start-up sets its server, the authentication state moves it on, and the client, the
// entity cache and the list sources read it. It is closed when the unit goes with its container.

#include "app/core/session/session_scope_source.h"
#include "toolkit/state/state.h"

#include <memory>

namespace session {

class SessionScopeNotifier final
    : public toolkit::state::Notifier<std::shared_ptr<SessionScopeSource>> {
protected:
    std::shared_ptr<SessionScopeSource> build() override;
};

extern const toolkit::state::NotifierUnit<SessionScopeNotifier> sessionScopeProvider;

} // namespace session
