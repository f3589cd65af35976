/*
 * Both handlers turn a local day or year into a half-open range of UTC milliseconds, query the
 * user's rows in that range inside one transaction, and build the JSON reply after it has ended.
 * They differ in where local time comes from: dateEntities applies one fixed offset from the
 * request, while completionCounts uses the user's zone with its clock changes. Parameters are
 * checked first, so a bad one throws a 400 before the database is read.
 */
#include "server/calendar/day_routes.h"

#include "server/context/zone_table.h"
#include "server/http/route_error.h"
#include "server/http/route_table.h"
#include "server/store/database.h"
#include "server/store/record_values.h"
#include "server/users/user_records.h"

#include <httplib.h>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <map>

namespace server {

namespace {

constexpr std::int64_t dayMs = 24 * 60 * 60 * 1000;

// The whole text must be the number: "12a" stops short of the end and gives nothing, as do an
// empty text, a leading "+" or space, and a value too large for 64 bits. A leading "-" is
// accepted.
std::optional<std::int64_t> integerText(const std::string &text)
{
    std::int64_t value = 0;
    const char *end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty())
        return std::nullopt;
    return value;
}

// Mention links read as their handles, as the lists show them.
std::string displayText(const std::string &title)
{
    // One capture group per link form, in the order [[[name]]](a:b), [#name](a:b), [@name](a:b).
    // The group picked in the loop below depends on this order.
    static const QRegularExpression mention(QStringLiteral(
        R"(\[\[\[([^\]]+)\]\]\]\([^:]+:[^)]+\)|\[#([^\]]+)\]\([^:]+:[^)]+\)|\[@([^\]]+)\]\([^:]+:[^)]+\))"));
    const QString text = QString::fromStdString(title);
    // Each link form contains "](", so a title without it skips the regular expression.
    if (!text.contains(QLatin1String("](")))
        return title;
    QString out;
    qsizetype position = 0;
    for (auto it = mention.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(position, m.capturedStart() - position);
        // Exactly one group is set per match. All three forms come out with "@", so "Call
        // [@Ana](person:7)" becomes "Call @Ana".
        const int group = m.hasCaptured(1) ? 1 : m.hasCaptured(2) ? 2 : 3;
        out += QLatin1Char('@') + m.captured(group);
        position = m.capturedEnd();
    }
    out += text.mid(position);
    return out.toStdString();
}

void dateEntities(const Call &call)
{
    const std::string dateText = call.request.matches[1];
    const QDate date = QDate::fromString(QString::fromStdString(dateText), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw RouteError{400, "date must be a date (YYYY-MM-DD)."};
    // Without the parameter the day is a UTC day.
    std::int64_t offsetMinutes = 0;
    if (call.request.has_param("tz_offset_minutes")) {
        const std::optional<std::int64_t> offset = integerText(call.request.get_param_value("tz_offset_minutes"));
        if (!offset || *offset < -840 || *offset > 840)
            throw RouteError{400, "tz_offset_minutes must be a whole number from -840 to 840."};
        offsetMinutes = *offset;
    }
    // The offset is minutes east of UTC, so it is subtracted: 2026-03-03 at -300 starts at 05:00
    // UTC that day, and at 120 it starts at 22:00 UTC the day before.
    const std::int64_t from =
        QDateTime(date, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch() - offsetMinutes * 60 * 1000;
    const std::int64_t to = from + dayMs;

    struct Row {
        std::int64_t at;
        std::string type;
        std::string id;
        std::string title;
    };
    std::vector<Row> rows = call.transaction([&](Database &database) {
        struct Source {
            const char *type;
            const char *sql;
        };
        // The loop below reads these by position, so each query must select id, title and time in
        // that order and bind user, start and end. A task made and completed on the same day gives
        // two rows.
        std::vector<Source> sources = {
            {"task", "SELECT id, title, created_at FROM tasks WHERE user_id = ? AND created_at >= ? AND created_at < ?"},
            {"task_completed", "SELECT id, title, completed_at FROM tasks WHERE user_id = ? "
                               "AND completed_at >= ? AND completed_at < ?"},
            {"note", "SELECT id, title, created_at FROM notes WHERE user_id = ? AND deleted_at IS NULL "
                     "AND is_scratch_pad = 0 AND created_at >= ? AND created_at < ?"},
            {"project", "SELECT id, name, created_at FROM projects WHERE user_id = ? AND created_at >= ? AND created_at < ?"},
            {"area", "SELECT id, name, created_at FROM areas WHERE user_id = ? AND created_at >= ? AND created_at < ?"},
            {"person", "SELECT id, name, created_at FROM people WHERE user_id = ? AND deleted_at IS NULL "
                       "AND created_at >= ? AND created_at < ?"},
            {"organization", "SELECT id, name, created_at FROM organizations WHERE user_id = ? "
                             "AND deleted_at IS NULL AND created_at >= ? AND created_at < ?"},
        };
        std::vector<Row> found;
        for (const Source &source : sources) {
            // Rows made within one instant keep the order they were made in.
            Statement query(database, std::string(source.sql) + " ORDER BY 3, rowid");
            query.bind(1, call.userId).bind(2, from).bind(3, to);
            while (query.step())
                found.push_back({query.int64(2), source.type, query.text(0), displayText(query.text(1))});
        }
        return found;
    });
    // Stability matters on equal times: the order of the sources decides, so a task comes before
    // its own completion.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.at < b.at; });
    Json entities = Json::array();
    // For "task_completed" the "created_at" field carries the completion time, because row.at is
    // whichever time the source selected.
    for (const Row &row : rows)
        entities.push_back(Json{{"entity_type", row.type},
                                {"entity_id", row.id},
                                {"title", row.title},
                                {"created_at", isoTimestamp(row.at)}});
    const std::size_t total = rows.size();
    call.reply(Json{{"date", dateText}, {"entities", std::move(entities)}, {"total", total}});
}

} // namespace

void completionCounts(const Call &call)
{
    // A missing year and an unreadable one both end up empty and get the same 400.
    const std::optional<std::int64_t> year =
        call.request.has_param("year") ? integerText(call.request.get_param_value("year")) : std::nullopt;
    if (!year || *year < 1970 || *year > 9999)
        throw RouteError{400, "year must be a whole number from 1970 to 9999."};
    std::map<std::string, std::int64_t> counts = call.transaction([&](Database &database) {
        const QTimeZone zone = userTimeZone(database, call.userId);
        // The bounds are local midnights of 1 January, so a completion late on 31 December counts
        // for the user's year even if UTC is already in the next one.
        const std::int64_t from = QDateTime(QDate(int(*year), 1, 1), QTime(0, 0), zone).toMSecsSinceEpoch();
        const std::int64_t to = QDateTime(QDate(int(*year) + 1, 1, 1), QTime(0, 0), zone).toMSecsSinceEpoch();
        Statement query(database, "SELECT completed_at FROM tasks WHERE user_id = ? "
                                  "AND completed_at >= ? AND completed_at < ?");
        query.bind(1, call.userId).bind(2, from).bind(3, to);
        const ZoneTable table(zone, from, to);
        std::map<int, std::int64_t> perDay;
        while (query.step())
            ++perDay[table.dayOf(query.int64(0))];
        // dayOf numbers days from 1970-01-01, so 20515 becomes "2026-03-03". Days without a
        // completion have no entry.
        std::map<std::string, std::int64_t> byDay;
        for (const auto &[day, n] : perDay)
            byDay.emplace(QDate(1970, 1, 1).addDays(day).toString(Qt::ISODate).toStdString(), n);
        return byDay;
    });
    // Starting from an explicit object makes a year without completions answer {} and not null.
    Json object = Json::object();
    for (const auto &[day, n] : counts)
        object[day] = n;
    call.reply(Json{{"counts", std::move(object)}});
}

// Adds the entities route alone; completionCounts is not registered by this call.
void registerDayRoutes(RouteTable &routes)
{
    routes.get(R"(/dates/([^/]+)/entities)", dateEntities);
}

} // namespace server
