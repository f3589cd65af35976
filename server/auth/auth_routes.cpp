#include "server/auth/auth_routes.h"

#include "server/auth/email_address.h"
#include "server/auth/passwords.h"
#include "server/http/request_body.h"
#include "server/server_context.h"
#include "server/users/user_records.h"

#include <httplib.h>

namespace server {

namespace {

// Both the e-mail and the client address count, so neither one account nor one client can
// guess quickly.
bool withinRateLimit(ServerContext &context, const httplib::Request &request,
                     httplib::Response &response, const std::string &email)
{
    const std::optional<int> wait = context.authLimiter.attempt(
        {"email:" + email, "address:" + request.remote_addr}, nowMilliseconds());
    if (!wait)
        return true;
    writeError(response, 429, "Too many attempts. Try again later.");
    response.set_header("retry-after", std::to_string(*wait));
    response.set_header("x-ratelimit-scope", "auth");
    return false;
}

Json authReply(const Json &user, const std::string &accessToken, const std::string &refreshToken)
{
    return Json{{"user", user}, {"access_token", accessToken}, {"refresh_token", refreshToken}};
}

void registerAccount(ServerContext &context, const httplib::Request &request,
                     httplib::Response &response)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    std::optional<std::string> email, password, displayName;
    if (!readText(*body, "email", true, email, response)
        || !readText(*body, "password", true, password, response)
        || !readText(*body, "display_name", true, displayName, response))
        return;
    const std::string normalized = normalizeEmail(*email);
    if (!isValidEmail(normalized))
        return writeError(response, 400, "Enter a valid email address.");
    if (password->size() < minimumPasswordLength)
        return writeError(response, 400, "Password must be at least 8 characters.");
    if (password->size() > maximumPasswordLength)
        return writeError(response, 400, "Password is too long.");
    const QString name = QString::fromStdString(*displayName).trimmed();
    if (name.isEmpty())
        return writeError(response, 400, "display_name must not be empty.");
    if (std::size_t(name.size()) > maximumDisplayNameLength)
        return writeError(response, 400, "display_name is too long.");
    if (!withinRateLimit(context, request, response, normalized))
        return;

    // Hashing takes a while: do it before taking the store.
    const std::string hash = hashPassword(*password, hashCostOf(context.options));
    const std::int64_t now = nowMilliseconds();
    Database &database = context.database;
    struct Created final {
        Json user;
        std::string refreshToken;
    };
    const std::optional<Created> created = database.transaction([&]() -> std::optional<Created> {
        Statement existing(database, "SELECT 1 FROM users WHERE email = ?");
        existing.bind(1, normalized);
        if (existing.step())
            return std::nullopt;
        const std::string id = newId();
        Statement insert(database, "INSERT INTO users (id, email, display_name, password_hash, "
                                   "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)");
        insert.bind(1, id).bind(2, normalized).bind(3, name.toStdString()).bind(4, hash)
            .bind(5, now).bind(6, now).run();
        std::string refresh = createSession(database, id, request.get_header_value("User-Agent"),
                                            request.remote_addr, now);
        return Created{*findUserJson(database, id), std::move(refresh)};
    });
    if (!created)
        return writeError(response, 409, "An account with this email already exists.");
    const std::string accessToken =
        context.tokens.issueAccessToken(created->user["id"].get<std::string>(), now / 1000);
    writeJson(response, authReply(created->user, accessToken, created->refreshToken), 201);
}

void logIn(ServerContext &context, const httplib::Request &request, httplib::Response &response)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    std::optional<std::string> email, password;
    if (!readText(*body, "email", true, email, response)
        || !readText(*body, "password", true, password, response))
        return;
    const std::string normalized = normalizeEmail(*email);
    if (!withinRateLimit(context, request, response, normalized))
        return;

    Database &database = context.database;
    struct Account final {
        std::string id;
        std::optional<std::string> hash;
    };
    const std::optional<Account> account = database.transaction([&]() -> std::optional<Account> {
        Statement query(database, "SELECT id, password_hash FROM users WHERE email = ?");
        query.bind(1, normalized);
        if (!query.step())
            return std::nullopt;
        return Account{query.text(0), query.optionalText(1)};
    });
    const bool valid = account && account->hash && password->size() <= maximumPasswordLength
                       && verifyPassword(*account->hash, *password);
    if (!account || !account->hash)
        verifyAgainstDummy(*password, hashCostOf(context.options));
    if (!valid)
        return writeError(response, 401, "Invalid email or password.");

