#pragma once
// Where a location goes instead, by sign-in and onboarding: pure rules over the two states.

#include "app/features/onboarding/onboarding_module.h"
#include "app/models/auth.h"

#include <QString>

#include <optional>

namespace navigation {

// At "/": the onboarding page or Today once settled; otherwise elsewhere only away from or
// into "/onboarding".
[[nodiscard]] std::optional<QString> redirectForOnboarding(const QString &location, bool completed,
                                                           bool settled);
[[nodiscard]] std::optional<QString> redirectForSession(bool signedIn, const QString &location,
                                                        bool completed, bool settled);
// The router-wide rule: `path` is the matched location without its query.
[[nodiscard]] std::optional<QString> routerRedirect(const models::AuthState &auth,
                                                    const onboarding::OnboardingState &onboarding,
                                                    const QString &path);

} // namespace navigation
