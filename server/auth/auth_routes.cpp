/*
 * Answers the sign-up, sign-in, session and password-reset requests and the link of the
 * verification mail. A handler checks the body first, then does its database work inside
 * call.transaction, and replies once that has returned. Registering and logging in both end in a
 * session: a refresh token from the database step and an access token issued afterwards for the
 * same user and time. Slow or outside work, such as hashing a password and sending mail, stays out
 * of the transactions. Refusals are thrown as RouteError, except where the client must get the
 * same answer either way.
 */
#include "server/auth/auth_routes.h"

#include "server/credentials/email_address.h"
#include "server/credentials/passwords.h"
#include "server/http/route_table.h"
#include "server/mail/account_mails.h"
#include "server/mail/mail_tokens.h"
#include "server/site/site_pages.h"
#include "server/users/user_accounts.h"

#include <httplib.h>

#include <cstdio>

namespace server {

namespace {

// Both the e-mail and the client address count, so neither one account nor one client can
// guess quickly.
void requireWithinRateLimit(const Call &call, const std::string &email)
{
    // One call counts both keys. The prefixes keep an e-mail and a client address apart in the
    // limiter they share.
    const std::optional<int> wait = call.context.authLimiter.attempt(
        {"email:" + email, "address:" + call.request.remote_addr}, nowMilliseconds());
    if (!wait)
        return;
    // The wait the limiter returned goes out with the 429, so the client knows when to try again.
    call.response.set_header("retry-after", std::to_string(*wait));
    call.response.set_header("x-ratelimit-scope", "auth");
    throw RouteError{429, "Too many attempts. Try again later."};
}

Json authReply(const Json &user, const std::string &accessToken, const std::string &refreshToken)
{
    return Json{{"user", user}, {"access_token", accessToken}, {"refresh_token", refreshToken}};
}

// The client that asked, for the session a sign-in opens.
SessionClient clientOf(const Call &call)
{
    return SessionClient{call.request.get_header_value("User-Agent"), call.request.remote_addr};
}

void registerAccount(const Call &call)
{
    const RequestBody body = call.body();
    const std::string email = body.requiredText("email");
    const std::string password = body.requiredText("password");
    const std::string displayName = body.requiredText("display_name");
    const std::string normalized = normalizeEmail(email);
    // The normalized form is what gets checked, counted, looked up and stored, so different
    // spellings of one address meet in one account.
    if (!isValidEmail(normalized))
        throw RouteError{400, "Enter a valid email address."};
    // size() counts bytes of UTF-8 here, while the display name below is measured in UTF-16 units
    // after trimming.
    if (password.size() < minimumPasswordLength)
        throw RouteError{400, "Password must be at least 8 characters."};
    if (password.size() > maximumPasswordLength)
        throw RouteError{400, "Password is too long."};
    const QString name = QString::fromStdString(displayName).trimmed();
    if (name.isEmpty())
        refuseField("display_name", "must not be empty.");
    if (std::size_t(name.size()) > maximumDisplayNameLength)
        refuseField("display_name", "is too long.");
    // Counted only after the fields have passed, so a mistyped form does not use up an attempt.
    requireWithinRateLimit(call, normalized);

    // Hashing takes a while: do it before taking the store.
    const std::string hash = hashPassword(password, hashCostOf(call.context.options));
    const std::int64_t now = nowMilliseconds();
    // The lookup and the insert share one transaction, so that no second registration of the same
    // address can come between them.
    const SignedInUser created = call.transaction([&](Database &database) {
        if (accountByEmail(database, normalized))
            throw RouteError{409, "An account with this email already exists."};
        const std::string id =
            createAccount(database, NewAccount{normalized, name.toStdString(), hash}, now);
        // Dereferenced without a check because the account was created just above in the same
        // transaction.
        return *openSession(database, id, clientOf(call), now);
    });
    // Access tokens take seconds while the database keeps milliseconds, hence now / 1000: 5000 ms
    // becomes 5.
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
    // Comes before the account lookup and the password check, so that refused attempts cost
    // neither.
    requireWithinRateLimit(call, normalized);

    const std::optional<AccountLogin> account = call.transaction(
        [&](Database &database) { return accountByEmail(database, normalized); });
    // The order matters: the hash is read only if the account exists and has one, and an overlong
    // password never reaches verifyPassword.
    const bool valid = account && account->passwordHash && password.size() <= maximumPasswordLength
                       && verifyPassword(*account->passwordHash, password);
    // With no stored hash to compare, for an unknown address or an account made through Google,
    // the password goes through the dummy check at the same hash cost. The refusal below is the
    // same 401 as for a wrong password.
    if (!account || !account->passwordHash)
        verifyAgainstDummy(password, hashCostOf(call.context.options));
    if (!valid)
        throw RouteError{401, "Invalid email or password."};

    const std::int64_t now = nowMilliseconds();
    // A second transaction, since the password check ran outside the first one; the account may
    // have gone in the meantime, so signIn can still return none.
    const SignedInUser signedIn = call.transaction([&](Database &database) {
        std::optional<SignedInUser> user = signIn(database, account->id, clientOf(call), now);
        if (!user) // deleted between the check and now
            throw RouteError{401, "Invalid email or password."};
        return std::move(*user);
    });
    call.reply(authReply(signedIn.user, call.context.tokens.issueAccessToken(account->id, now / 1000),
                         signedIn.refreshToken));
}

void refresh(const Call &call)
{
    const std::string token = call.body().requiredText("refresh_token");
    if (token.empty())
        refuseField("refresh_token", "is required.");
    const std::int64_t now = nowMilliseconds();
    // The reply carries a new refresh token beside the access token, and the client has to keep
    // that one for its next refresh.
    const RotatedSession rotated = call.transaction([&](Database &database) {
        std::optional<RotatedSession> next = rotateSession(database, token, clientOf(call), now);
        if (!next)
            throw RouteError{401, "Invalid or expired refresh token."};
        return std::move(*next);
    });
    call.reply(Json{{"access_token", call.context.tokens.issueAccessToken(rotated.userId, now / 1000)},
                    {"refresh_token", rotated.refreshToken}});
}

void logOut(const Call &call)
{
    // Signing out always succeeds for the client; an unknown or malformed token changes nothing.
    call.replyEmpty();
    // Parsed by hand instead of through call.body(): a missing, broken or non-object body just
    // ends here, with the empty reply already set.
    const std::optional<Json> body = toolkit::json::tryParse(std::string_view(call.request.body));
    if (!body || !body->is_object())
        return;
    const Json *token = toolkit::json::member(*body, "refresh_token");
    if (!token || !token->is_string())
        return;
    call.transaction([&](Database &database) {
        endSession(database, token->get<std::string>(), nowMilliseconds());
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
    // A row is written for every request that gets here, with a null user_id for an unknown
    // address and also when the limit is reached. Only a known address within the limit gets a
    // token.
    const std::optional<std::string> token = call.transaction([&](Database &database) {
        const std::optional<AccountLogin> account = accountByEmail(database, normalized);
        Statement insert(database, "INSERT INTO password_reset_requests (email, user_id, created_at) "
                                   "VALUES (?, ?, ?)");
        // Keeps the stored text to 254 bytes, as the address has not been checked for validity
        // here.
        insert.bind(1, normalized.substr(0, 254))
            .bind(2, account ? std::optional<std::string>(account->id) : std::nullopt)
            .bind(3, now)
            .run();
        if (limited || !account)
            return std::optional<std::string>();
        return std::optional<std::string>(
            issueMailToken(database, account->id, kPasswordResetPurpose, normalized, now,
                           kPasswordResetLifetime));
    });
    // Mail goes out after the transaction has returned, so a slow mail server does not hold the
    // store.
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
        // The address kept with the token is passed along with the user. If this returns false,
        // the visitor sees the same page as for a spent token.
        return markEmailVerified(database, owner->userId, owner->email, nowMilliseconds());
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

// All of these are open to anyone, because the callers have no access token yet, have lost it, or
// come from a link in a mail.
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
