/*
 * Fills one account with areas, projects, tasks and notes spread over a window of recent local
 * days. The route handler checks the counts in the request, then does the seeding and the change
 * entries inside one write call. Seeding runs in a fixed order, because projects pick from the
 * areas made before them and tasks and notes pick from the projects. One generator, started from
 * the seed, feeds the ids and the random choices, so adding or removing a draw shifts what follows
 * it.
 */
#include "server/analytics/analytics_seed.h"

#include "server/analytics/analytics_routes.h"
#include "server/http/route_table.h"
#include "server/store/database.h"
#include "server/users/user_records.h"

#include <cstdio>
#include <random>

namespace server {

namespace {

constexpr std::int64_t kSeedDayMs = 86'400'000;
// Applies to completions, open tasks and notes separately, so one request can add up to 400,000
// tasks and 200,000 notes.
constexpr std::int64_t kMostSeeded = 200'000;

// Builds an id in the version 4 UUID layout from the shared generator rather than a system source,
// so ids depend on the seed. Each call uses four draws.
std::string seededId(std::mt19937 &random)
{
    std::uint32_t words[4];
    for (std::uint32_t &w : words)
        w = random();
    // The third group gets the version digit 4, and the next line forces the top two bits of the
    // fourth group to 10, so that group starts with 8, 9, a or b.
    words[1] = (words[1] & 0xFFFF0FFFu) | 0x00004000u;
    words[2] = (words[2] & 0x3FFFFFFFu) | 0x80000000u;
    // 32 hex digits, four hyphens and the terminating null.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", words[0], words[1] >> 16, words[1] & 0xFFFFu,
                  words[2] >> 16, words[2] & 0xFFFFu, words[3]);
    return text;
}

// Gives 0 when the body has no such count, so a request names only the kinds it wants; both bounds
// are allowed values.
std::int64_t seedCount(const RequestBody &body, std::string_view key, std::int64_t most)
{
    const std::optional<std::int64_t> count = body.integer(key);
    if (count && (*count < 0 || *count > most))
        refuseField(key, "must be 0 to " + std::to_string(most) + ".");
    return count.value_or(0);
}

void seedRoute(const Call &call)
{
    const RequestBody body = call.body();
    HistorySeed seed;
    seed.days = int(body.integer("days").value_or(365));
    if (seed.days < 1 || seed.days > kMostHistoryDays)
        refuseField("days", "must be 1 to 1826.");
    seed.completions = seedCount(body, "completions", kMostSeeded);
    seed.open = seedCount(body, "open", kMostSeeded);
    seed.notes = seedCount(body, "notes", kMostSeeded);
    // The caps of 200 here and 50 below also keep the narrowing to int lossless.
    seed.projects = int(seedCount(body, "projects", 200));
    seed.areas = int(seedCount(body, "areas", 50));
    // The conversion wraps modulo 2^32, so -1 seeds the generator with 4294967295.
    seed.seed = std::uint32_t(body.integer("seed").value_or(1));
    const Json reply = call.write([&](WriteScope &write) {
        const SeededHistory seeded = seedHistory(write.database(), write.userId(), seed, write.now());
        Json areas = Json::array(), projects = Json::array();
        for (const std::string &id : seeded.areas) {
            write.changed("areas", id);
            areas.push_back(id);
        }
        for (const std::string &id : seeded.projects) {
            write.changed("projects", id);
            projects.push_back(id);
        }
        // One entry per kind: the lists are read again as a whole.
        if (!seeded.lastTask.empty())
            write.changed("tasks", seeded.lastTask);
        if (!seeded.lastNote.empty())
            write.changed("notes", seeded.lastNote);
        // Tasks and notes are not listed in the reply; a caller gets ids for areas and projects
        // only.
        return Json{{"areas", std::move(areas)}, {"projects", std::move(projects)}};
    });
    call.reply(reply, 201);
}

} // namespace

