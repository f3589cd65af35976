#include "server/users/user_routes.h"

#include "server/auth/email_address.h"
#include "server/auth/passwords.h"
#include "server/http/idempotency.h"
#include "server/http/request_body.h"
#include "server/server_context.h"
#include "server/users/user_records.h"

#include <QTimeZone>

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace server {

namespace {

constexpr std::size_t maximumUrlLength = 2048;

// An IANA name that QTimeZone can load. QTimeZone("") means the system zone and names are
// looked up as files, so the text is checked first.
bool isKnownTimeZone(const std::string &name)
{
    if (name.empty() || name.size() > 64 || name.find("..") != std::string::npos)
        return false;
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-'
               || c == '+';
    });
    return plain && name.front() != '/' && QTimeZone(QByteArray::fromStdString(name)).isValid();
}

void replyWithUser(ServerContext &context, httplib::Response &response, const std::string &userId)
{
    const std::optional<Json> user =
        context.database.transaction([&] { return findUserJson(context.database, userId); });
    if (!user)
        return writeError(response, 404, "Not found");
    writeJson(response, *user);
}

std::optional<std::string> passwordHashOf(ServerContext &context, const std::string &userId)
{
    return context.database.transaction([&] {
        Statement query(context.database, "SELECT password_hash FROM users WHERE id = ?");
        query.bind(1, userId);
        return query.step() ? query.optionalText(0) : std::nullopt;
    });
}

// Checks the caller's password (slow: outside the store). Writes 400 when it does not match.
bool checkPassword(ServerContext &context, httplib::Response &response, const std::string &userId,
                   const std::string &password, const char *wrongMessage)
{
    const std::optional<std::string> hash = passwordHashOf(context, userId);
    if (!hash || password.size() > maximumPasswordLength || !verifyPassword(*hash, password)) {
        writeError(response, 400, wrongMessage);
        return false;
    }
    return true;
}

void updateMe(ServerContext &context, const httplib::Request &request, httplib::Response &response,
              const std::string &userId)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    std::optional<std::string> timezone, displayName;
    if (!readText(*body, "timezone", false, timezone, response)
        || !readText(*body, "display_name", false, displayName, response))
        return;
    if (timezone && !isKnownTimeZone(*timezone))
        return writeError(response, 400, "Unknown time zone.");
    std::optional<std::string> name;
    if (displayName) {
        const QString trimmed = QString::fromStdString(*displayName).trimmed();
        if (trimmed.isEmpty())
            return writeError(response, 400, "display_name must not be empty.");
        if (std::size_t(trimmed.size()) > maximumDisplayNameLength)
            return writeError(response, 400, "display_name is too long.");
        name = trimmed.toStdString();
    }
    // avatar_url: absent keeps it; "" or null removes it.
    const auto avatarIt = body->find("avatar_url");
    const bool avatarGiven = avatarIt != body->end();
    std::optional<std::string> avatar;
    if (avatarGiven && !avatarIt->is_null()) {
        if (!avatarIt->is_string())
            return writeError(response, 400, "avatar_url must be a string.");
        if (avatarIt->get<std::string>().size() > maximumUrlLength)
            return writeError(response, 400, "avatar_url is too long.");
        if (!avatarIt->get<std::string>().empty())
            avatar = avatarIt->get<std::string>();
    }

    Database &database = context.database;
    const std::optional<Json> user = database.transaction([&] {
        Statement update(database,
                         "UPDATE users SET timezone = COALESCE(?, timezone), "
                         "display_name = COALESCE(?, display_name), "
                         "avatar_url = CASE WHEN ? THEN ? ELSE avatar_url END, updated_at = ? "
                         "WHERE id = ?");
        update.bind(1, timezone).bind(2, name).bind(3, avatarGiven).bind(4, avatar)
            .bind(5, nowMilliseconds()).bind(6, userId).run();
        return findUserJson(database, userId);
    });
    if (!user)
        return writeError(response, 404, "Not found");
    writeJson(response, *user);
}

void listSessions(ServerContext &context, const httplib::Request &request,
                  httplib::Response &response, const std::string &userId)
{
    const std::string current = request.get_header_value("X-Refresh-Token");
    const std::string currentHash = current.empty() ? std::string()
                                                    : TokenService::hashRefreshToken(current);
    Database &database = context.database;
    const Json sessions = database.transaction([&] {
        Statement query(database,
                        "SELECT id, user_agent, ip_address, created_at, last_used_at, expires_at, "
                        "token_hash FROM sessions WHERE user_id = ? AND revoked_at IS NULL "
                        "AND expires_at > ? ORDER BY created_at DESC, id");
        query.bind(1, userId).bind(2, nowMilliseconds());
        Json list = Json::array();
        const auto textOrNull = [&](int column) {
            const std::optional<std::string> text = query.optionalText(column);
            return text ? Json(*text) : Json(nullptr);
        };
        while (query.step()) {
            list.push_back(Json{{"id", query.text(0)},
                                {"user_agent", textOrNull(1)},
                                {"ip_address", textOrNull(2)},
                                {"created_at", isoTimestamp(query.int64(3))},
                                {"last_used_at", isoTimestampOrNull(query.optionalInt64(4))},
                                {"expires_at", isoTimestamp(query.int64(5))},
                                {"is_current", !currentHash.empty() && query.text(6) == currentHash}});
        }
        return list;
    });
    writeJson(response, sessions);
}

