/*
 * Runs a browser sign-in in two halves joined by a pending nonce. The first half makes the nonce,
 * asks the repository for an address and opens it; the second starts when a callback link arrives,
 * which is parsed and then either completes the sign-in or reports an error. A guard on the
 * current attempt tells a resumed coroutine that it has been replaced, and a keep-alive holds the
 * controller while the browser is in use. The resulting session is handed to the authentication
 * state.
 */
#include "app/features/auth/state/google_sign_in.h"

#include "app/core/api/api_error.h"
#include "app/features/auth/state/auth_repository.h"
#include "app/features/auth/state/auth_state.h"
#include "toolkit/async/detached.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <array>

namespace auth {

namespace ts = toolkit::state;

namespace {

const QString kGoogleTag = QStringLiteral("[AuthState] ");

QCoro::Task<bool> openInBrowser(QUrl address)
{
    auto opening = services::launchExternalUrl(std::move(address));
    const bool opened = co_await std::move(opening);
    co_return opened;
}

QCoro::Task<bool> readAvailability(std::shared_ptr<AuthRepository> repository)
{
    bool enabled = false;
    try {
        auto call = repository->isGoogleSignInEnabled();
        enabled = co_await std::move(call);
    } catch (...) {
        // Any failure reads as "not available", so watchers get false rather than an error.
        enabled = false;
    }
    co_return enabled;
}

// The session outlives the sign-in unit: the authentication state is kept, this unit is not.
QCoro::Task<> handOverSession(std::shared_ptr<AuthStateNotifier> session,
                              models::GoogleSignInResult result)
{
    // Both parameters are held by value in this coroutine's frame, so they last until setSession()
    // ends although the caller has moved on.
    auto step = session->setSession(result.accessToken, result.refreshToken, result.user);
    co_await std::move(step);
}

} // namespace

// Eight 32-bit words from the system generator make 32 random bytes, which become 44 URL-safe
// characters including one "=" of padding.
QString makeClientNonce()
{
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char *>(words.data()),
                           qsizetype(words.size() * sizeof(quint32)));
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

const ts::ComputedUnit<UrlOpener> urlOpenerProvider(QStringLiteral("urlOpenerProvider"),
                                                    ts::Life::Kept, [](ts::Ref) {
                                                        return UrlOpener(openInBrowser);
                                                    });

const ts::AsyncUnit<bool> googleSignInAvailableProvider(
    QStringLiteral("googleSignInAvailableProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return readAvailability(ref.watch(authRepositoryProvider)); },
    ts::neverRetry);

// ---- GoogleSignInController ----------------------------------------------------------------

GoogleSignInState GoogleSignInController::build()
{
    // The weak pointer keeps this callback from holding the controller alive. Renewing the attempt
    // makes a start() that is still waiting give up when it resumes.
    ref().onDispose([weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            self->m_timeout.cancel();
            self->m_attempt.renew();
            self->m_pendingNonce.reset();
            self->m_keepAlive.reset();
        }
    });
    return GoogleSignInState();
}

void GoogleSignInController::releaseKeepAlive()
{
    if (m_keepAlive)
        m_keepAlive->close();
    m_keepAlive.reset();
}

void GoogleSignInController::resetAttempt()
{
    // After this the old attempt's guard is false, a late link finds no nonce and the timeout no
    // longer fires.
    m_attempt.renew();
    m_pendingNonce.reset();
    m_timeout.cancel();
    releaseKeepAlive();
}

QCoro::Task<bool> GoogleSignInController::start()
{
    auto self = shared_from_this();
    const auto guard = self->lifetime();
    if (!guard)
        co_return false;
    self->resetAttempt();
    // Taken after the reset, which renews the attempt; a guard taken before it would already be
    // stale.
    const auto attempt = self->m_attempt.guard();
    self->setState(GoogleSignInState{true, std::nullopt});

    std::optional<QString> failure;
    try {
        const QString nonce = makeClientNonce();
        const auto repository = self->ref().read(authRepositoryProvider);
        const UrlOpener opener = self->ref().read(urlOpenerProvider);
        auto call = repository->startGoogleSignIn(nonce);
        const QString address = co_await std::move(call);
        // Cancelled meanwhile, started again, or the screen went: this attempt ends quietly.
        if (!attempt || !guard)
            co_return false;
        // Set before the browser opens, so that even a link that returns while the opener is still
        // being awaited finds its nonce.
        self->m_pendingNonce = nonce;
        // The unit is of the dropped kind, so without this it could go, nonce included, while the
        // user is in the browser.
        self->m_keepAlive = self->ref().keepAlive();

        auto opening = opener(QUrl(address));
        const bool opened = co_await std::move(opening);
        if (!attempt || !guard)
            co_return false;
        if (opened) {
            // The controller owns the timer, so a shared pointer in the callback would form a
            // cycle. The plain pointer is used only after the guard has shown that the
            // controller's unit still lives.
            self->m_timeout.start(kBrowserTimeout, [controller = self.get(), guard] {
                if (guard)
                    controller->onTimeout();
            });
            co_return true;
        }
        self->resetAttempt();
        self->setState(GoogleSignInState{false, kGoogleBrowserFailedText});
        co_return false;
    } catch (const api::ApiRequestError &error) {
        failure = error.message();
    } catch (...) {
        failure = kGoogleStartFailedText;
    }
    // An error from a replaced attempt must not overwrite the state of the newer one.
    if (!attempt || !guard)
        co_return false;
    self->resetAttempt();
    self->setState(GoogleSignInState{false, failure});
    co_return false;
}

void GoogleSignInController::cancel(std::optional<QString> error)
{
    // The state is set first because the reset releases the keep-alive, after which the unit may
    // be let go.
    setState(GoogleSignInState{false, std::move(error)});
    resetAttempt();
}

void GoogleSignInController::onTimeout()
{
    if (m_pendingNonce)
        cancel(kGoogleTimedOutText);
}

void GoogleSignInController::handleCallbackError(const QString &error)
{
    // Without a pending attempt an error link is ignored silently, whereas completeFromLink()
    // shows a text in that case.
    if (!m_pendingNonce)
        return;
    // The user declined at Google: nothing to explain.
    if (error == QLatin1String("access_denied"))
        cancel();
    else
        cancel(kGoogleCallbackErrorText);
}

QCoro::Task<bool> GoogleSignInController::completeFromLink(QString code, QString state)
{
    auto self = shared_from_this();
    if (!self->m_pendingNonce) {
        self->setState(GoogleSignInState{false, kGoogleForeignLinkText});
        co_return false;
    }
    const auto guard = self->lifetime();
    // The nonce is claimed before the first wait, so it is used once: a second delivery of the
    // same link finds none and takes the branch above.
    const QString nonce = *std::exchange(self->m_pendingNonce, std::nullopt);
    // If start() is still waiting for the opener, its guard now fails and it leaves without arming
    // the timeout.
    self->m_attempt.renew();
    self->m_timeout.cancel();
    self->setState(GoogleSignInState{true, std::nullopt});

    std::optional<QString> failure;
    try {
        // Fetched before the wait, so the session can still be handed over if this controller's
        // unit goes meanwhile.
        auto session = self->ref().notifier(authStateProvider).shared_from_this();
        const auto repository = self->ref().read(authRepositoryProvider);
        auto call = repository->completeGoogleSignIn(nonce, code, state);
        const models::GoogleSignInResult result = co_await std::move(call);
        // Its first steps sign in at once; storing the session goes on after this returns.
        toolkit::async::runDetached(handOverSession(session, result), kGoogleTag);
    } catch (const api::ApiRequestError &error) {
        failure = error.statusCode() == 401 ? kGoogleRejectedText : error.message();
    } catch (...) {
        failure = kGoogleFinishFailedText;
    }
    // A cancel meanwhile may have let the unit go.
    if (guard)
        self->setState(GoogleSignInState{false, failure});
    // Released only after the final state is set, and also when the unit has gone; "self" keeps
    // the object itself alive until here.
    self->releaseKeepAlive();
    co_return !failure;
}

const ts::NotifierUnit<GoogleSignInController> googleSignInControllerProvider(
    QStringLiteral("googleSignInControllerProvider"), ts::Life::Dropped);

// ---- callback links ------------------------------------------------------------------------

std::optional<GoogleCallbackLink> parseGoogleCallbackLink(const QUrl &link)
{
    if (link.scheme().compare(QLatin1String("varnoset"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // "varnoset://auth/google/callback" puts "auth" in the host; without "//" it is all path.
    QString path = link.host() + link.path();
    // Trimming brings the spellings together: "varnoset:/auth/google/callback/" has no host and
    // the path "/auth/google/callback/", which becomes "auth/google/callback".
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path != QLatin1String("auth/google/callback"))
        return std::nullopt;
    const QUrlQuery query(link);
    // A missing key gives no value, but a key that is present and empty gives an empty string, so
    // "?error=" still counts as an error link.
    const auto item = [&query](const char *key) -> std::optional<QString> {
        const QString name = QString::fromLatin1(key);
        if (!query.hasQueryItem(name))
            return std::nullopt;
        return query.queryItemValue(name, QUrl::FullyDecoded);
    };
    GoogleCallbackLink callback{item("code"), item("state"), item("error")};
    // handleGoogleLaunchLink() relies on this: a link that does not complete carries an error, so
    // it can dereference that without a check.
    if (!callback.completes() && !callback.error)
        return std::nullopt;
    return callback;
}

void handleGoogleSignInCallback(ts::Container &container, const QString &error)
{
    container.notifier(googleSignInControllerProvider).handleCallbackError(error);
}

QCoro::Task<> completeSignInLink(ts::Container &container, QObject *rootScreen,
                                 services::ErrorToast toast, QString code, QString state)
{
    // Turns null if the screen is destroyed during the wait, and then no toast is shown.
    const QPointer<QObject> root(rootScreen);
    // The container is a reference, so it is used only before the wait; the shared pointer keeps
    // the controller for reading its error afterwards.
    auto controller = container.notifier(googleSignInControllerProvider).shared_from_this();
    const auto guard = controller->lifetime();
    auto completing = controller->completeFromLink(code, state);
    const bool signedIn = co_await std::move(completing);
    if (signedIn || !root || !guard)
        co_return;
    const std::optional<QString> error = controller->state().error;
    if (error && toast)
        toast(*error, kGoogleSignInToastDuration);
}

bool handleGoogleLaunchLink(ts::Container &container, QObject *rootScreen,
                            services::ErrorToast toast, const QUrl &link)
{
    const std::optional<GoogleCallbackLink> callback = parseGoogleCallbackLink(link);
    if (!callback)
        return false;
    if (callback->completes())
        toolkit::async::runDetached(completeSignInLink(container, rootScreen, std::move(toast),
                                                       *callback->code, *callback->state),
                                    kGoogleTag);
    else
        handleGoogleSignInCallback(container, *callback->error);
    // True means the link was recognised as a callback, not that the sign-in succeeded, which is
    // settled later in the detached task.
    return true;
}

} // namespace auth
