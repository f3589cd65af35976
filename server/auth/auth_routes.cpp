#include "server/auth/auth_routes.h"

#include "server/credentials/email_address.h"
#include "server/credentials/passwords.h"
#include "server/http/route_table.h"
#include "server/mail/account_mails.h"
#include "server/mail/mail_tokens.h"
#include "server/site/site_pages.h"
#include "server/users/user_records.h"

#include <httplib.h>

#include <cstdio>

namespace server {

namespace {

// Both the e-mail and the client address count, so neither one account nor one client can
// guess quickly.
void requireWithinRateLimit(const Call &call, const std::string &email)
{
    const std::optional<int> wait = call.context.authLimiter.attempt(
        {"email:" + email, "address:" + call.request.remote_addr}, nowMilliseconds());
    if (!wait)
        return;
    call.response.set_header("retry-after", std::to_string(*wait));
    call.response.set_header("x-ratelimit-scope", "auth");
    throw RouteError{429, "Too many attempts. Try again later."};
}

Json authReply(const Json &user, const std::string &accessToken, const std::string &refreshToken)
{
    return Json{{"user", user}, {"access_token", accessToken}, {"refresh_token", refreshToken}};
}

// A new session for the user, from this request's client.
std::string createSessionFor(const Call &call, Database &database, const std::string &userId,
                             std::int64_t now)
{
    return createSession(database, userId, call.request.get_header_value("User-Agent"),
                         call.request.remote_addr, now);
}

void registerAccount(const Call &call)
{
    const RequestBody body = call.body();
    const std::string email = body.requiredText("email");
    const std::string password = body.requiredText("password");
    const std::string displayName = body.requiredText("display_name");
    const std::string normalized = normalizeEmail(email);
    if (!isValidEmail(normalized))
        throw RouteError{400, "Enter a valid email address."};
    if (password.size() < minimumPasswordLength)
        throw RouteError{400, "Password must be at least 8 characters."};
    if (password.size() > maximumPasswordLength)
        throw RouteError{400, "Password is too long."};
    const QString name = QString::fromStdString(displayName).trimmed();
    if (name.isEmpty())
        refuseField("display_name", "must not be empty.");
    if (std::size_t(name.size()) > maximumDisplayNameLength)
        refuseField("display_name", "is too long.");
    requireWithinRateLimit(call, normalized);

    // Hashing takes a while: do it before taking the store.
    const std::string hash = hashPassword(password, hashCostOf(call.context.options));
    const std::int64_t now = nowMilliseconds();
    const SignedInUser created = call.transaction([&](Database &database) {
        Statement existing(database, "SELECT 1 FROM users WHERE email = ?");
        existing.bind(1, normalized);
        if (existing.step())
            throw RouteError{409, "An account with this email already exists."};
        const std::string id = newId();
        Statement insert(database, "INSERT INTO users (id, email, display_name, password_hash, "
                                   "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)");
        insert.bind(1, id).bind(2, normalized).bind(3, name.toStdString()).bind(4, hash)
            .bind(5, now).bind(6, now).run();
        std::string refresh = createSessionFor(call, database, id, now);
        return SignedInUser{*findUserJson(database, id), std::move(refresh)};
    });
    const std::string accessToken =
        call.context.tokens.issueAccessToken(created.user["id"].get<std::string>(), now / 1000);
    call.reply(authReply(created.user, accessToken, created.refreshToken), 201);
}

void logIn(const Call &call)
{
    const RequestBody body = call.body();
    const std::string email = body.requiredText("email");
    const std::string password = body.requiredText("password");
    const std::string normalized = normalizeEmail(email);
    requireWithinRateLimit(call, normalized);

    struct Account final {
        std::string id;
        std::optional<std::string> hash;
    };
    const std::optional<Account> account =
        call.transaction([&](Database &database) -> std::optional<Account> {
            Statement query(database, "SELECT id, password_hash FROM users WHERE email = ?");
            query.bind(1, normalized);
            if (!query.step())
                return std::nullopt;
            return Account{query.text(0), query.optionalText(1)};
        });
    const bool valid = account && account->hash && password.size() <= maximumPasswordLength
                       && verifyPassword(*account->hash, password);
    if (!account || !account->hash)
        verifyAgainstDummy(password, hashCostOf(call.context.options));
    if (!valid)
        throw RouteError{401, "Invalid email or password."};

    const std::int64_t now = nowMilliseconds();
    const SignedInUser signedIn = call.transaction([&](Database &database) {
        Statement touch(database, "UPDATE users SET last_login_at = ? WHERE id = ?");
        touch.bind(1, now).bind(2, account->id).run();
        std::optional<Json> user = findUserJson(database, account->id);
        if (!user) // deleted between the check and now
            throw RouteError{401, "Invalid email or password."};
        std::string refresh = createSessionFor(call, database, account->id, now);
        return SignedInUser{std::move(*user), std::move(refresh)};
    });
    call.reply(authReply(signedIn.user, call.context.tokens.issueAccessToken(account->id, now / 1000),
                         signedIn.refreshToken));
}

void refresh(const Call &call)
{
    const std::string token = call.body().requiredText("refresh_token");
    if (token.empty())
        refuseField("refresh_token", "is required.");
    const std::string hash = TokenService::hashRefreshToken(token);
    const std::int64_t now = nowMilliseconds();
    struct Rotated final {
        std::string userId;
        std::string refreshToken;
    };
    const Rotated rotated = call.transaction([&](Database &database) {
        Statement query(database, "SELECT id, user_id FROM sessions WHERE token_hash = ? "
                                  "AND revoked_at IS NULL AND expires_at > ?");
        query.bind(1, hash).bind(2, now);
        if (!query.step())
            throw RouteError{401, "Invalid or expired refresh token."};
        const std::string sessionId = query.text(0);
        std::string userId = query.text(1);
        Statement revoke(database, "UPDATE sessions SET revoked_at = ?, last_used_at = ? WHERE id = ?");
        revoke.bind(1, now).bind(2, now).bind(3, sessionId).run();
        std::string next = createSessionFor(call, database, userId, now);
        return Rotated{std::move(userId), std::move(next)};
    });
    call.reply(Json{{"access_token", call.context.tokens.issueAccessToken(rotated.userId, now / 1000)},
                    {"refresh_token", rotated.refreshToken}});
}

void logOut(const Call &call)
{
    // Signing out always succeeds for the client; an unknown or malformed token changes nothing.
    call.replyEmpty();
    const std::optional<Json> body = toolkit::json::tryParse(std::string_view(call.request.body));
    if (!body || !body->is_object())
        return;
    const Json *token = toolkit::json::member(*body, "refresh_token");
    if (!token || !token->is_string())
        return;
    const std::string hash = TokenService::hashRefreshToken(token->get<std::string>());
    call.transaction([&](Database &database) {
        Statement revoke(database, "UPDATE sessions SET revoked_at = ? WHERE token_hash = ? "
                                   "AND revoked_at IS NULL");
        revoke.bind(1, nowMilliseconds()).bind(2, hash).run();
    });
}

void forgotPassword(const Call &call)
{
    const std::string normalized = normalizeEmail(call.body().requiredText("email"));
    if (normalized.empty())
        refuseField("email", "is required.");
    const std::int64_t now = nowMilliseconds();
    // Counted for every address alike, and answered as if mailed: neither tells whether the
    // account exists.
    const bool limited =
        call.context.mailLimiter.attempt({"email:" + normalized}, now).has_value();
    if (limited)
        std::fputs("varnoset-server: password reset mail not sent: the address's hourly limit is "
                   "reached\n",
                   stderr);
    const std::optional<std::string> token = call.transaction([&](Database &database) {
        Statement insert(database, "INSERT INTO password_reset_requests (email, user_id, created_at) "
                                   "VALUES (?, (SELECT id FROM users WHERE email = ?), ?)");
        insert.bind(1, normalized.substr(0, 254)).bind(2, normalized).bind(3, now).run();
        if (limited)
            return std::optional<std::string>();
        Statement account(database, "SELECT id FROM users WHERE email = ?");
        account.bind(1, normalized);
        if (!account.step())
            return std::optional<std::string>();
        return std::optional<std::string>(
            issueMailToken(database, account.text(0), kPasswordResetPurpose, normalized, now,
                           kPasswordResetLifetime));
    });
    if (token) {
        try {
            call.context.outbox.send(passwordResetMail(call.context.origin, normalized, *token));
        } catch (const std::exception &error) {
            // A refusal here would tell that the account exists.
            std::fprintf(stderr, "varnoset-server: password reset mail not sent (continuing): %s\n",
                         error.what());
        }
    }
    // The same answer whether or not the account exists, so it tells nobody which do.
    call.reply(Json{{"message", "If the account exists, we sent a link."}});
}

// Opened from the mail in a browser, so it answers with a page.
void verifyEmail(const Call &call)
{
    const std::string token = call.request.get_param_value("token");
    const bool verified = call.transaction([&](Database &database) {
        const std::optional<MailTokenOwner> owner =
            consumeMailToken(database, token, kVerifyEmailPurpose, nowMilliseconds());
        if (!owner)
            return false;
        // Only the address the link was sent to: after a change the old link verifies nothing.
        Statement update(database, "UPDATE users SET email_verified = 1, updated_at = ? "
                                   "WHERE id = ? AND email = ?");
        update.bind(1, nowMilliseconds()).bind(2, owner->userId).bind(3, owner->email).run();
        return database.changes() == 1;
    });
    if (verified)
        replyPage(call, 200, "Email verified",
                  {"Your email address is verified. You can close this page and go back to Varnoset."});
    else
        replyPage(call, 400, "Link not valid",
                  {"This verification link has expired or was already used. Ask for a new one from "
                   "your profile in Varnoset."});
}

} // namespace

void registerAuthRoutes(RouteTable &routes)
{
    routes.post("/auth/register", registerAccount, Access::Anyone);
    routes.post("/auth/login", logIn, Access::Anyone);
    routes.post("/auth/refresh", refresh, Access::Anyone);
    routes.post("/auth/logout", logOut, Access::Anyone);
    routes.post("/auth/forgot-password", forgotPassword, Access::Anyone);
    routes.get("/auth/verify-email", verifyEmail, Access::Anyone);
}

} // namespace server
