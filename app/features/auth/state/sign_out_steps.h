#pragma once
// Sign-out work of features the session layer does not know (closing other windows, say): a
// feature's module adds its step once at start-up, and every window's sign-out runs the steps
// with that window's container, after the environment's own sign-out hooks.

#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <vector>

namespace auth {

using SignOutStep = std::function<QCoro::Task<>(toolkit::state::Container &container)>;

// In the order added; adding under a label already there replaces that step.
void addSignOutStep(const QString &label, SignOutStep step);
[[nodiscard]] std::vector<SignOutStep> signOutSteps();

} // namespace auth