void revokeSession(ServerContext &context, const httplib::Request &request,
                   httplib::Response &response, const std::string &userId)
{
    const std::string sessionId = request.matches[1];
    Database &database = context.database;
    const bool found = database.transaction([&] {
        Statement query(database, "SELECT 1 FROM sessions WHERE id = ? AND user_id = ?");
        query.bind(1, sessionId).bind(2, userId);
        if (!query.step())
            return false;
        Statement revoke(database, "UPDATE sessions SET revoked_at = ? WHERE id = ? "
                                   "AND revoked_at IS NULL");
        revoke.bind(1, nowMilliseconds()).bind(2, sessionId).run();
        return true;
    });
    if (!found)
        return writeError(response, 404, "Not found");
    response.status = 204;
}

void revokeAllSessions(ServerContext &context, const httplib::Request &, httplib::Response &response,
                       const std::string &userId)
{
    Database &database = context.database;
    database.transaction([&] {
        Statement revoke(database, "UPDATE sessions SET revoked_at = ? WHERE user_id = ? "
                                   "AND revoked_at IS NULL");
        revoke.bind(1, nowMilliseconds()).bind(2, userId).run();
    });
    response.status = 204;
}

void changePassword(ServerContext &context, const httplib::Request &request,
                    httplib::Response &response, const std::string &userId)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    std::optional<std::string> oldPassword, newPassword;
    if (!readText(*body, "old_password", true, oldPassword, response)
        || !readText(*body, "new_password", true, newPassword, response))
        return;
    if (newPassword->size() < minimumPasswordLength)
        return writeError(response, 400, "Password must be at least 8 characters.");
    if (newPassword->size() > maximumPasswordLength)
        return writeError(response, 400, "Password is too long.");
    const std::optional<std::string> oldHash = passwordHashOf(context, userId);
    if (!oldHash || oldPassword->size() > maximumPasswordLength
        || !verifyPassword(*oldHash, *oldPassword))
        return writeError(response, 400, "Current password is incorrect.");
    const std::string newHash = hashPassword(*newPassword, hashCostOf(context.options));
    Database &database = context.database;
    const bool changed = database.transaction([&] {
        // Only over the hash that was checked: a change in between must not be overwritten.
        Statement update(database, "UPDATE users SET password_hash = ?, updated_at = ? "
                                    "WHERE id = ? AND password_hash = ?");
        update.bind(1, newHash).bind(2, nowMilliseconds()).bind(3, userId).bind(4, *oldHash).run();
        return database.changes() == 1;
    });
    if (!changed)
        return writeError(response, 409, "The password was changed meanwhile. Try again.");
    response.status = 204;
}

void changeEmail(ServerContext &context, const httplib::Request &request,
                 httplib::Response &response, const std::string &userId)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    std::optional<std::string> password, newEmail;
    if (!readText(*body, "password", true, password, response)
        || !readText(*body, "new_email", true, newEmail, response))
        return;
    const std::string normalized = normalizeEmail(*newEmail);
    if (!isValidEmail(normalized))
        return writeError(response, 400, "Enter a valid email address.");
    if (!checkPassword(context, response, userId, *password, "Password is incorrect."))
        return;
    Database &database = context.database;
    enum class Outcome { Changed, Taken };
    const Outcome outcome = database.transaction([&] {
        Statement taken(database, "SELECT 1 FROM users WHERE email = ? AND id <> ?");
        taken.bind(1, normalized).bind(2, userId);
        if (taken.step())
            return Outcome::Taken;
        Statement update(database, "UPDATE users SET email = ?, "
                                   "email_verified = CASE WHEN email = ? THEN email_verified ELSE 0 END, "
                                   "updated_at = ? WHERE id = ?");
        update.bind(1, normalized).bind(2, normalized).bind(3, nowMilliseconds()).bind(4, userId).run();
        return Outcome::Changed;
    });
    if (outcome == Outcome::Taken)
        return writeError(response, 409, "An account with this email already exists.");
    replyWithUser(context, response, userId);
}

