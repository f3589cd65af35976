/*
 * Decides in three layers where a location should lead: routerRedirect reduces the two states to
 * plain flags, redirectForSession applies the sign-in rules, and redirectForOnboarding handles
 * users who are signed in. An empty result means the location stands. "/" is the waiting place
 * while an answer is still open. A target passed in again with the same states gives no further
 * redirect: signed out, "/notes" leads to "/login", which stands.
 */
#include "app/features/navigation/state/route_redirects.h"

namespace navigation {

namespace {

const QString kRoot = QStringLiteral("/");
const QString kLogin = QStringLiteral("/login");
const QString kRegister = QStringLiteral("/register");
const QString kOnboarding = QStringLiteral("/onboarding");
const QString kToday = QStringLiteral("/tasks/today");

} // namespace

std::optional<QString> redirectForOnboarding(const QString &location, bool completed, bool settled)
{
    if (location == kRoot) {
        if (!settled)
            return std::nullopt;
        return completed ? kToday : kOnboarding;
    }
    if (settled && !completed && location != kOnboarding)
        return kOnboarding;
    if (completed && location == kOnboarding)
        return kToday;
    return std::nullopt;
}

std::optional<QString> redirectForSession(bool signedIn, const QString &location, bool completed,
                                          bool settled)
{
    const bool accountPage = location == kLogin || location == kRegister;
    if (location == kRoot)
        return signedIn ? redirectForOnboarding(kRoot, completed, settled) : std::optional(kLogin);
    if (signedIn && accountPage) {
        // Whether onboarding is done is not known yet, so the user waits at "/" until a later run
        // can choose between Today and onboarding.
        if (!settled)
            return kRoot;
        return completed ? kToday : kOnboarding;
    }
    if (signedIn) {
        if (auto next = redirectForOnboarding(location, completed, settled))
            return next;
        // Comes after the onboarding rule, so a user who has not finished onboarding is sent there
        // first.
        if (location == QStringLiteral("/home") || location == QStringLiteral("/tasks"))
            return kToday;
        return std::nullopt;
    }
    if (!accountPage)
        return kLogin;
    return std::nullopt;
}

std::optional<QString> routerRedirect(const models::AuthState &auth,
                                      const onboarding::OnboardingState &onboarding,
                                      const QString &path)
{
    // "/" itself must be let through here, or it would redirect to itself.
    if (auth.status == models::AuthStatus::unknown)
        return path == kRoot ? std::nullopt : std::optional(kRoot);
    const bool signedIn = auth.status == models::AuthStatus::authenticated;
    std::optional<QString> userId;
    if (signedIn && auth.user)
        userId = auth.user->id;
    const bool settled = onboarding.settledFor(userId);
    // Tying this to settled means the rules below never see completed as true while settled is
    // false.
    const bool completed = settled && onboarding.completed;
    return redirectForSession(signedIn, path, completed, settled);
}

} // namespace navigation