    const std::int64_t now = nowMilliseconds();
    struct SignedIn final {
        Json user;
        std::string refreshToken;
    };
    const std::optional<SignedIn> signedIn = database.transaction([&]() -> std::optional<SignedIn> {
        Statement touch(database, "UPDATE users SET last_login_at = ? WHERE id = ?");
        touch.bind(1, now).bind(2, account->id).run();
        std::optional<Json> user = findUserJson(database, account->id);
        if (!user) // deleted between the check and now
            return std::nullopt;
        std::string refresh = createSession(database, account->id,
                                            request.get_header_value("User-Agent"),
                                            request.remote_addr, now);
        return SignedIn{std::move(*user), std::move(refresh)};
    });
    if (!signedIn)
        return writeError(response, 401, "Invalid email or password.");
    writeJson(response, authReply(signedIn->user,
                                  context.tokens.issueAccessToken(account->id, now / 1000),
                                  signedIn->refreshToken));
}

void refresh(ServerContext &context, const httplib::Request &request, httplib::Response &response)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    std::optional<std::string> token;
    if (!readText(*body, "refresh_token", true, token, response))
        return;
    if (token->empty())
        return writeError(response, 400, "refresh_token is required.");
    const std::string hash = TokenService::hashRefreshToken(*token);
    const std::int64_t now = nowMilliseconds();
    Database &database = context.database;
    struct Rotated final {
        std::string userId;
        std::string refreshToken;
    };
    const std::optional<Rotated> rotated = database.transaction([&]() -> std::optional<Rotated> {
        Statement query(database, "SELECT id, user_id FROM sessions WHERE token_hash = ? "
                                  "AND revoked_at IS NULL AND expires_at > ?");
        query.bind(1, hash).bind(2, now);
        if (!query.step())
            return std::nullopt;
        const std::string sessionId = query.text(0);
        std::string userId = query.text(1);
        Statement revoke(database, "UPDATE sessions SET revoked_at = ?, last_used_at = ? WHERE id = ?");
        revoke.bind(1, now).bind(2, now).bind(3, sessionId).run();
        std::string next = createSession(database, userId, request.get_header_value("User-Agent"),
                                         request.remote_addr, now);
        return Rotated{std::move(userId), std::move(next)};
    });
    if (!rotated)
        return writeError(response, 401, "Invalid or expired refresh token.");
    writeJson(response, Json{{"access_token", context.tokens.issueAccessToken(rotated->userId, now / 1000)},
                             {"refresh_token", rotated->refreshToken}});
}

void logOut(ServerContext &context, const httplib::Request &request, httplib::Response &response)
{
    // Signing out always succeeds for the client; an unknown or malformed token changes nothing.
    response.status = 204;
    const std::optional<Json> body = toolkit::json::tryParse(std::string_view(request.body));
    if (!body || !body->is_object())
        return;
    const Json *token = toolkit::json::member(*body, "refresh_token");
    if (!token || !token->is_string())
        return;
    const std::string hash = TokenService::hashRefreshToken(token->get<std::string>());
    Database &database = context.database;
    database.transaction([&] {
        Statement revoke(database, "UPDATE sessions SET revoked_at = ? WHERE token_hash = ? "
                                   "AND revoked_at IS NULL");
        revoke.bind(1, nowMilliseconds()).bind(2, hash).run();
    });
}

void forgotPassword(ServerContext &context, const httplib::Request &request,
                    httplib::Response &response)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    std::optional<std::string> email;
    if (!readText(*body, "email", true, email, response))
        return;
    const std::string normalized = normalizeEmail(*email);
    if (normalized.empty())
        return writeError(response, 400, "email is required.");
    Database &database = context.database;
    database.transaction([&] {
        Statement insert(database, "INSERT INTO password_reset_requests (email, user_id, created_at) "
                                   "VALUES (?, (SELECT id FROM users WHERE email = ?), ?)");
        insert.bind(1, normalized.substr(0, 254)).bind(2, normalized).bind(3, nowMilliseconds()).run();
    });
    // The same answer whether or not the account exists, so it tells nobody which do.
    writeJson(response, Json{{"message", "If the account exists, we sent a link."}});
}

} // namespace

void registerAuthRoutes(httplib::Server &http, ServerContext &context)
{
    const auto route = [&context](void (*handler)(ServerContext &, const httplib::Request &,
                                                  httplib::Response &)) {
        return [&context, handler](const httplib::Request &request, httplib::Response &response) {
            handler(context, request, response);
        };
    };
    http.Post("/auth/register", route(registerAccount));
    http.Post("/auth/login", route(logIn));
    http.Post("/auth/refresh", route(refresh));
    http.Post("/auth/logout", route(logOut));
    http.Post("/auth/forgot-password", route(forgotPassword));
}

} // namespace server
