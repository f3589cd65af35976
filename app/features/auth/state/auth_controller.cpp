/*
 * Runs sign-in, registration and sign-out for the auth forms, checks their fields and passes
 * account operations to the repository. Login and registration both claim the submitting flag and
 * share one sign-in routine, which calls the repository and then hands tokens and user to the
 * authentication state in a detached task, so the form may close while the session is being
 * stored. The form's coroutines keep their object alive themselves and publish form state only
 * while its lifetime guard holds. Their repository errors become text in that state, whereas those
 * of the account operations reach the caller.
 */
#include "app/features/auth/state/auth_controller.h"

#include "app/core/api/api_error.h"
#include "app/features/auth/state/auth_state.h"
#include "toolkit/async/detached.h"

#include <QRegularExpression>

#include <algorithm>

namespace auth {

namespace ts = toolkit::state;

namespace {

const QString kControllerTag = QStringLiteral("[AuthState] ");

// The session hand-over outlives the form: the authentication state is kept, the form is not.
QCoro::Task<> handOverSession(std::shared_ptr<AuthStateNotifier> session,
                              models::AuthResponse response)
{
    // Notifier and response are by-value parameters, so this frame keeps both until the session
    // has been stored.
    auto step = session->setSession(response.accessToken, response.refreshToken, response.user);
    co_await std::move(step);
}

// Holds the notifier in its frame until the logout has finished, even if the form that started it
// is gone by then.
QCoro::Task<> signOutKeeping(std::shared_ptr<AuthStateNotifier> session)
{
    auto step = session->logout();
    co_await std::move(step);
}

// A missing value and an empty one count as the same for the field rules.
bool isEmpty(const std::optional<QString> &value)
{
    return !value || value->isEmpty();
}

} // namespace

// ---- AuthController ----------------------------------------------------------------------

AuthFormState AuthController::build()
{
    return AuthFormState();
}

QCoro::Task<bool> AuthController::login(QString email, QString password)
{
    // A second submit during a running one returns false and leaves the form state alone, so false
    // does not always mean refused credentials.
    if (m_submitting)
        co_return false;
    // The provider may drop this unit during the await; the shared pointer in the frame keeps the
    // members valid until the flag is reset.
    auto self = shared_from_this();
    self->m_submitting = true;
    auto running = self->signIn(email, password);
    const bool signedIn = co_await std::move(running);
    // A failed repository call comes back from signIn as false, not as an exception, so the flag
    // is released in that case too.
    self->m_submitting = false;
    co_return signedIn;
}

QCoro::Task<RegistrationOutcome> AuthController::registerAccount(QString displayName,
                                                                 QString email, QString password)
{
    if (m_submitting)
        co_return RegistrationOutcome::failed;
    auto self = shared_from_this();
    // The shared pointer keeps the memory valid, but does not mean the form is still in use. The
    // guard answers that, and is therefore tested again before each state change after an await.
    const auto guard = self->lifetime();
    self->m_submitting = true;
    if (guard)
        self->setState(AuthFormState{true, std::nullopt});

    std::optional<QString> failure;
    std::optional<models::AuthResponse> session;
    std::shared_ptr<AuthStateNotifier> authState;
    try {
        // Notifier and repository are fetched before the first suspension, so the unit's ref is
        // not needed once the form may be gone. Inside the try, a failure to obtain them is
        // reported like a failed request.
        authState = self->ref().notifier(authStateProvider).shared_from_this();
        const auto repository = self->ref().read(authRepositoryProvider);
        auto call = repository->registerAccount(displayName, email, password);
        session = co_await std::move(call);
    } catch (const api::ApiRequestError &error) {
        failure = error.message();
    } catch (...) {
        failure = kUnexpectedErrorText;
    }
    // The optional decides, not its text: an error with an empty message is still a failure.
    if (failure) {
        self->m_submitting = false;
        if (guard)
            self->setState(AuthFormState{false, failure});
        co_return RegistrationOutcome::failed;
    }
    // The registration's own session: signing in again would leave a second one open.
    if (session) {
        // The response is copied into the detached task, so registration reports success without
        // waiting for the session to be stored.
        toolkit::async::runDetached(handOverSession(authState, *session), kControllerTag);
        self->m_submitting = false;
        if (guard)
            self->setState(AuthFormState{false, std::nullopt});
        co_return RegistrationOutcome::signedIn;
    }

    // The account was created but came without a session, so the same credentials are used to sign
    // in. This calls signIn and not login, because the submitting flag is already set and login
    // would return false at once.
    auto signingIn = self->signIn(email, password);
    const bool signedIn = co_await std::move(signingIn);
    self->m_submitting = false;
    // On failure signIn has already put its error into the form state. That text is cleared below,
    // since the registration itself succeeded, and the outcome tells the screen what to do next.
    if (signedIn)
        co_return RegistrationOutcome::signedIn;
    // The account exists; the screen sends the user to sign in and says so itself.
    if (guard)
        self->setState(AuthFormState{false, std::nullopt});
    co_return RegistrationOutcome::needsSignIn;
}

// Does not look at the submitting flag: both callers set it before and release it after. It
// publishes the busy state, then either the error or the idle state.
QCoro::Task<bool> AuthController::signIn(QString email, QString password)
{
    auto self = shared_from_this();
    const auto guard = self->lifetime();
    if (guard)
        self->setState(AuthFormState{true, std::nullopt});

    std::optional<QString> failure;
    std::optional<models::AuthResponse> response;
    std::shared_ptr<AuthStateNotifier> session;
    try {
        // Held before the request starts, so an accepted sign-in can still be handed over when the
        // form was closed meanwhile.
        session = self->ref().notifier(authStateProvider).shared_from_this();
        const auto repository = self->ref().read(authRepositoryProvider);
        auto call = repository->login(email, password);
        response.emplace(co_await std::move(call));
    } catch (const api::ApiRequestError &error) {
        failure = error.message();
    } catch (...) {
        failure = kUnexpectedErrorText;
    }
    // The session is untouched on this path; only the form learns of the error.
    if (failure) {
        if (guard)
            self->setState(AuthFormState{false, failure});
        co_return false;
    }

    // Its first steps set the state to authenticated at once; storing the session and the rest
    // go on after this returns.
    toolkit::async::runDetached(handOverSession(session, *response), kControllerTag);
    if (guard)
        self->setState(AuthFormState{false, std::nullopt});
    // True means the credentials were accepted and the hand-over has begun, not that the session
    // is already stored.
    co_return true;
}

void AuthController::signOut()
{
    // The logout runs on by itself and the form goes idle at once, so the caller cannot tell from
    // here when it has ended.
    auto session = ref().notifier(authStateProvider).shared_from_this();
    toolkit::async::runDetached(signOutKeeping(session), kControllerTag);
    setState(AuthFormState{false, std::nullopt});
}

// The unit is not kept once unused, which is why the coroutines above hold their own pointer and
// check the guard.
const ts::NotifierUnit<AuthController> authControllerProvider(
    QStringLiteral("authControllerProvider"), ts::Life::Dropped);

// ---- field rules -------------------------------------------------------------------------

std::optional<QString> validateEmail(const std::optional<QString> &value)
{
    if (isEmpty(value))
        return QStringLiteral("Enter your email");
    // Anchored as a whole: a plain "$" would also accept a trailing line break.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[^@\\s]+@[^@\\s]+\\.[^@\\s]+")),
        QRegularExpression::UseUnicodePropertiesOption);
    if (!pattern.match(*value).hasMatch())
        return QStringLiteral("Enter a valid email address");
    return std::nullopt;
}

