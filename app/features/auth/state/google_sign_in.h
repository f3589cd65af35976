#pragma once
// Sign-in with Google: the server brokers the exchange, this side asks for the authorization
// address, sends the user to the system browser and waits (at most 15 minutes) for the browser
// to come back through "varnoset://auth/google/callback". The code and state of that link are
// traded, with a nonce only this instance knows, for the product's own session.

#include "app/core/services/external_link.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace auth {

inline const QString kGoogleBrowserFailedText =
    QStringLiteral("Could not open the browser to sign in with Google.");
inline const QString kGoogleStartFailedText = QStringLiteral("Could not start Google sign-in.");
inline const QString kGoogleTimedOutText =
    QStringLiteral("That took too long. Try signing in with Google again.");
inline const QString kGoogleCallbackErrorText =
    QStringLiteral("Google did not finish signing you in. Try again.");
inline const QString kGoogleForeignLinkText =
    QStringLiteral("That sign-in link did not come from this app. Try again.");
inline const QString kGoogleRejectedText =
    QStringLiteral("That sign-in could not be completed. Start again.");
inline const QString kGoogleFinishFailedText =
    QStringLiteral("Could not finish signing in with Google.");

struct GoogleSignInState final {
    // Starting, waiting for the browser, or completing.
    bool busy = false;
    // Shown under the button.
    std::optional<QString> error;

    friend bool operator==(const GoogleSignInState &, const GoogleSignInState &) = default;
};

// 32 bytes of the system's secure random source, base64url with padding (44 characters).
[[nodiscard]] QString makeClientNonce();

// Opens an address outside the application; true when the system could.
using UrlOpener = std::function<QCoro::Task<bool>(QUrl)>;
// The system browser through the external-link service.
extern const toolkit::state::ComputedUnit<UrlOpener> urlOpenerProvider;

// True only when the server answers that Google sign-in is enabled; false on any failure.
extern const toolkit::state::AsyncUnit<bool> googleSignInAvailableProvider;

// At most one attempt at a time. While an attempt waits for the browser the unit is kept alive,
// so a link that arrives after the sign-in screen went still finds it.
class GoogleSignInController final : public toolkit::state::Notifier<GoogleSignInState>,
                                     public std::enable_shared_from_this<GoogleSignInController> {
public:
    static constexpr std::chrono::seconds kBrowserTimeout{900};

    // True when the browser was opened; a failure becomes the state's error.
    [[nodiscard]] QCoro::Task<bool> start();
    void cancel(std::optional<QString> error = std::nullopt);
    // True when signed in; a failure becomes the state's error.
    [[nodiscard]] QCoro::Task<bool> completeFromLink(QString code, QString state);
    // The callback link's "error".
    void handleCallbackError(const QString &error);
    void onTimeout();

    // A nonce waits for the browser.
    [[nodiscard]] bool hasPendingAttempt() const { return m_pendingNonce.has_value(); }

protected:
    GoogleSignInState build() override;

private:
    void resetAttempt();
    void releaseKeepAlive();

    std::optional<QString> m_pendingNonce;
    std::optional<toolkit::state::KeepAliveLink> m_keepAlive;
    toolkit::time::Timer m_timeout;
    // Renewed with every reset, so a late step of an abandoned attempt knows it is stale.
    toolkit::async::Lifetime m_attempt;
};

extern const toolkit::state::NotifierUnit<GoogleSignInController> googleSignInControllerProvider;

// What a "varnoset" launch link asks of the sign-in, when it is the Google callback.
struct GoogleCallbackLink final {
    // With both "code" and "state" it completes; otherwise it carries "error".
    std::optional<QString> code;
    std::optional<QString> state;
    std::optional<QString> error;

    [[nodiscard]] bool completes() const { return code && state; }
};

// The callback when the link is "varnoset" scheme, path "auth/google/callback" (trailing
// slashes ignored) with "code" and "state" or with "error"; none for any other link.
[[nodiscard]] std::optional<GoogleCallbackLink> parseGoogleCallbackLink(const QUrl &link);

// The error link: ignored unless an attempt is pending.
void handleGoogleSignInCallback(toolkit::state::Container &container, const QString &error);

// The completion link, in the root screen: a failure shows the controller's error as a notice
// (4 s) while the root screen is still there.
QCoro::Task<> completeSignInLink(toolkit::state::Container &container, QObject *rootScreen,
                                 services::ErrorToast toast, QString code, QString state);

inline constexpr std::chrono::milliseconds kGoogleSignInToastDuration{4000};

// For the launch-link service: handles the link when it is the Google callback (true), and
// leaves every other link alone (false).
bool handleGoogleLaunchLink(toolkit::state::Container &container, QObject *rootScreen,
                            services::ErrorToast toast, const QUrl &link);

} // namespace auth
