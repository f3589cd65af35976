#pragma once
// Pull-to-refresh of any screen: while signed in, every collection some feature registered is
// refreshed silently, then the units derived from them are rebuilt.

#include "toolkit/state/state.h"

#include <QCoroTask>

namespace goals {

class GlobalRefresh final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // Returns once every refresh has ended; does nothing while signed out.
    QCoro::Task<> refresh();

protected:
    toolkit::state::Nothing build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<GlobalRefresh> globalRefreshProvider;

} // namespace goals
