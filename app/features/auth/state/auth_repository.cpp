/*
 * Turns account operations into HTTP calls on one shared client and their replies into models. A
 * call builds its JSON body, wraps the client's task in guardApi, awaits it and, where the caller
 * needs the reply, checks its shape before decoding. The check comes first so that a malformed
 * session fails with an error naming the field. The repositories hold nothing but the client, so
 * calls share no state here and need no order. The units at the end build each repository on the
 * current client.
 */
#include "app/features/auth/state/auth_repository.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/models/exceptions.h"


namespace auth {

namespace ts = toolkit::state;
using toolkit::json::Json;

namespace {

// QString holds UTF-16 while the JSON bodies take std::string; toStdString() encodes as UTF-8, so
// "é" becomes two bytes. A null QString gives an empty text, so its key is still sent.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Writes that hold a password or end sessions must never wait in the offline queue: the queue
// keeps bodies in plain preferences, and a replay days later is not what the user asked for.
api::RequestOptions neverQueued()
{
    api::RequestOptions options;
    options.extras.insert(api::flags::neverOfflineQueue, true);
    return options;
}

// The attribute tells the compiler that control ends here, which lets callers dereference a
// checked pointer after the test without an else branch.
[[noreturn]] void failRead(const QString &what)
{
    throw models::RecordReadError(what);
}

// A user object and both tokens as texts, or the record reader's error naming the record.
void requireSession(const Json &body, const QString &record)
{
    // Comes first because the member lookups below need an object; a reply of null, a list or a
    // bare text stops here.
    if (!body.is_object())
        failRead(record + QStringLiteral(": expected an object"));
    const Json *user = toolkit::json::member(body, "user");
    if (!user || !user->is_object())
        failRead(record + QStringLiteral(".user: expected an object"));
    // Tests the type and not the content, so an empty text passes. With the second key missing the
    // error reads "AuthResponse.refresh_token: expected a text".
    for (const char *key : {"access_token", "refresh_token"}) {
        const Json *token = toolkit::json::member(body, key);
        if (!token || !token->is_string())
            failRead(record + QStringLiteral(".%1: expected a text").arg(QLatin1String(key)));
    }
}

} // namespace

models::AuthResponse readAuthResponse(const Json &body)
{
    requireSession(body, QStringLiteral("AuthResponse"));
    return models::fromJson<models::AuthResponse>(body);
}

// Passes the same session check as a password sign-in, under its own record name, so that the
// error text tells the two replies apart.
models::GoogleSignInResult readGoogleSignInResult(const Json &body)
{
    requireSession(body, QStringLiteral("GoogleSignInResult"));
    return models::fromJson<models::GoogleSignInResult>(body);
}

QList<models::SessionSummary> readSessionList(const Json &body)
{
    if (!body.is_array())
        failRead(QStringLiteral("sessions: expected a list"));
    QList<models::SessionSummary> sessions;
    sessions.reserve(qsizetype(body.size()));
    for (const Json &element : body) {
        // One bad element fails the whole list, and the sessions read before it are dropped. An
        // empty list is valid and gives an empty result.
        if (!element.is_object())
            failRead(QStringLiteral("sessions: expected an object per session"));
        sessions.append(models::fromJson<models::SessionSummary>(element));
    }
    return sessions;
}

// ---- AuthRepository ----------------------------------------------------------------------

AuthRepository::AuthRepository(std::shared_ptr<api::HttpClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<models::AuthResponse> AuthRepository::login(QString email, QString password)
{
    // The body and the call are locals of the coroutine, so they stay alive across the wait for
    // the reply.
    const Json body = {{"email", utf8(email)}, {"password", utf8(password)}};
    auto call = api::guardApi(m_client->post(QStringLiteral("/auth/login"), body));
    const api::ApiResponse reply = co_await std::move(call);
    // A request that succeeded can still fail here: a reply without a usable session throws
    // RecordReadError, not ApiRequestError.
    models::AuthResponse response = readAuthResponse(reply.body());
    co_return response;
}

QCoro::Task<std::optional<models::AuthResponse>>
AuthRepository::registerAccount(QString displayName, QString email, QString password)
{
    const Json body = {
        {"email", utf8(email)}, {"password", utf8(password)}, {"display_name", utf8(displayName)}};
    auto call = api::guardApi(m_client->post(QStringLiteral("/auth/register"), body));
    const api::ApiResponse reply = co_await std::move(call);
    std::optional<models::AuthResponse> session;
    // Only the reading is inside the try. A failed request still throws to the caller, while a
    // reply without a usable session gives an empty result.
    try {
        session = readAuthResponse(reply.body());
    } catch (const models::RecordReadError &) {
        // The account exists all the same.
    }
    co_return session;
}

// Success is the absence of an exception; the reply's content is not looked at. The same holds for
// the other operations of this class that return no value.
QCoro::Task<> AuthRepository::forgotPassword(QString email)
{
    const Json body = {{"email", utf8(email)}};
    auto call = api::guardApi(m_client->post(QStringLiteral("/auth/forgot-password"), body));
    co_await std::move(call);
}

QCoro::Task<> AuthRepository::resendVerification()
{
    auto call = api::guardApi(m_client->post(QStringLiteral("/users/me/resend-verification")));
    co_await std::move(call);
}

QCoro::Task<QList<models::SessionSummary>>
AuthRepository::listSessions(std::optional<QString> refreshToken)
{
    api::RequestOptions options;
    // Tests presence, not content: an empty text would still set the header.
    if (refreshToken)
        options.headers.set(QStringLiteral("X-Refresh-Token"), *refreshToken);
    auto call = api::guardApi(m_client->get(QStringLiteral("/users/me/sessions"), options));
    const api::ApiResponse reply = co_await std::move(call);
    QList<models::SessionSummary> sessions = readSessionList(reply.body());
    co_return sessions;
}

QCoro::Task<> AuthRepository::revokeSession(QString sessionId)
{
    // The id becomes one segment of the path, hence pathSegment(); joined raw, an id holding a
    // slash or a question mark would address something else.
    const QString path = QStringLiteral("/users/me/sessions/") + api::pathSegment(sessionId);
    auto call = api::guardApi(m_client->del(path, std::nullopt, neverQueued()));
    co_await std::move(call);
}

QCoro::Task<> AuthRepository::revokeAllSessions()
{
    // Addresses the whole collection instead of one entry. The empty optional fills the body's
    // place ahead of the options.
    auto call = api::guardApi(
        m_client->del(QStringLiteral("/users/me/sessions"), std::nullopt, neverQueued()));
    co_await std::move(call);
}

QCoro::Task<bool> AuthRepository::isGoogleSignInEnabled()
{
    auto call = api::guardApi(m_client->get(QStringLiteral("/auth/google/health")));
    const api::ApiResponse reply = co_await std::move(call);
    // Looks the key up only on an object, and a missing key leaves a null pointer that the next
    // line tolerates.
    const Json *enabled =
        reply.body().is_object() ? toolkit::json::member(reply.body(), "enabled") : nullptr;
    // The type test ahead of get<bool>() keeps a text "true" or a number 1 from throwing; both
    // read as false.
    const bool isEnabled = enabled && enabled->is_boolean() && enabled->get<bool>();
    co_return isEnabled;
}

QCoro::Task<models::GoogleSignInResult>
AuthRepository::completeGoogleSignIn(QString clientNonce, QString code, QString state)
{
    // The parameters come as nonce, code, state and are all QString, so a call with two of them
    // swapped still compiles; the key names here decide what each one means.
    const Json body = {
        {"code", utf8(code)}, {"state", utf8(state)}, {"client_nonce", utf8(clientNonce)}};
    auto call = api::guardApi(
        m_client->post(QStringLiteral("/auth/google/complete"), body, neverQueued()));
    const api::ApiResponse reply = co_await std::move(call);
    models::GoogleSignInResult result = readGoogleSignInResult(reply.body());
    co_return result;
}

QCoro::Task<QString> AuthRepository::startGoogleSignIn(QString clientNonce)
{
    const Json body = {{"client_nonce", utf8(clientNonce)}};
    auto call = api::guardApi(m_client->post(QStringLiteral("/auth/google/start"), body));
    const api::ApiResponse reply = co_await std::move(call);
    const Json *url = reply.body().is_object()
                          ? toolkit::json::member(reply.body(), "authorization_url")
                          : nullptr;
    // Unlike the enabled flag, a missing address is an error, since the caller has nothing to open
    // without it. failRead() does not return, so url is valid below.
    if (!url || !url->is_string())
        failRead(QStringLiteral("authorization_url: expected a text"));
    QString address = QString::fromStdString(url->get<std::string>());
    co_return address;
}

QCoro::Task<> AuthRepository::changePassword(QString newPassword, QString currentPassword)
{
    // The new password is the first parameter but the second key; both are QString, so a swapped
    // call would compile.
    const Json body = {{"old_password", utf8(currentPassword)},
                       {"new_password", utf8(newPassword)}};
    auto call = api::guardApi(
        m_client->post(QStringLiteral("/users/me/password"), body, neverQueued()));
    co_await std::move(call);
}

QCoro::Task<bool> AuthRepository::requestDeletionCode()
{
    auto call = api::guardApi(
        m_client->post(QStringLiteral("/users/me/delete/code"), std::nullopt, neverQueued()));
    const api::ApiResponse reply = co_await std::move(call);
    // An answered request can still give false: the reply has to say so with a boolean, read the
    // same way as the enabled flag.
    const Json *sent =
        reply.body().is_object() ? toolkit::json::member(reply.body(), "sent") : nullptr;
    const bool wasSent = sent && sent->is_boolean() && sent->get<bool>();
    co_return wasSent;
}

QCoro::Task<> AuthRepository::deleteAccount(std::optional<QString> code,
                                            std::optional<QString> password)
{
    // Starts as an object, so that with neither value given the body is {} and not null. With both
    // given, both are sent.
    Json body = Json::object();
    if (password)
        body["password"] = utf8(*password);
    if (code)
        body["code"] = utf8(*code);
    auto call = api::guardApi(m_client->del(QStringLiteral("/users/me"), body, neverQueued()));
    co_await std::move(call);
}

// ---- UserRepository ----------------------------------------------------------------------

UserRepository::UserRepository(std::shared_ptr<api::HttpClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<models::User> UserRepository::fetchCurrentUser()
{
    auto call = api::guardApi(m_client->get(QStringLiteral("/users/me")));
    const api::ApiResponse reply = co_await std::move(call);
    // The shape check travels with the decoding as a function, because decodeBody() works from
    // reply.data and hands the parsed tree to it.
    models::User user = models::decodeBody<models::User>(reply.data, [](const Json &tree) {
        if (!tree.is_object())
            failRead(QStringLiteral("User: expected an object"));
        return models::fromJson<models::User>(tree);
    });
    co_return user;
}

// Shared by the single-field updates. It sends just the keys it is given and returns the user from
// the server's reply, so the caller gets the stored record and not its own edit.
QCoro::Task<models::User> UserRepository::patchMe(Json body)
{
    auto call = api::guardApi(m_client->patch(QStringLiteral("/users/me"), body));
    const api::ApiResponse reply = co_await std::move(call);
    models::User user = models::decodeBody<models::User>(reply.data, [](const Json &tree) {
        if (!tree.is_object())
            failRead(QStringLiteral("User: expected an object"));
        return models::fromJson<models::User>(tree);
    });
    co_return user;
}

// Not a coroutine itself: it hands on the task of patchMe(), which takes the body by value, so
// nothing here needs to outlive the return.
QCoro::Task<models::User> UserRepository::updateDisplayName(QString name)
{
    return patchMe(Json{{"display_name", utf8(name)}});
}

QCoro::Task<models::User> UserRepository::updateAvatarUrl(QString url)
{
    // An empty url is sent as an empty text and not left out, as leaving it out would not tell the
    // server to remove the photo.
    return patchMe(Json{{"avatar_url", utf8(url)}});
}

QCoro::Task<models::User> UserRepository::updateTimezone(QString timezone)
{
    return patchMe(Json{{"timezone", utf8(timezone)}});
}

QCoro::Task<> UserRepository::requestEmailChange(QString newEmail, QString password)
{
    const Json body = {{"password", utf8(password)}, {"new_email", utf8(newEmail)}};
    // The body holds the password, so it must not be kept in the offline queue.
    auto call = api::guardApi(
        m_client->post(QStringLiteral("/users/me/email"), body, neverQueued()));
    co_await std::move(call);
}

// ---- units -------------------------------------------------------------------------------

const ts::ComputedUnit<std::shared_ptr<AuthRepository>> authRepositoryProvider(
    QStringLiteral("authRepositoryProvider"), ts::Life::Kept,
    [](ts::Ref ref) { return std::make_shared<AuthRepository>(ref.watch(api::apiClientProvider)); });

// Watching the client unit means that a replaced client gives a new repository; a holder of the
// old pointer goes on with the old client.
const ts::ComputedUnit<std::shared_ptr<UserRepository>> userRepositoryProvider(
    QStringLiteral("userRepositoryProvider"), ts::Life::Kept,
    [](ts::Ref ref) { return std::make_shared<UserRepository>(ref.watch(api::apiClientProvider)); });

} // namespace auth
