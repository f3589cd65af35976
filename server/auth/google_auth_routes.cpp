/*
 * Runs a sign-in with Google as one database row that moves through three requests. start stores
 * the hashes of a new state and of the client's nonce, standInAuthorize adds the hash of a code
 * and the chosen account, and complete deletes the row and opens a session if state, code and
 * nonce all match. The state's hash is the key that finds the row each time. The secrets
 * themselves are never stored; they travel only in requests, replies and the redirect.
 */
#include "server/auth/google_auth_routes.h"

#include "server/credentials/email_address.h"
#include "server/credentials/token_service.h"
#include "server/http/route_table.h"
#include "server/users/user_accounts.h"

#include <httplib.h>

#include <QString>

namespace server {

namespace {

// 15 * 60 * 1000 = 900,000 ms, added to the start time to give expires_at. The wide type matches
// the database's timestamps.
constexpr std::int64_t attemptLifetimeMs = std::int64_t(15) * 60 * 1000;
// In bytes. It bounds what a client can have hashed, both here and in the state of the authorize
// link.
constexpr std::size_t maximumSecretLength = 512;
constexpr char callbackLink[] = "varnoset://auth/google/callback";
constexpr char notAvailable[] = "Google sign-in is not available.";
constexpr char notCompleted[] = "Google sign-in could not be completed.";
constexpr char standInDefaultEmail[] = "google.user@example.test";
constexpr char standInDefaultName[] = "Google User";

// Has to give the same result for the same secret every time, as rows are found by comparing
// state_hash with a fresh hash.
std::string hashOf(std::string_view secret)
{
    return TokenService::hashRefreshToken(secret);
}

// A required, non-empty text of bounded length.
std::string readSecret(const RequestBody &body, std::string_view key)
{
    std::string secret = body.requiredText(key);
    if (secret.empty() || secret.size() > maximumSecretLength)
        refuseField(key, "is not valid.");
    return secret;
}

// An attempt that expires exactly now is dropped too, the same boundary complete uses. Must run
// inside the caller's transaction.
void dropExpired(Database &database, std::int64_t now)
{
    Statement sweep(database, "DELETE FROM google_sign_in_attempts WHERE expires_at <= ?");
    sweep.bind(1, now).run();
}

// The address this request reached, so the browser comes back to the same server.
std::string ownOrigin(const httplib::Request &request)
{
    const bool v6 = request.local_addr.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + request.local_addr + "]" : request.local_addr) + ":"
           + std::to_string(request.local_port);
}

// Reads the same option that start and complete test, so a client can hide the button instead of
// running into the 404.
void health(const Call &call)
{
    call.reply(Json{{"enabled", call.context.options.googleStandIn}});
}

void start(const Call &call)
{
    if (!call.context.options.googleStandIn)
        throw RouteError{404, notAvailable};
    // The client keeps the nonce and has to send it again to complete, which ties the last step to
    // the client that began the attempt.
    const std::string nonce = readSecret(call.body(), "client_nonce");
    const std::string state = TokenService::newRefreshToken();
    const std::int64_t now = nowMilliseconds();
    call.transaction([&](Database &database) {
        // Old attempts are swept whenever a new one starts, so abandoned rows do not pile up and
        // no timer is needed.
        dropExpired(database, now);
        Statement insert(database, "INSERT INTO google_sign_in_attempts (state_hash, nonce_hash, "
                                   "created_at, expires_at) VALUES (?, ?, ?, ?)");
        insert.bind(1, hashOf(state)).bind(2, hashOf(nonce)).bind(3, now)
            .bind(4, now + attemptLifetimeMs).run();
    });
    // The state is base64url: it goes into the query as it is.
    call.reply(Json{{"authorization_url", ownOrigin(call.request)
                                              + "/auth/google/stand-in/authorize?state=" + state}});
}

// Google's consent page, answered at once: the account is the query's, the decision "deny"
// declines. Only an attempt that is still waiting gets a code.
void standInAuthorize(const Call &call)
{
    const httplib::Request &request = call.request;
    const std::string state = request.get_param_value("state");
    // The default stands in only for a missing parameter. One that is present but empty is taken
    // as given, so an empty name is refused below.
    const std::string email =
        normalizeEmail(request.has_param("email") ? request.get_param_value("email")
                                                  : std::string(standInDefaultEmail));
    const QString name = QString::fromStdString(request.has_param("name")
                                                    ? request.get_param_value("name")
                                                    : std::string(standInDefaultName))
                             .trimmed();
    if (!isValidEmail(email) || name.isEmpty() || std::size_t(name.size()) > maximumDisplayNameLength)
        throw RouteError{400, "email or name is not valid."};
    const bool declined = request.get_param_value("decision") == "deny";
    const std::string code = TokenService::newRefreshToken();
    const std::int64_t now = nowMilliseconds();
    // An empty or overlong state is turned away before anything is hashed or the database is
    // touched.
    const bool waiting = !state.empty() && state.size() <= maximumSecretLength
                         && call.transaction([&](Database &database) {
                                dropExpired(database, now);
                                if (declined) {
                                    // code_hash IS NULL means not answered yet. Once a code is
                                    // granted, a later decline or second grant matches no row, so
                                    // the first decision stands.
                                    Statement drop(database, "DELETE FROM google_sign_in_attempts "
                                                             "WHERE state_hash = ? AND code_hash IS NULL");
                                    drop.bind(1, hashOf(state)).run();
                                    return database.changes() > 0;
                                }
                                Statement grant(database,
                                                "UPDATE google_sign_in_attempts SET code_hash = ?, "
                                                "google_email = ?, google_name = ? "
                                                "WHERE state_hash = ? AND code_hash IS NULL");
                                // Email and name are kept with the code, so complete takes the
                                // account from the row and not from the client.
                                grant.bind(1, hashOf(code)).bind(2, email)
                                    .bind(3, name.toStdString()).bind(4, hashOf(state)).run();
                                return database.changes() > 0;
                            });
    if (!waiting)
        throw RouteError{400, "Unknown or expired sign-in request."};
    // Reached only when the state matched a stored attempt, so it is the text start made and fits
    // the link unescaped, as does the code from the same generator.
    const std::string link = std::string(callbackLink)
                             + (declined ? "?error=access_denied&state=" + state
                                         : "?code=" + code + "&state=" + state);
    call.response.status = 302;
    call.response.set_header("Location", link);
}

void complete(const Call &call)
{
    // This route is registered in either case, so it has to check the option itself.
    if (!call.context.options.googleStandIn)
        throw RouteError{404, notAvailable};
    const RequestBody body = call.body();
    const std::string code = readSecret(body, "code");
    const std::string state = readSecret(body, "state");
    const std::string nonce = readSecret(body, "client_nonce");
    const std::int64_t now = nowMilliseconds();
    // The return type is spelled out because the lambda returns both std::nullopt and the result
    // of signIn.
    const std::optional<SignedInUser> signedIn =
        call.transaction([&](Database &database) -> std::optional<SignedInUser> {
            Statement query(database, "SELECT nonce_hash, code_hash, google_email, google_name, "
                                      "expires_at FROM google_sign_in_attempts WHERE state_hash = ?");
            query.bind(1, hashOf(state));
            if (!query.step())
                return std::nullopt;
            // The columns are copied out before the reset ends the read, and only then is the row
            // deleted.
            const std::string nonceHash = query.text(0);
            const std::optional<std::string> codeHash = query.optionalText(1);
            const std::optional<std::string> email = query.optionalText(2);
            const std::optional<std::string> name = query.optionalText(3);
            const std::int64_t expiresAt = query.int64(4);
            query.reset();
            // One use, also when the check below fails: a code tried with the wrong nonce is
            // spent.
            Statement spend(database, "DELETE FROM google_sign_in_attempts WHERE state_hash = ?");
            spend.bind(1, hashOf(state)).run();
            // Expiry is checked here since complete does not sweep. A missing codeHash means the
            // consent step has not run; trying too early spends the attempt as well.
            if (expiresAt <= now || !codeHash || *codeHash != hashOf(code)
                || nonceHash != hashOf(nonce) || !email || !name)
                return std::nullopt;

            // The code is the stand-in's own, so the exchange with Google is this account.
            const std::optional<AccountLogin> account = accountByEmail(database, *email);
            // A known address signs in to its existing account. A new one gets an account without
            // a password hash, which the password login answers with 401.
            const std::string userId =
                account ? account->id
                        : createAccount(database, NewAccount{*email, *name, std::nullopt, true}, now);
            return signIn(database, userId,
                          SessionClient{call.request.get_header_value("User-Agent"),
                                        call.request.remote_addr},
                          now);
        });
    // Thrown only after the transaction has returned, so the deletion of the spent attempt does
    // not depend on an exception passing through it. Every mismatch gets this one answer.
    if (!signedIn)
        throw RouteError{401, notCompleted};
    const std::string userId = signedIn->user["id"].get<std::string>();
    call.reply(Json{{"user", signedIn->user},
                    {"access_token", call.context.tokens.issueAccessToken(userId, now / 1000)},
                    {"refresh_token", signedIn->refreshToken},
                    {"outcome", "signed_in"}});
}

} // namespace

// standInAuthorize does not look at the option, so its route must be added only when the option is
// set. The other three are always there and answer for themselves.
void registerGoogleAuthRoutes(RouteTable &routes, const ServerOptions &options)
{
    routes.get("/auth/google/health", health, Access::Anyone);
    routes.post("/auth/google/start", start, Access::Anyone);
    routes.post("/auth/google/complete", complete, Access::Anyone);
    if (options.googleStandIn)
        routes.get("/auth/google/stand-in/authorize", standInAuthorize, Access::Anyone);
}

} // namespace server
