/*
 * Serves the signed-in user's own account under /users/me. A handler checks the request, runs its
 * SQL through the call's transaction or write, and then replies, or throws a RouteError that
 * becomes the error answer. The account is always the one in call.userId and is never named by the
 * request. Slow work stays outside the store calls: a password hash is read in one transaction,
 * verified with none open, and only then does the write begin; mail goes out after the store call
 * has returned. registerUserRoutes at the end ties the handlers to their paths.
 */
#include "server/users/user_routes.h"

#include "server/credentials/email_address.h"
#include "server/credentials/passwords.h"
#include "server/http/route_table.h"
#include "server/mail/account_mails.h"
#include "server/mail/mail_tokens.h"
#include "server/users/deletion_codes.h"
#include "server/users/user_accounts.h"
#include "server/users/user_records.h"

#include <QTimeZone>

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace server {

namespace {

constexpr std::size_t maximumUrlLength = 2048;

// An IANA name that QTimeZone can load. QTimeZone("") means the system zone and names are
// looked up as files, so the text is checked first.
bool isKnownTimeZone(const std::string &name)
{
    // The ".." test keeps a name from climbing out of the zone folder. The length is in bytes.
    if (name.empty() || name.size() > 64 || name.find("..") != std::string::npos)
        return false;
    // isalnum is undefined for negative values, which bytes above 127 are where char is signed,
    // hence the cast. "Europe/Berlin" and "Etc/GMT+1" pass; a name with a space or a colon does
    // not.
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-'
               || c == '+';
    });
    // A leading slash would make the name an absolute path. The order of the tests matters:
    // QTimeZone is built only from a name that has passed the text checks.
    return plain && name.front() != '/' && QTimeZone(QByteArray::fromStdString(name)).isValid();
}

// The user can be gone although the call still carries its id, and that gives 404. The exception
// is thrown after the transaction has returned, so it concerns the answer alone.
void replyWithUser(const Call &call)
{
    std::optional<Json> user =
        call.transaction([&](Database &database) { return findUserJson(database, call.userId); });
    if (!user)
        throw RouteError{404, "Not found"};
    call.reply(*user);
}

void getMe(const Call &call)
{
    replyWithUser(call);
}

// None stands for two cases, no such user and a user without a password. The callers treat both
// alike.
std::optional<std::string> passwordHashOf(const Call &call)
{
    return call.transaction([&](Database &database) {
        Statement query(database, "SELECT password_hash FROM users WHERE id = ?");
        query.bind(1, call.userId);
        return query.step() ? query.optionalText(0) : std::nullopt;
    });
}

// Checks the caller's password (slow: outside the store). Refuses with 400 when it does not
// match.
void checkPassword(const Call &call, const std::string &password)
{
    const std::optional<std::string> hash = passwordHashOf(call);
    // The length is tested before verifyPassword so that an overlong text costs no hashing. A
    // missing hash, an overlong text and a mismatch all get the same message.
    if (!hash || password.size() > maximumPasswordLength || !verifyPassword(*hash, password))
        throw RouteError{400, "Password is incorrect."};
}