SeededHistory seedHistory(Database &database, const std::string &userId, const HistorySeed &seed, std::int64_t nowMs)
{
    std::mt19937 random(seed.seed);
    // The table reaches past both ends of the window: the midnight of the first day lies before
    // nowMs minus days - 1 whole days, and an hour drawn for today can still be ahead of nowMs.
    const ZoneTable zone(userTimeZone(database, userId), nowMs - (seed.days + 2) * kSeedDayMs, nowMs + kSeedDayMs);
    const int today = zone.dayOf(nowMs);
    // Today counts as one of the days: with today 20000 and 7 days the window is 19994 to 20000.
    const int firstDay = today - seed.days + 1;
    SeededHistory seeded;
    for (int i = 0; i < seed.areas; ++i) {
        const std::string id = seededId(random);
        Statement insert(database, "INSERT INTO areas (user_id, id, name, sort_order, created_at, updated_at) "
                                   "VALUES (?, ?, ?, ?, ?, ?)");
        // Dated to the start of the window, so no seeded task or note is older than its area or
        // project.
        insert.bind(1, userId).bind(2, id).bind(3, "Area " + std::to_string(i + 1)).bind(4, i)
            .bind(5, zone.midnightOf(firstDay)).bind(6, nowMs).run();
        seeded.areas.push_back(id);
    }
    for (int i = 0; i < seed.projects; ++i) {
        const std::string id = seededId(random);
        // Areas are dealt out in turn: with 3 areas, projects 0, 1, 2 and 3 go to areas 0, 1, 2
        // and 0.
        const std::optional<std::string> area =
            seeded.areas.empty() ? std::nullopt : std::optional(seeded.areas[std::size_t(i) % seeded.areas.size()]);
        Statement insert(database, "INSERT INTO projects (user_id, id, name, area_id, sort_order, created_at, "
                                   "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, userId).bind(2, id).bind(3, "Project " + std::to_string(i + 1)).bind(4, area).bind(5, i)
            .bind(6, zone.midnightOf(firstDay)).bind(7, nowMs).run();
        seeded.projects.push_back(id);
    }
    // Most work between 8 and 18, some in the evening, little at night; more on weekdays.
    static constexpr int kHourWeights[24] = {1, 1, 1, 1, 1, 2, 3, 5, 8, 10, 12, 11, 8, 9, 11, 12, 10, 8, 6, 5, 4, 3, 2, 1};
    // The chance of an hour is its weight over the sum, 135: hour 10 gets 12/135, about 9%, and
    // hour 3 under 1%.
    std::discrete_distribution<int> hourOf(std::begin(kHourWeights), std::end(kHourWeights));
    std::uniform_int_distribution<int> dayOf(firstDay, today);
    std::uniform_int_distribution<int> minuteOf(0, 59);
    std::uniform_int_distribution<int> leadOf(0, 3);
    // Turns a local day and hour into an instant through the zone, drawing the minute itself, so
    // each call advances the generator.
    const auto instant = [&](int day, int hour) {
        return zone.instantOf(std::int64_t(day) * kSeedDayMs + hour * 3'600'000LL + minuteOf(random) * 60'000LL);
    };
    Statement insert(database, "INSERT INTO tasks (user_id, id, title, project_id, sort_order, created_at, "
                               "updated_at, completed_at, due_date) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The completed tasks come first: with 10 completions and 5 open, indexes 0 to 9 are done and
    // 10 to 14 are open.
    const std::int64_t total = seed.completions + seed.open;
    for (std::int64_t i = 0; i < total; ++i) {
        const bool done = i < seed.completions;
        // For an open task this day only steers the creation and due dates. The weekday below is 0
        // for Sunday and 6 for Saturday, since day 0 (1 January 1970) was a Thursday; the second
        // modulo keeps negative days in range.
        int day = dayOf(random);
        // Weekends are quieter: a third of their draws move to the Friday before.
        const int weekday = ((day + 4) % 7 + 7) % 7;
        // Sunday steps back two days and Saturday one. The clamp holds the result in the window,
        // so if the window opens on a Saturday, a moved Sunday draw lands on that Saturday.
        if ((weekday == 0 || weekday == 6) && random() % 3 == 0)
            day = std::max(firstDay, day - (weekday == 0 ? 2 : 1));
        const int createdDay = std::max(firstDay, day - leadOf(random));
        // Capped at now, because a later hour of today may be drawn.
        const std::int64_t createdAt = std::min(nowMs, instant(createdDay, hourOf(random)));
        // Never earlier than the creation: a task created at 15:00 whose completion is drawn for
        // 09:00 the same day is completed at 15:00.
        const std::optional<std::int64_t> completedAt =
            done ? std::optional(std::min(nowMs, std::max(createdAt, instant(day, hourOf(random))))) : std::nullopt;
        // Every third task is due the day before, on or after its day. The value is the day number
        // times the day length, without the zone: day 20000 with a draw of 0 gives 19999 *
        // 86,400,000.
        const std::optional<std::int64_t> due =
            i % 3 == 0 ? std::optional(std::int64_t(day + int(random() % 3) - 1) * kSeedDayMs) : std::nullopt;
        // Indexes 3, 7, 11 and so on stay without a project, as do all tasks when no projects were
        // seeded.
        const std::optional<std::string> project =
            seeded.projects.empty() || i % 4 == 3 ? std::nullopt
                                                  : std::optional(seeded.projects[random() % seeded.projects.size()]);
        const std::string id = seededId(random);
        insert.reset();
        // The update time is the completion time for done tasks and the creation time for open
        // ones.
        insert.bind(1, userId).bind(2, id).bind(3, "Task " + std::to_string(i + 1)).bind(4, project)
            .bind(5, i).bind(6, createdAt).bind(7, completedAt.value_or(createdAt)).bind(8, completedAt)
            .bind(9, due).run();
        seeded.lastTask = id;
    }
    Statement note(database, "INSERT INTO notes (user_id, id, title, project_id, sort_order, created_at, "
                             "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (std::int64_t i = 0; i < seed.notes; ++i) {
        const std::int64_t at = std::min(nowMs, instant(dayOf(random), hourOf(random)));
        // Notes with an odd index have no project; the others get a random one.
        const std::optional<std::string> project =
            seeded.projects.empty() || i % 2 ? std::nullopt
                                             : std::optional(seeded.projects[random() % seeded.projects.size()]);
        const std::string id = seededId(random);
        note.reset();
        note.bind(1, userId).bind(2, id).bind(3, "Note " + std::to_string(i + 1)).bind(4, project).bind(5, i)
            .bind(6, at).bind(7, at).run();
        seeded.lastNote = id;
    }
    // With two arguments MIN picks the smaller value per row, so an account older than the window
    // keeps its own date.
    Statement account(database, "UPDATE users SET created_at = MIN(created_at, ?) WHERE id = ?");
    account.bind(1, zone.midnightOf(firstDay)).bind(2, userId).run();
    return seeded;
}

void registerAnalyticsTestRoutes(RouteTable &routes)
{
    routes.post("/_test/history", seedRoute);
}

} // namespace server
