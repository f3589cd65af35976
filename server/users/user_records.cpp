/*
 * Turns a row of the users table into the User JSON or the time zone of one account. Both
 * functions look the row up by id on the caller's Database. A missing row gives none for the JSON
 * but UTC for the zone, so a caller that needs a zone has no extra case to handle.
 */
#include "server/users/user_records.h"

#include "server/store/database.h"

#include <QTimeZone>

namespace server {

std::optional<Json> findUserJson(Database &database, const std::string &userId)
{
    // The columns are read back by position, so this list and the indexes below must change
    // together. The password hash itself is not selected, only whether there is one.
    Statement query(database,
                    "SELECT id, email, display_name, avatar_url, timezone, email_verified, "
                    "password_hash IS NOT NULL, ai_include_tasks, ai_include_notes, "
                    "ai_include_knowledge, ai_include_calendar, ai_include_people, created_at, "
                    "updated_at, last_login_at FROM users WHERE id = ?");
    query.bind(1, userId);
    if (!query.step())
        return std::nullopt;
    return Json{
        {"id", query.text(0)},
        {"email", query.text(1)},
        {"display_name", query.text(2)},
        {"avatar_url", textOrNull(query.optionalText(3))},
        {"timezone", query.text(4)},
        {"email_verified", query.boolean(5)},
        {"has_password", query.boolean(6)},
        {"ai_include_tasks", query.boolean(7)},
        {"ai_include_notes", query.boolean(8)},
        {"ai_include_knowledge", query.boolean(9)},
        {"ai_include_calendar", query.boolean(10)},
        {"ai_include_people", query.boolean(11)},
        {"created_at", isoTimestamp(query.int64(12))},
        {"updated_at", isoTimestamp(query.int64(13))},
        {"last_login_at", isoTimestampOrNull(query.optionalInt64(14))},
    };
}

QTimeZone userTimeZone(Database &database, const std::string &userId)
{
    Statement query(database, "SELECT timezone FROM users WHERE id = ?");
    query.bind(1, userId);
    if (query.step()) {
        const QTimeZone zone(QByteArray::fromStdString(query.text(0)));
        // A stored name can be missing from this machine's zone data; it then falls through to the
        // same UTC as a missing row.
        if (zone.isValid())
            return zone;
    }
    return QTimeZone::utc();
}

} // namespace server