// Checks all fields before the write opens, so one refused field leaves the whole profile as it
// was. The name and zone stay unset when the body does not give them, and the UPDATE takes an
// unset value as "keep".
void updateMe(const Call &call)
{
    const RequestBody body = call.body();
    const std::optional<std::string> timezone = body.text("timezone");
    const std::optional<std::string> displayName = body.text("display_name");
    if (timezone && !isKnownTimeZone(*timezone))
        throw RouteError{400, "Unknown time zone."};
    std::optional<std::string> name;
    if (displayName) {
        // Trimmed before both checks, so a name of blanks counts as empty and blanks at the ends
        // do not count towards the length. The size is in UTF-16 units, not bytes: 200 letters of
        // two UTF-8 bytes each still fit.
        const QString trimmed = QString::fromStdString(*displayName).trimmed();
        if (trimmed.isEmpty())
            refuseField("display_name", "must not be empty.");
        if (std::size_t(trimmed.size()) > maximumDisplayNameLength)
            refuseField("display_name", "is too long.");
        name = trimmed.toStdString();
    }
    // avatar_url: absent keeps it; "" or null removes it.
    const TextUpdate avatarUrl = body.textUpdate("avatar_url");
    if (avatarUrl.value && avatarUrl.value->size() > maximumUrlLength)
        refuseField("avatar_url", "is too long.");
    // Turns "" into none, so that a removed picture is stored as NULL and not as empty text.
    const std::optional<std::string> avatar =
        avatarUrl.value && !avatarUrl.value->empty() ? avatarUrl.value : std::nullopt;

    std::optional<Json> user = call.write([&](WriteScope &write) {
        // COALESCE keeps a column whose parameter is NULL. That cannot work for avatar_url, where
        // NULL is a value to store, so the separate flag avatarUrl.given decides: given with ""
        // writes NULL, not given keeps the old URL.
        Statement update(write.database(),
                         "UPDATE users SET timezone = COALESCE(?, timezone), "
                         "display_name = COALESCE(?, display_name), "
                         "avatar_url = CASE WHEN ? THEN ? ELSE avatar_url END, updated_at = ? "
                         "WHERE id = ?");
        update.bind(1, timezone).bind(2, name).bind(3, avatarUrl.given).bind(4, avatar)
            .bind(5, write.now()).bind(6, call.userId).run();
        // Read in the same write, so the answer shows the row just as this update left it. If the
        // user is gone, the update matched nothing and this gives none.
        return findUserJson(write.database(), call.userId);
    });
    if (!user)
        throw RouteError{404, "Not found"};
    call.reply(*user);
}

void listSessions(const Call &call)
{
    // The caller's refresh token is optional here. Without it the list is the same, but no entry
    // is marked as current.
    const std::string current = call.request.get_header_value("X-Refresh-Token");
    const std::string currentHash = current.empty() ? std::string()
                                                    : TokenService::hashRefreshToken(current);
    call.reply(call.transaction([&](Database &database) {
        // Uses the same test for a live session as rotateSession: not revoked and not yet expired.
        // The id breaks ties between equal creation times, so the order does not change from call
        // to call.
        Statement query(database,
                        "SELECT id, user_agent, ip_address, created_at, last_used_at, expires_at, "
                        "token_hash FROM sessions WHERE user_id = ? AND revoked_at IS NULL "
                        "AND expires_at > ? ORDER BY created_at DESC, id");
        query.bind(1, call.userId).bind(2, nowMilliseconds());
        Json list = Json::array();
        while (query.step()) {
            // The token hash is compared here and left out of the answer. The test for an empty
            // currentHash makes is_current false for all entries when no token was sent.
            list.push_back(Json{{"id", query.text(0)},
                                {"user_agent", textOrNull(query.optionalText(1))},
                                {"ip_address", textOrNull(query.optionalText(2))},
                                {"created_at", isoTimestamp(query.int64(3))},
                                {"last_used_at", isoTimestampOrNull(query.optionalInt64(4))},
                                {"expires_at", isoTimestamp(query.int64(5))},
                                {"is_current", !currentHash.empty() && query.text(6) == currentHash}});
        }
        return list;
    }));
}

void revokeSession(const Call &call)
{
    const std::string sessionId = call.pathUuid();
    call.write([&](WriteScope &write) {
        // The update below goes by the session id alone, so this lookup is what ties the session
        // to the caller. Another user's session gives the same 404 as an id that does not exist.
        Statement query(write.database(), "SELECT 1 FROM sessions WHERE id = ? AND user_id = ?");
        query.bind(1, sessionId).bind(2, call.userId);
        if (!query.step())
            throw RouteError{404, "Not found"};
        // A session that was revoked earlier passes the lookup but is not updated, so a repeated
        // call keeps the first time and still succeeds.
        Statement revoke(write.database(), "UPDATE sessions SET revoked_at = ? WHERE id = ? "
                                           "AND revoked_at IS NULL");
        revoke.bind(1, write.now()).bind(2, sessionId).run();
    });
    call.replyEmpty();
}

