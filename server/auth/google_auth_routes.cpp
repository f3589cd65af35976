#include "server/auth/google_auth_routes.h"

#include "server/auth/email_address.h"
#include "server/http/request_body.h"
#include "server/server_context.h"
#include "server/users/user_records.h"

#include <httplib.h>

#include <QString>

namespace server {

namespace {

constexpr std::int64_t attemptLifetimeMs = std::int64_t(15) * 60 * 1000;
constexpr std::size_t maximumSecretLength = 512;
constexpr char callbackLink[] = "varnoset://auth/google/callback";
constexpr char notAvailable[] = "Google sign-in is not available.";
constexpr char notCompleted[] = "Google sign-in could not be completed.";
constexpr char standInDefaultEmail[] = "google.user@example.test";
constexpr char standInDefaultName[] = "Google User";

std::string hashOf(std::string_view secret)
{
    return TokenService::hashRefreshToken(secret);
}

// A required, non-empty text of bounded length; writes 400 otherwise.
bool readSecret(const Json &body, std::string_view key, std::optional<std::string> &out,
                httplib::Response &response)
{
    if (!readText(body, key, true, out, response))
        return false;
    if (out->empty() || out->size() > maximumSecretLength) {
        writeError(response, 400, std::string(key) + " is not valid.");
        return false;
    }
    return true;
}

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

void health(ServerContext &context, const httplib::Request &, httplib::Response &response)
{
    writeJson(response, Json{{"enabled", context.options.googleStandIn}});
}

void start(ServerContext &context, const httplib::Request &request, httplib::Response &response)
{
    if (!context.options.googleStandIn)
        return writeError(response, 404, notAvailable);
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    std::optional<std::string> nonce;
    if (!readSecret(*body, "client_nonce", nonce, response))
        return;
    const std::string state = TokenService::newRefreshToken();
    const std::int64_t now = nowMilliseconds();
    Database &database = context.database;
    database.transaction([&] {
        dropExpired(database, now);
        Statement insert(database, "INSERT INTO google_sign_in_attempts (state_hash, nonce_hash, "
                                   "created_at, expires_at) VALUES (?, ?, ?, ?)");
        insert.bind(1, hashOf(state)).bind(2, hashOf(*nonce)).bind(3, now)
            .bind(4, now + attemptLifetimeMs).run();
    });
    // The state is base64url: it goes into the query as it is.
    writeJson(response, Json{{"authorization_url", ownOrigin(request)
                                                       + "/auth/google/stand-in/authorize?state="
                                                       + state}});
}

// Google's consent page, answered at once: the account is the query's, the decision "deny"
// declines. Only an attempt that is still waiting gets a code.
void standInAuthorize(ServerContext &context, const httplib::Request &request,
                      httplib::Response &response)
{
    const std::string state = request.get_param_value("state");
    const std::string email =
        normalizeEmail(request.has_param("email") ? request.get_param_value("email")
                                                  : std::string(standInDefaultEmail));
    const QString name = QString::fromStdString(request.has_param("name")
                                                    ? request.get_param_value("name")
                                                    : std::string(standInDefaultName))
                             .trimmed();
    if (!isValidEmail(email) || name.isEmpty() || std::size_t(name.size()) > maximumDisplayNameLength)
        return writeError(response, 400, "email or name is not valid.");
    const bool declined = request.get_param_value("decision") == "deny";
    const std::string code = TokenService::newRefreshToken();
    const std::int64_t now = nowMilliseconds();
    Database &database = context.database;
    const bool waiting = !state.empty() && state.size() <= maximumSecretLength
                         && database.transaction([&] {
                                dropExpired(database, now);
                                if (declined) {
                                    Statement drop(database, "DELETE FROM google_sign_in_attempts "
                                                             "WHERE state_hash = ? AND code_hash IS NULL");
                                    drop.bind(1, hashOf(state)).run();
                                    return database.changes() > 0;
                                }
                                Statement grant(database,
                                                "UPDATE google_sign_in_attempts SET code_hash = ?, "
                                                "google_email = ?, google_name = ? "
                                                "WHERE state_hash = ? AND code_hash IS NULL");
                                grant.bind(1, hashOf(code)).bind(2, email)
                                    .bind(3, name.toStdString()).bind(4, hashOf(state)).run();
                                return database.changes() > 0;
                            });
    if (!waiting)
        return writeError(response, 400, "Unknown or expired sign-in request.");
    const std::string link = std::string(callbackLink)
                             + (declined ? "?error=access_denied&state=" + state
                                         : "?code=" + code + "&state=" + state);
    response.status = 302;
    response.set_header("Location", link);
}

void complete(ServerContext &context, const httplib::Request &request,
              httplib::Response &response)
{
    if (!context.options.googleStandIn)
        return writeError(response, 404, notAvailable);
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    std::optional<std::string> code, state, nonce;
    if (!readSecret(*body, "code", code, response) || !readSecret(*body, "state", state, response)
        || !readSecret(*body, "client_nonce", nonce, response))
        return;
    const std::int64_t now = nowMilliseconds();
    Database &database = context.database;
    struct SignedIn final {
        Json user;
        std::string refreshToken;
    };
    const std::optional<SignedIn> signedIn = database.transaction([&]() -> std::optional<SignedIn> {
        Statement query(database, "SELECT nonce_hash, code_hash, google_email, google_name, "
                                  "expires_at FROM google_sign_in_attempts WHERE state_hash = ?");
        query.bind(1, hashOf(*state));
        if (!query.step())
            return std::nullopt;
        const std::string nonceHash = query.text(0);
        const std::optional<std::string> codeHash = query.optionalText(1);
        const std::optional<std::string> email = query.optionalText(2);
        const std::optional<std::string> name = query.optionalText(3);
        const std::int64_t expiresAt = query.int64(4);
        query.reset();
        // One use, also when the check below fails: a code tried with the wrong nonce is spent.
        Statement spend(database, "DELETE FROM google_sign_in_attempts WHERE state_hash = ?");
        spend.bind(1, hashOf(*state)).run();
        if (expiresAt <= now || !codeHash || *codeHash != hashOf(*code)
            || nonceHash != hashOf(*nonce) || !email || !name)
            return std::nullopt;

        // The code is the stand-in's own, so the exchange with Google is this account.
        std::string userId;
        Statement existing(database, "SELECT id FROM users WHERE email = ?");
        existing.bind(1, *email);
        if (existing.step()) {
            userId = existing.text(0);
        } else {
            userId = newId();
            Statement insert(database, "INSERT INTO users (id, email, display_name, email_verified, "
                                       "created_at, updated_at) VALUES (?, ?, ?, 1, ?, ?)");
            insert.bind(1, userId).bind(2, *email).bind(3, *name).bind(4, now).bind(5, now).run();
        }
        Statement touch(database, "UPDATE users SET last_login_at = ? WHERE id = ?");
        touch.bind(1, now).bind(2, userId).run();
        std::string refresh = createSession(database, userId, request.get_header_value("User-Agent"),
                                            request.remote_addr, now);
        return SignedIn{*findUserJson(database, userId), std::move(refresh)};
    });
    if (!signedIn)
        return writeError(response, 401, notCompleted);
    const std::string userId = signedIn->user["id"].get<std::string>();
    writeJson(response, Json{{"user", signedIn->user},
                             {"access_token", context.tokens.issueAccessToken(userId, now / 1000)},
                             {"refresh_token", signedIn->refreshToken},
                             {"outcome", "signed_in"}});
}

} // namespace

void registerGoogleAuthRoutes(httplib::Server &http, ServerContext &context)
{
    const auto route = [&context](void (*handler)(ServerContext &, const httplib::Request &,
                                                  httplib::Response &)) {
        return [&context, handler](const httplib::Request &request, httplib::Response &response) {
            handler(context, request, response);
        };
    };
    http.Get("/auth/google/health", route(health));
    http.Post("/auth/google/start", route(start));
    http.Post("/auth/google/complete", route(complete));
    if (context.options.googleStandIn)
        http.Get("/auth/google/stand-in/authorize", route(standInAuthorize));
}

} // namespace server
