#pragma once
// Pull-to-refresh of any screen: while a user is signed in (the window's session scope has one),
// every collection some feature registered is refreshed silently, then the units derived from
// them are rebuilt.

#include "toolkit/state/state.h"

#include <QCoroTask>

namespace core::sync {

class RefreshAll final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // Returns once every refresh has ended; does nothing while signed out.
    QCoro::Task<> refresh();

protected:
    toolkit::state::Nothing build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<RefreshAll> refreshAllProvider;

} // namespace core::sync