void revokeAllSessions(const Call &call)
{
    call.write([&](WriteScope &write) {
        // No session is spared, so the one the caller is using ends too. With no live session
        // nothing is updated, and the call still succeeds.
        Statement revoke(write.database(), "UPDATE sessions SET revoked_at = ? WHERE user_id = ? "
                                           "AND revoked_at IS NULL");
        revoke.bind(1, write.now()).bind(2, call.userId).run();
    });
    call.replyEmpty();
}

void changePassword(const Call &call)
{
    const RequestBody body = call.body();
    const std::string oldPassword = body.requiredText("old_password");
    const std::string newPassword = body.requiredText("new_password");
    // Lengths are in bytes. The new password is checked before the old one is verified, so a
    // request that must fail anyway costs no hashing.
    if (newPassword.size() < minimumPasswordLength)
        throw RouteError{400, "Password must be at least 8 characters."};
    if (newPassword.size() > maximumPasswordLength)
        throw RouteError{400, "Password is too long."};
    const std::optional<std::string> oldHash = passwordHashOf(call);
    if (!oldHash || oldPassword.size() > maximumPasswordLength
        || !verifyPassword(*oldHash, oldPassword))
        throw RouteError{400, "Current password is incorrect."};
    // Hashing is made slow on purpose, so it is done before the write opens.
    const std::string newHash = hashPassword(newPassword, hashCostOf(call.context.options));
    call.write([&](WriteScope &write) {
        // Only over the hash that was checked: a change in between must not be overwritten.
        Statement update(write.database(), "UPDATE users SET password_hash = ?, updated_at = ? "
                                           "WHERE id = ? AND password_hash = ?");
        update.bind(1, newHash).bind(2, write.now()).bind(3, call.userId).bind(4, *oldHash).run();
        // Two requests may both verify old hash A. The first stores B; the second then looks for
        // A, matches no row and gets the 409 instead of replacing B. An account deleted in between
        // ends here too.
        if (write.database().changes() != 1)
            throw RouteError{409, "The password was changed meanwhile. Try again."};
    });
    call.replyEmpty();
}

// A link for the address the account has now, unless it is verified already. False when there was
// nothing to send.
bool issueVerificationToken(Database &database, const std::string &userId, std::string *email,
                            std::string *token)
{
    // The address is read in the same transaction that issues the token, so the token belongs to
    // the address the mail goes to.
    Statement query(database, "SELECT email, email_verified FROM users WHERE id = ?");
    query.bind(1, userId);
    if (!query.step() || query.int64(1) != 0)
        return false;
    *email = query.text(0);
    *token = issueMailToken(database, userId, kVerifyEmailPurpose, *email, nowMilliseconds(),
                            kVerifyEmailLifetime);
    // The two outputs are set on this path alone, so a caller must look at the result before using
    // them.
    return true;
}

void changeEmail(const Call &call)
{
    const RequestBody body = call.body();
    const std::string password = body.requiredText("password");
    const std::string normalized = normalizeEmail(body.requiredText("new_email"));
    if (!isValidEmail(normalized))
        throw RouteError{400, "Enter a valid email address."};
    // Comes after the cheap format check and before the write, because verifying is slow.
    checkPassword(call, password);
    std::string email;
    std::string token;
    const bool mail = call.write([&](WriteScope &write) {
        // "id <> ?" leaves out the caller's own row, so giving the present address again is not a
        // clash.
        Statement taken(write.database(), "SELECT 1 FROM users WHERE email = ? AND id <> ?");
        taken.bind(1, normalized).bind(2, call.userId);
        if (taken.step())
            throw RouteError{409, "An account with this email already exists."};
        // The right-hand sides of an UPDATE see the row as it was, so "email" inside the CASE is
        // still the old address. Giving the same address again keeps its verified mark; a
        // different one starts at 0.
        Statement update(write.database(),
                         "UPDATE users SET email = ?, "
                         "email_verified = CASE WHEN email = ? THEN email_verified ELSE 0 END, "
                         "updated_at = ? WHERE id = ?");
        update.bind(1, normalized).bind(2, normalized).bind(3, write.now()).bind(4, call.userId).run();
        // Must follow the update, as it reads the address and the mark from the row. An address
        // that stayed verified gives false, and no mail is sent.
        return issueVerificationToken(write.database(), call.userId, &email, &token);
    });
    // Sent after the write has returned, so a slow mail server does not hold the store and a
    // failed mail does not undo the new address.
    if (mail) {
        try {
            call.context.outbox.send(verificationMail(call.context.origin, email, token));
        } catch (const std::exception &error) {
            // The address has changed; the profile's banner can ask for the link again.
            std::fprintf(stderr, "varnoset-server: verification mail not sent (continuing): %s\n",
                         error.what());
        }
    }
    // The write returned only whether there is mail to send, so the user is read afresh for the
    // answer.
    replyWithUser(call);
}