std::optional<QString> validateSignInPassword(const std::optional<QString> &value)
{
    if (isEmpty(value))
        return QStringLiteral("Enter your password");
    return std::nullopt;
}

std::optional<QString> validateDisplayName(const std::optional<QString> &value)
{
    if (isEmpty(value))
        return QStringLiteral("Enter your name");
    if (value->size() < 2)
        return QStringLiteral("Name must be at least 2 characters");
    return std::nullopt;
}

std::optional<QString> validateNewPassword(const std::optional<QString> &value)
{
    if (isEmpty(value))
        return QStringLiteral("Enter a password");
    // The first broken rule is the one reported: "abc1" is too short, "12345678" lacks a letter,
    // "abcdefgh" lacks a number, and "abcdefg1" passes.
    if (value->size() < 8)
        return QStringLiteral("Password must be at least 8 characters");
    const auto hasAny = [&](auto predicate) {
        return std::any_of(value->cbegin(), value->cend(), predicate);
    };
    // Only ASCII letters count, so eight characters of accented letters and digits still fail; the
    // digit test below is limited to ASCII as well.
    if (!hasAny([](QChar c) {
            return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                   || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        }))
        return QStringLiteral("Password must include at least one letter");
    if (!hasAny([](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return QStringLiteral("Password must include at least one number");
    return std::nullopt;
}

std::optional<QString> validatePasswordConfirmation(const std::optional<QString> &value,
                                                    const QString &password)
{
    if (isEmpty(value))
        return QStringLiteral("Confirm your password");
    // Compared exactly as typed, including case and blanks.
    if (*value != password)
        return QStringLiteral("Passwords do not match");
    return std::nullopt;
}

// ---- AccountActions ----------------------------------------------------------------------

std::shared_ptr<AuthRepository> AccountActions::repository() const
{
    // Read anew on each call, so an operation started after a rebuild uses the current repository.
    return ref().read(authRepositoryProvider);
}

// Each operation takes the repository into its own frame, so a rebuilt unit cannot pull it
// away mid-call; nothing of this object is touched after a suspension.
QCoro::Task<> AccountActions::forgotPassword(QString email)
{
    const auto repo = repository();
    auto call = repo->forgotPassword(email);
    co_await std::move(call);
}

QCoro::Task<> AccountActions::resendVerification()
{
    const auto repo = repository();
    auto call = repo->resendVerification();
    co_await std::move(call);
}

QCoro::Task<QList<models::SessionSummary>> AccountActions::listSessions()
{
    const auto repo = repository();
    // The state is read before the first suspension, and the request carries the refresh token
    // held at that moment.
    const AuthState state = ref().read(authStateProvider);
    auto call = repo->listSessions(state.refreshToken);
    QList<models::SessionSummary> sessions = co_await std::move(call);
    co_return sessions;
}

QCoro::Task<> AccountActions::revokeSession(QString sessionId)
{
    const auto repo = repository();
    auto call = repo->revokeSession(sessionId);
    co_await std::move(call);
}

QCoro::Task<> AccountActions::revokeAllSessions()
{
    const auto repo = repository();
    auto call = repo->revokeAllSessions();
    co_await std::move(call);
}

// The new password comes first and the current one second, here and in the repository call. Both
// are plain strings, so swapping them would still compile.
QCoro::Task<> AccountActions::changePassword(QString newPassword, QString currentPassword)
{
    const auto repo = repository();
    auto call = repo->changePassword(newPassword, currentPassword);
    co_await std::move(call);
}

QCoro::Task<bool> AccountActions::requestDeletionCode()
{
    const auto repo = repository();
    auto call = repo->requestDeletionCode();
    // False is a regular answer from the repository, separate from a failed request, which throws.
    const bool sent = co_await std::move(call);
    co_return sent;
}

// Takes the code before the password, in the order of the fields of DeletionCredentials. Which of
// them is set is not checked here; collectDeletionCredentials supplies exactly one.
QCoro::Task<> AccountActions::deleteAccount(std::optional<QString> code,
                                            std::optional<QString> password)
{
    const auto repo = repository();
    auto call = repo->deleteAccount(code, password);
    co_await std::move(call);
}

// Kept, unlike the form's unit, so it does not go away with the screen that used it.
const ts::NotifierUnit<AccountActions> accountActionsProvider(
    QStringLiteral("accountActionsProvider"), ts::Life::Kept);

} // namespace auth