void deleteAccount(ServerContext &context, const httplib::Request &request,
                   httplib::Response &response, const std::string &userId)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    std::optional<std::string> password;
    if (!readText(*body, "password", false, password, response))
        return;
    if (!password)
        return writeError(response, 400, "password is required.");
    if (!checkPassword(context, response, userId, *password, "Password is incorrect."))
        return;
    Database &database = context.database;
    database.transaction([&] {
        // Everything the user owns references users(id) with ON DELETE CASCADE.
        Statement remove(database, "DELETE FROM users WHERE id = ?");
        remove.bind(1, userId).run();
    });
    response.status = 204;
}

Json loadPreferences(Database &database, const std::string &userId)
{
    Statement query(database, "SELECT preferences FROM users WHERE id = ?");
    query.bind(1, userId);
    Json preferences = Json::object();
    if (query.step())
        preferences = toolkit::json::tryParse(std::string_view(query.text(0))).value_or(Json::object());
    if (!preferences.is_object())
        preferences = Json::object();
    if (!preferences.contains("sidebar_config") || !preferences["sidebar_config"].is_object())
        preferences["sidebar_config"] = Json::object();
    return preferences;
}

void getPreferences(ServerContext &context, const httplib::Request &, httplib::Response &response,
                    const std::string &userId)
{
    writeJson(response, context.database.transaction(
                            [&] { return loadPreferences(context.database, userId); }));
}

void putPreferences(ServerContext &context, const httplib::Request &request,
                    httplib::Response &response, const std::string &userId)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    const auto sidebar = body->find("sidebar_config");
    if (sidebar != body->end() && !sidebar->is_object() && !sidebar->is_null())
        return writeError(response, 400, "sidebar_config must be an object.");
    Database &database = context.database;
    const Json merged = database.transaction([&] {
        Json preferences = loadPreferences(database, userId);
        for (const auto &[key, value] : body->items()) {
            if (key == "sidebar_config") {
                if (value.is_null())
                    continue;
                // The client sends only the entries it changed: merge entry by entry.
                Json &config = preferences["sidebar_config"];
                for (const auto &[entry, entryValue] : value.items()) {
                    if (entryValue.is_null())
                        config.erase(entry);
                    else
                        config[entry] = entryValue;
                }
            } else if (value.is_null()) {
                preferences.erase(key);
            } else {
                preferences[key] = value;
            }
        }
        Statement update(database, "UPDATE users SET preferences = ?, updated_at = ? WHERE id = ?");
        update.bind(1, toolkit::json::dump(preferences)).bind(2, nowMilliseconds()).bind(3, userId).run();
        return preferences;
    });
    writeJson(response, merged);
}

} // namespace

void registerUserRoutes(httplib::Server &http, ServerContext &context)
{
    using Handler = void (*)(ServerContext &, const httplib::Request &, httplib::Response &,
                             const std::string &);
    const auto bind = [&context](Handler handler) {
        return [&context, handler](const httplib::Request &request, httplib::Response &response,
                                   const std::string &userId) {
            handler(context, request, response, userId);
        };
    };
    const auto read = [&](Handler handler) { return authenticated(context, bind(handler)); };
    const auto write = [&](Handler handler) { return idempotentWrite(context, bind(handler)); };
    // These hash or check a password, which must not hold the store for everyone else.
    const auto passwordWrite = [&](Handler handler) {
        return idempotentWrite(context, bind(handler), KeyStorage::AfterTheWrite);
    };

    http.Get("/users/me", read([](ServerContext &c, const httplib::Request &,
                                  httplib::Response &response, const std::string &userId) {
        replyWithUser(c, response, userId);
    }));
    http.Patch("/users/me", write(updateMe));
    http.Delete("/users/me", passwordWrite(deleteAccount));
    http.Get("/users/me/sessions", read(listSessions));
    http.Delete("/users/me/sessions", write(revokeAllSessions));
    http.Delete(R"(/users/me/sessions/([^/]+))", write(revokeSession));
    http.Post("/users/me/password", passwordWrite(changePassword));
    http.Post("/users/me/email", passwordWrite(changeEmail));
    // No mail goes out from this server: accepted and nothing more.
    http.Post("/users/me/resend-verification",
              write([](ServerContext &, const httplib::Request &, httplib::Response &response,
                       const std::string &) { response.status = 204; }));
    // Every account here has a password, so no deletion code is ever sent.
    http.Post("/users/me/delete/code",
              write([](ServerContext &, const httplib::Request &, httplib::Response &response,
                       const std::string &) { writeJson(response, Json{{"sent", false}}); }));
    http.Get("/users/me/preferences", read(getPreferences));
    http.Put("/users/me/preferences", write(putPreferences));
}

} // namespace server