const std::string kWrongCodeMessage = "That code is not right or has expired.";

// An account with a password proves a deletion by it; one without (a Google sign-in) by the
// e-mailed code. The other kind of proof is refused.
void deleteAccount(const Call &call)
{
    const RequestBody body = call.body();
    const std::optional<std::string> hash = passwordHashOf(call);
    // The stored hash decides which proof is asked for, not what the body holds. The body is
    // looked at only to refuse the wrong kind with a message that names the right one.
    if (hash) {
        if (body.json().contains("code"))
            throw RouteError{400, "This account has a password: confirm with it."};
        checkPassword(call, body.requiredText("password"));
    } else {
        if (body.json().contains("password"))
            throw RouteError{400, "This account has no password: confirm with the emailed code."};
        const std::string code = body.requiredText("code");
        const bool accepted = call.transaction([&](Database &database) {
            return consumeDeletionCode(database, call.userId, code, nowMilliseconds());
        });
        // Thrown after the transaction has returned and not inside it, so that the exception does
        // not undo what consumeDeletionCode recorded about the try.
        if (!accepted)
            throw RouteError{400, kWrongCodeMessage};
    }
    call.write([&](WriteScope &write) {
        // Everything the user owns references users(id) with ON DELETE CASCADE.
        Statement remove(write.database(), "DELETE FROM users WHERE id = ?");
        // Matching no row is not an error: if the user was deleted meanwhile, the answer is the
        // same empty reply.
        remove.bind(1, call.userId).run();
    });
    call.replyEmpty();
}

// Returns an object with an object under sidebar_config whatever is stored. A missing user and
// text that does not parse both count as {}. putPreferences relies on this when it merges by key.
Json loadPreferences(Database &database, const std::string &userId)
{
    Statement query(database, "SELECT preferences FROM users WHERE id = ?");
    query.bind(1, userId);
    Json preferences = Json::object();
    if (query.step())
        preferences = toolkit::json::tryParse(std::string_view(query.text(0))).value_or(Json::object());
    // Text can parse and still not be an object: a stored [] or 3 gets past value_or and is
    // replaced here.
    if (!preferences.is_object())
        preferences = Json::object();
    if (!preferences.contains("sidebar_config") || !preferences["sidebar_config"].is_object())
        preferences["sidebar_config"] = Json::object();
    return preferences;
}

void getPreferences(const Call &call)
{
    call.replyRead(loadPreferences);
}

