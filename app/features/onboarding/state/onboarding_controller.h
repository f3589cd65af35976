#pragma once
// Whether the signed-in user has finished onboarding: computed at once from the device (a local
// per-user flag, or a restored session), then reconciled with the server's
// "sidebar_config"."onboarding_completed" in the background.

#include "app/core/api/http_client.h"
#include "app/models/auth.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/json/json.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace onboarding {

using toolkit::json::Json;
using toolkit::state::Ref;

struct OnboardingState {
    bool completed = false;
    std::optional<QString> forUserId; // whose state `completed` is; none while undecided

    // Known for `userId`: the router counts it only then.
    [[nodiscard]] bool settledFor(const std::optional<QString> &userId) const
    {
        return forUserId && userId && *forUserId == *userId;
    }
    // "OnboardingState(completed: true, forUserId: u1)"
    [[nodiscard]] QString toString() const;
    friend bool operator==(const OnboardingState &, const OnboardingState &) = default;
};

// True only when "sidebar_config" is an object whose "onboarding_completed" is exactly true.
[[nodiscard]] bool serverSaysCompleted(const Json &preferences);
// The one body the client ever sends for the server flag.
[[nodiscard]] Json completedBody();

// The boolean preference "onboarding_completed_<userId>": absent, false or true.
class OnboardingLocalFlag final {
public:
    explicit OnboardingLocalFlag(toolkit::prefs::PreferenceStore &store) : m_store(&store) {}

    [[nodiscard]] static QString keyFor(const QString &userId);
    [[nodiscard]] std::optional<bool> read(const QString &userId) const;
    void markCompleted(const QString &userId);
    // An existing value (false or true) stays.
    void markNotCompletedIfAbsent(const QString &userId);

private:
    toolkit::prefs::PreferenceStore *m_store;
};

// What the controller needs of the session, the server and the local store; tests replace it.
struct OnboardingWiring final {
    std::function<models::AuthState(const Ref &)> watchAuth;
    std::function<models::AuthState(const Ref &)> readAuth;
    // Whether this run's session was restored from secure storage at start.
    std::function<bool(const Ref &)> sessionRestored;
    std::function<std::shared_ptr<api::HttpClient>(const Ref &)> client;
    // Throws when the store cannot be had.
    std::function<toolkit::prefs::PreferenceStore &(const Ref &)> store;
};

class OnboardingWiringNotifier final
    : public toolkit::state::Notifier<std::shared_ptr<const OnboardingWiring>> {
public:
    void set(OnboardingWiring wiring)
    {
        setState(std::make_shared<const OnboardingWiring>(std::move(wiring)));
    }

protected:
    std::shared_ptr<const OnboardingWiring> build() override;
};

extern const toolkit::state::NotifierUnit<OnboardingWiringNotifier> onboardingWiringProvider;

class OnboardingController final : public toolkit::state::Notifier<OnboardingState>,
                                   public std::enable_shared_from_this<OnboardingController> {
public:
    // Sets the state and the local flag to finished, then writes the server flag (best effort).
    // A reconciliation still running is made stale, so it cannot take the finish back.
    QCoro::Task<> complete();

protected:
    OnboardingState build() override;

private:
    QCoro::Task<> reconcile(QString userId, std::optional<bool> local);
    [[nodiscard]] OnboardingLocalFlag localFlag() const;

    std::shared_ptr<const OnboardingWiring> m_wiring;
    // Renewed by every build and by complete(): a reconciliation whose guard died is stale.
    toolkit::async::Lifetime m_reconciling;
};

extern const toolkit::state::NotifierUnit<OnboardingController> onboardingControllerProvider;

// Usage events: built and handed to no receiver; nothing leaves the device.
[[nodiscard]] Json usageEvent(const QString &name, const Json &properties = Json());
void trackUsage(const QString &name, const Json &properties = Json());
void trackOnboardingStep(const QString &step);
void trackWelcomeShown();
void trackOnboardingCompleted();

} // namespace onboarding