// A partial update: keys the body leaves out keep their stored value, null removes a key, and
// other values replace it whole. Only sidebar_config is merged one level deeper.
void putPreferences(const Call &call)
{
    const RequestBody body = call.body();
    const Json &sidebar = body.value("sidebar_config");
    // Null is let through on purpose; the loop below skips it. The check stands before the write,
    // so the merge can count on an object.
    if (!sidebar.is_object() && !sidebar.is_null())
        refuseField("sidebar_config", "must be an object.");
    call.reply(call.write([&](WriteScope &write) {
        // Loaded inside the write that stores the result, so the merge starts from the row it is
        // about to replace.
        Json preferences = loadPreferences(write.database(), call.userId);
        for (const auto &[key, value] : body.json().items()) {
            if (key == "sidebar_config") {
                // A null sidebar_config keeps the stored one, whereas null under another key
                // removes that key.
                if (value.is_null())
                    continue;
                // The client sends only the entries it changed: merge entry by entry.
                Json &config = preferences["sidebar_config"];
                // Stored {"a":1,"b":2} with {"b":null,"c":3} sent gives {"a":1,"c":3}. An entry's
                // own value is replaced whole and not merged further.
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
        Statement update(write.database(),
                         "UPDATE users SET preferences = ?, updated_at = ? WHERE id = ?");
        update.bind(1, toolkit::json::dump(preferences)).bind(2, write.now()).bind(3, call.userId)
            .run();
        // The answer is the whole merged object, so the client also sees the keys it did not send.
        return preferences;
    }));
}

// The assistant's data-access switches, each read as a boolean with its default when unset.
const std::pair<const char *, bool> kPrivacySwitches[] = {
    {"include_tasks", true},     {"include_notes", true},    {"include_knowledge", true},
    {"include_people", false},   {"include_calendar", true},
};

// Builds the result from kPrivacySwitches and not from the stored text, so unknown stored keys are
// dropped and a value that is no boolean counts as unset. Stored
// {"include_tasks":false,"include_people":"yes"} gives false for tasks, false for people by its
// default, and true for the other three.
Json loadPrivacySettings(Database &database, const std::string &userId)
{
    Statement query(database, "SELECT privacy_settings FROM users WHERE id = ?");
    query.bind(1, userId);
    Json stored = Json::object();
    if (query.step())
        stored = toolkit::json::tryParse(std::string_view(query.text(0))).value_or(Json::object());
    Json settings = Json::object();
    for (const auto &[key, fallback] : kPrivacySwitches) {
        // The stored text may hold valid JSON that is no object; then each switch takes its
        // default.
        const Json *value = stored.is_object() ? toolkit::json::member(stored, key) : nullptr;
        settings[key] = value && value->is_boolean() ? value->get<bool>() : fallback;
    }
    return settings;
}

void getPrivacySettings(const Call &call)
{
    call.replyRead(loadPrivacySettings);
}

void putPrivacySettings(const Call &call)
{
    const RequestBody body = call.body();
    // The whole body is checked before the write, so one bad key changes nothing. Null is refused
    // as well, since it is no boolean: a switch can be set but not put back to unset.
    for (const auto &item : body.json().items()) {
        const std::string &key = item.key();
        const bool known = std::any_of(std::begin(kPrivacySwitches), std::end(kPrivacySwitches),
                                       [&key](const auto &entry) { return key == entry.first; });
        if (!known)
            refuseField(key, "is not a privacy setting.");
        if (!item.value().is_boolean())
            refuseField(key, "must be a boolean.");
    }
    // An empty body passes the loop above without a complaint, so it needs its own test.
    if (body.json().empty())
        throw RouteError{400, "Give at least one privacy setting."};
    call.reply(call.write([&](WriteScope &write) {
        // Starts from settings with the defaults filled in, so after the first change all the
        // switches are stored. A default changed later in kPrivacySwitches then no longer reaches
        // this user.
        Json settings = loadPrivacySettings(write.database(), call.userId);
        for (const auto &[key, value] : body.json().items())
            settings[key] = value;
        Statement update(write.database(),
                         "UPDATE users SET privacy_settings = ?, updated_at = ? WHERE id = ?");
        update.bind(1, toolkit::json::dump(settings)).bind(2, write.now()).bind(3, call.userId).run();
        return settings;
    }));
}

// A verified address gets no mail; the answer is the same.
void resendVerification(const Call &call)
{
    std::string email;
    std::string token;
    // The token is stored before the mail goes out, so the link can be looked up as soon as it
    // arrives.
    const bool mail = call.transaction([&](Database &database) {
        return issueVerificationToken(database, call.userId, &email, &token);
    });
    if (mail) {
        try {
            call.context.outbox.send(verificationMail(call.context.origin, email, token));
        } catch (const std::exception &error) {
            // Unlike in changeEmail, a failed mail fails the call, because sending it is all that
            // was asked. The cause goes to stderr and the client gets a general text.
            std::fprintf(stderr, "varnoset-server: verification mail not sent: %s\n", error.what());
            throw RouteError{503, "Could not send the email. Try again later."};
        }
    }
    call.replyEmpty();
}

void sendDeletionCodeMail(const Call &call, const std::string &email, const std::string &code)
{
    Mail mail;
    mail.to = email;
    mail.kind = "account_deletion_code";
    mail.subject = "Your Varnoset account deletion code";
    // The 15 minutes are plain text here and must be kept in step with the lifetime the stored
    // codes get.
    mail.text = "Your code to confirm deleting your Varnoset account is " + code
                + ". It expires in 15 minutes. If you did not ask for it, ignore this mail.";
    mail.secret = code;
    call.context.outbox.send(mail);
}

// 429 with why and "Try again in N minutes.", the wait also in "retry-after".
[[noreturn]] void refuseCodeFor(const Call &call, const std::string &why, std::int64_t waitSeconds)
{
    // Rounds up to whole minutes, with 1 as the least: 60 seconds give 119 / 60 = 1, 61 give 120 /
    // 60 = 2, and 0 would give 0 but is raised to 1. The header keeps the exact seconds.
    const std::int64_t minutes = std::max<std::int64_t>(1, (waitSeconds + 59) / 60);
    call.response.set_header("retry-after", std::to_string(waitSeconds));
    throw RouteError{429, why + " Try again in " + std::to_string(minutes)
                              + (minutes == 1 ? " minute." : " minutes.")};
}

// Only an account without a password gets a code; the mail goes to the outbox. Each code is a
// mail, so an account gets a few an hour; and none while its spent code blocks new tries.
void sendDeletionCode(const Call &call)
{
    // Doubles as the result of the transaction: it stays unset unless a code was stored, and then
    // the answer is "sent": false.
    std::optional<std::string> email;
    const std::string code = newDeletionCode();
    const std::int64_t now = nowMilliseconds();
    call.transaction([&](Database &database) {
        Statement query(database, "SELECT email, password_hash FROM users WHERE id = ?");
        query.bind(1, call.userId);
        // A missing user and an account with a password end here quietly, with no code and no
        // error.
        if (!query.step() || !query.isNull(1))
            return;
        // Rounds milliseconds up to seconds: 1 ms left gives 1000 / 1000 = 1, and 1001 ms give
        // 2000 / 1000 = 2. This test comes before the limiter, so a call refused here makes no
        // attempt there.
        if (const std::optional<std::int64_t> until =
                spentDeletionCodeExpiry(database, call.userId, now))
            refuseCodeFor(call, "Too many wrong codes.", (*until - now + 999) / 1000);
        // Keyed by the user id, so one account's mails do not count against another. The wait is
        // passed on as seconds and needs no rounding.
        if (const std::optional<int> wait =
                call.context.mailLimiter.attempt({"user:" + call.userId}, now))
            refuseCodeFor(call, "Too many codes were sent.", *wait);
        // Set after both refusals and next to the store call, so an address here means there is a
        // code to mail.
        email = query.text(0);
        storeDeletionCode(database, call.userId, code, now);
    });
    if (!email) {
        call.reply(Json{{"sent", false}});
        return;
    }
    // Mailed only once the transaction has returned, so the code is stored before its owner can
    // type it in.
    sendDeletionCodeMail(call, *email, code);
    call.reply(Json{{"sent", true}});
}

} // namespace

void registerUserRoutes(RouteTable &routes)
{
    routes.get("/users/me", getMe);
    routes.patch("/users/me", updateMe);
    // These hash or check a password, which must not hold the store for everyone else.
    routes.remove("/users/me", deleteAccount, Access::SlowWrite);
    routes.get("/users/me/sessions", listSessions);
    routes.remove("/users/me/sessions", revokeAllSessions);
    // The group matches one path segment, which revokeSession reads through pathUuid. The same
    // method without the segment, one line up, ends all sessions.
    routes.remove(R"(/users/me/sessions/([^/]+))", revokeSession);
    routes.post("/users/me/password", changePassword, Access::SlowWrite);
    routes.post("/users/me/email", changeEmail, Access::SlowWrite);
    routes.post("/users/me/resend-verification", resendVerification);
    routes.post("/users/me/delete/code", sendDeletionCode);
    routes.get("/users/me/preferences", getPreferences);
    routes.put("/users/me/preferences", putPreferences);
    routes.get("/users/me/privacy-settings", getPrivacySettings);
    routes.put("/users/me/privacy-settings", putPrivacySettings);
}

} // namespace server
