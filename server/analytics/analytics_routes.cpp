/*
 * Answers the six analytics routes with JSON computed from the user's activity ledger. Handlers
 * check their query parameters first, then fetch the ledger inside replyRead and pass it on with
 * the current time or a window of local days. The reply builders work on day numbers and turn them
 * into ISO text only for output; apart from the chat message count, they read nothing but the
 * ledger. Two functions outside the anonymous namespace give the same replies to callers that have
 * a database and a user id but no HTTP call.
 */
#include "server/analytics/analytics_routes.h"

#include "server/analytics/activity_ledger.h"
#include "server/context/server_context.h"
#include "server/http/query_count.h"
#include "server/http/route_table.h"
#include "server/store/database.h"

#include <httplib.h>

#include <algorithm>
#include <array>

namespace server {

namespace {

using Ledger = ActivityLedger;
constexpr int kNoDay = ActivityLedger::kNoDay;
// Compared with >=, so a project with open tasks counts as neglected on its 14th idle day.
constexpr int kNeglectedAfterDays = 14;
// The fewest completions in the window for which a peak is named.
constexpr int kPeakWindowFrom = 10;

// The local days a range covers, today included; "all" from the day the account was made.
struct Window final {
    int first = 0;
    int last = 0;
    std::int64_t nowMs = 0;
    // Both ends count. kNoDay lies far below any window, so an unset day is simply not held and
    // callers need no check of their own.
    [[nodiscard]] bool holds(int day) const { return day >= first && day <= last; }
    // Plus one because both ends are included: days 94 to 100 are 7.
    [[nodiscard]] int days() const { return last - first + 1; }
};

Window windowOf(const Ledger &ledger, const std::string &range, std::int64_t now)
{
    const int today = ledger.zone.dayOf(now);
    // 0 stands for "all". Any other word lands there too, which matters for callers that do not
    // pass through rangeOf.
    const int span = range == "week" ? 7 : range == "month" ? 30 : range == "year" ? 365 : 0;
    // With today as day 100, "week" starts on 94. The min keeps first from passing today, so a
    // window has at least one day; statsReply divides by that number and sizes a vector with it.
    const int first = span > 0 ? today - span + 1 : std::min(ledger.accountDay, today);
    return Window{first, today, now};
}

std::string rangeOf(const Call &call)
{
    // Only a missing parameter means "all"; one given with an empty value fails the check below
    // and gets the 400.
    const std::string range = call.request.has_param("range") ? call.request.get_param_value("range") : "all";
    if (range != "week" && range != "month" && range != "year" && range != "all")
        throw RouteError{400, "range must be one of week, month, year or all."};
    return range;
}

Json dayText(const Ledger &ledger, int day)
{
    // The sentinel must be caught before midnightOf, and becomes JSON null. A real day becomes the
    // moment of its midnight in the user's zone.
    return day == kNoDay ? Json(nullptr) : Json(ledger.zone.isoText(ledger.zone.midnightOf(day)));
}

Json periodOf(const Ledger &ledger, const Window &window)
{
    Json period = Json::object();
    period["start"] = ledger.zone.isoText(ledger.zone.midnightOf(window.first));
    // The end is the present moment, not a midnight, because today is still running.
    period["end"] = ledger.zone.isoText(window.nowMs);
    return period;
}

double rate(std::int64_t part, std::int64_t whole)
{
    // An empty whole gives 0.0 instead of a division by zero, which would have no JSON number.
    return whole > 0 ? double(part) / double(whole) : 0.0;
}

std::int64_t userMessagesSince(Database &database, const std::string &userId, std::int64_t from, std::int64_t to)
{
    // A database without the chat table answers 0 instead of failing on the query.
    if (!hasTable(database, "chat_messages"))
        return 0;
    Statement query(database, "SELECT COUNT(*) FROM chat_messages WHERE user_id = ? AND role = 'user' "
                              "AND created_at >= ? AND created_at <= ?");
    query.bind(1, userId).bind(2, from).bind(3, to);
    return query.step() ? query.int64(0) : 0;
}

Json statsReply(Database &database, const std::string &userId, const Ledger &ledger, const Window &window)
{
    std::int64_t created = 0, completed = 0, createdAndDone = 0, dueAndDone = 0, onTime = 0;
    std::int64_t notesCreated = 0, notesUpdated = 0;
    // One flag per day of the window, so several events on one day make one active day. mark tests
    // the window first, since day - first is used directly as an index.
    std::vector<bool> active(std::size_t(window.days()), false);
    const auto mark = [&](int day) {
        if (window.holds(day))
            active[std::size_t(day - window.first)] = true;
    };
    for (const Ledger::Task &task : ledger.tasks) {
        if (window.holds(task.createdDay)) {
            ++created;
            // Asks whether a task made in the window is done at all, no matter when. Of 4 tasks
            // created this week, 3 done give a completion rate of 0.75; the completed count is
            // separate and includes older tasks finished now.
            createdAndDone += task.completedDay != kNoDay;
        }
        if (window.holds(task.completedDay)) {
            ++completed;
            if (task.dueDay != kNoDay) {
                ++dueAndDone;
                // Compares days, not times: a task finished in the evening of its due day is on
                // time even if it was due that morning. Tasks without a due date stay out of both
                // sides of the rate.
                onTime += task.completedDay <= task.dueDay;
            }
        }
        mark(task.createdDay);
        mark(task.completedDay);
    }
    for (const Ledger::Note &note : ledger.notes) {
        notesCreated += window.holds(note.createdDay);
        notesUpdated += window.holds(note.updatedDay);
        mark(note.createdDay);
        mark(note.updatedDay);
    }
    Json tasks = Json::object();
    tasks["created"] = created;
    tasks["completed"] = completed;
    // Rates are fractions of one; a range without tasks has none to rate.
    tasks["completion_rate"] = rate(createdAndDone, created);
    tasks["on_time_rate"] = rate(onTime, dueAndDone);
    tasks["avg_per_day"] = double(completed) / double(window.days());
    Json notes = Json::object();
    notes["created"] = notesCreated;
    notes["updated"] = notesUpdated;
    // Nothing records page views yet.
    Json engagement = Json::object();
    // std::count returns a signed difference type of the platform; the cast fixes the width that
    // goes into the JSON.
    engagement["active_days"] = std::int64_t(std::count(active.begin(), active.end(), true));
    engagement["pages_viewed"] = 0;
    engagement["ai_messages_sent"] =
        userMessagesSince(database, userId, ledger.zone.midnightOf(window.first), window.nowMs);
    Json stats = Json::object();
    stats["period"] = periodOf(ledger, window);
    stats["tasks"] = std::move(tasks);
    stats["notes"] = std::move(notes);
    stats["engagement"] = std::move(engagement);
    return stats;
}

Json streaksReply(const Ledger &ledger, std::int64_t now)
{
    const int today = ledger.zone.dayOf(now);
    std::int64_t longest = 0, run = 0, current = 0;
    int previous = kNoDay;
    int bestDay = kNoDay, bestCount = 0, lastDay = kNoDay;
    // Relies on completionDays being ascending with each day once. Days 3, 4 and 6 give runs of 1,
    // 2 and 1, so longest is 2.
    for (const auto &[day, count] : ledger.completionDays) {
        if (day > today)
            break; // a completion stamped ahead of the clock is not yet part of a streak
        run = previous != kNoDay && day == previous + 1 ? run + 1 : 1;
        longest = std::max(longest, run);
        previous = lastDay = day;
        // Strictly greater, so of several days with the same count the earliest is kept.
        if (count > bestCount) {
            bestCount = count;
            bestDay = day;
        }
    }
    // The running streak ends today, or yesterday while today has nothing yet.
    if (lastDay == today || lastDay == today - 1)
        current = run;
    Json daily = Json::object();
    daily["current"] = current;
    daily["longest"] = longest;
    daily["last_activity"] = dayText(ledger, lastDay);
    Json reply = Json::object();
    reply["daily_completion"] = std::move(daily);
    reply["best_day_date"] = dayText(ledger, bestDay);
    reply["best_day_count"] = bestCount;
    return reply;
}

Json historyReply(const Ledger &ledger, std::int64_t now, int days)
{
    const int today = ledger.zone.dayOf(now);
    const int first = today - days + 1;
    // Slot 0 is the oldest day and the last slot is today; first in each pair counts created
    // tasks, second completed ones. With days at 30 and today at 100, first is 71.
    std::vector<std::pair<std::int64_t, std::int64_t>> counts(std::size_t(days), {0, 0});
    for (const Ledger::Task &task : ledger.tasks) {
        if (task.createdDay >= first && task.createdDay <= today)
            ++counts[std::size_t(task.createdDay - first)].first;
        if (task.completedDay >= first && task.completedDay <= today)
            ++counts[std::size_t(task.completedDay - first)].second;
    }
    Json data = Json::array();
    // Days without any task still get a point with zeros, so the reply has exactly one entry per
    // day, oldest first.
    for (int i = 0; i < days; ++i) {
        Json point = Json::object();
        point["date"] = dayText(ledger, first + i);
        point["created"] = counts[std::size_t(i)].first;
        point["completed"] = counts[std::size_t(i)].second;
        data.push_back(std::move(point));
    }
    Json reply = Json::object();
    reply["data"] = std::move(data);
    return reply;
}

// 1970-01-01 was a Thursday; 0 is Sunday.
int weekdayOf(int day)
{
    // The second % is for days before 1970, where C++ leaves a negative remainder: day -5 gives
    // -1, then 6, a Saturday. Day 0 gives 4, Thursday.
    return ((day + 4) % 7 + 7) % 7;
}

std::string hourText(int hour)
{
    // Hours 0 and 12 both read as 12: 0 is "12 AM", 12 is "12 PM" and 15 is "3 PM".
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(twelve) + (hour < 12 ? " AM" : " PM");
}

template<std::size_t N>
Json earliestMaximum(const std::array<std::int64_t, N> &counts)
{
    // max_element returns the first of equal maxima, so {0, 4, 4} gives 1. When all counts are
    // zero there is no best, and the result is null instead of index 0.
    const auto best = std::max_element(counts.begin(), counts.end());
    return *best > 0 ? Json(std::int64_t(best - counts.begin())) : Json(nullptr);
}

Json timePatternsReply(const Ledger &ledger, const Window &window)
{
    std::array<std::int64_t, 24> hourDone{}, hourMade{};
    std::array<std::int64_t, 7> dayDone{}, dayMade{};
    // Completions by weekday and then hour, the two-way split that hourDone and dayDone each show
    // only one side of.
    std::array<std::array<std::int64_t, 24>, 7> cells{};
    std::int64_t total = 0;
    for (const Ledger::Task &task : ledger.tasks) {
        if (window.holds(task.createdDay)) {
            // Hours and weekdays are indexes here. The ledger sets the hour together with the day,
            // so it is meaningful only after the window has accepted that day.
            ++hourMade[std::size_t(task.createdHour)];
            ++dayMade[std::size_t(weekdayOf(task.createdDay))];
        }
        if (window.holds(task.completedDay)) {
            const auto weekday = std::size_t(weekdayOf(task.completedDay));
            ++hourDone[std::size_t(task.completedHour)];
            ++dayDone[weekday];
            ++cells[weekday][std::size_t(task.completedHour)];
            ++total;
        }
    }
    static constexpr std::array<const char *, 7> kDayNames{"Sunday", "Monday", "Tuesday", "Wednesday",
                                                           "Thursday", "Friday", "Saturday"};
    Json hourly = Json::array();
    for (std::size_t h = 0; h < 24; ++h) {
        Json entry = Json::object();
        entry["hour"] = std::int64_t(h);
        entry["tasks_completed"] = hourDone[h];
        entry["tasks_created"] = hourMade[h];
        hourly.push_back(std::move(entry));
    }
    Json daily = Json::array();
    for (std::size_t d = 0; d < 7; ++d) {
        Json entry = Json::object();
        entry["day_of_week"] = std::int64_t(d);
        entry["day_name"] = kDayNames[d];
        entry["tasks_completed"] = dayDone[d];
        entry["tasks_created"] = dayMade[d];
        daily.push_back(std::move(entry));
    }
    // Unlike the hourly and daily lists, which carry every slot, this one holds only cells with
    // completions; a reader must take an absent cell as zero.
    Json rhythm = Json::array();
    for (std::size_t d = 0; d < 7; ++d)
        for (std::size_t h = 0; h < 24; ++h)
            if (cells[d][h] > 0) {
                Json cell = Json::object();
                cell["day_of_week"] = std::int64_t(d);
                cell["hour"] = std::int64_t(h);
                cell["tasks_completed"] = cells[d][h];
                rhythm.push_back(std::move(cell));
            }
    // The best three hours in a row, across midnight too; too few completions say nothing.
    Json peak = nullptr;
    if (total >= kPeakWindowFrom) {
        int bestStart = 0;
        // Starts below any possible sum so that hour 0 is taken first; after that only a larger
        // sum wins, so ties go to the earliest start.
        std::int64_t bestSum = -1;
        for (int h = 0; h < 24; ++h) {
            const std::int64_t sum = hourDone[std::size_t(h)] + hourDone[std::size_t((h + 1) % 24)]
                + hourDone[std::size_t((h + 2) % 24)];
            if (sum > bestSum) {
                bestSum = sum;
                bestStart = h;
            }
        }
        // The end named is the hour after the third one. A best start of 23 covers hours 23, 0 and
        // 1 and reads 11 PM to 2 AM.
        peak = hourText(bestStart) + "\u2013" + hourText((bestStart + 3) % 24);
    }
    Json reply = Json::object();
    reply["period"] = periodOf(ledger, window);
    reply["hourly"] = std::move(hourly);
    reply["daily"] = std::move(daily);
    reply["rhythm"] = std::move(rhythm);
    reply["most_productive_hour"] = earliestMaximum(hourDone);
    reply["most_productive_day"] = earliestMaximum(dayDone);
    reply["peak_productivity_window"] = std::move(peak);
    return reply;
}

// Sums for one project or area. The created, completed and createdAndDone counts follow the
// window, while open, notes and lastDay cover all time.
struct Tally final {
    std::int64_t created = 0;
    std::int64_t completed = 0;
    std::int64_t createdAndDone = 0;
    std::int64_t open = 0;
    std::int64_t notes = 0;
    int lastDay = kNoDay;
    // kNoDay is smaller than any real day, so touching with an unset day changes nothing.
    void touch(int day) { lastDay = std::max(lastDay, day); }
};

// Counts of the window and the last activity of all time, per project or area index.
template<typename KeyOf>
std::vector<Tally> tallies(const Ledger &ledger, const Window &window, std::size_t size, KeyOf keyOf)
{
    std::vector<Tally> result(size);
    for (const Ledger::Task &task : ledger.tasks) {
        // keyOf must give a negative number or an index below size. Items filed nowhere have -1
        // and are left out of every tally.
        const int key = keyOf(task);
        if (key < 0)
            continue;
        Tally &tally = result[std::size_t(key)];
        if (window.holds(task.createdDay)) {
            ++tally.created;
            tally.createdAndDone += task.completedDay != kNoDay;
        }
        tally.completed += window.holds(task.completedDay);
        // Open tasks count whatever the window, so whether a project is neglected does not depend
        // on its creation dates falling in range.
        tally.open += task.completedDay == kNoDay;
        // Creating and completing are activity, a due date is not; otherwise a task due next month
        // would make its project look busy.
        tally.touch(task.createdDay);
        tally.touch(task.completedDay);
    }
    for (const Ledger::Note &note : ledger.notes) {
        const int key = keyOf(note);
        if (key < 0)
            continue;
        Tally &tally = result[std::size_t(key)];
        ++tally.notes;
        tally.touch(note.createdDay);
        tally.touch(note.updatedDay);
    }
    return result;
}

int idleDays(const Tally &tally, int createdDay, int today)
{
    // A project or area that nothing was ever filed in is idle since its own creation.
    const int since = tally.lastDay != kNoDay ? tally.lastDay : createdDay;
    // With the last activity on day 90 and today 100 this is 10. Activity stamped after today
    // would come out negative and is raised to 0.
    return std::max(0, today - since);
}

Json projectsReply(const Ledger &ledger, const Window &window)
{
    const std::vector<Tally> byProject =
        tallies(ledger, window, ledger.projects.size(), [](const auto &item) { return item.project; });
    // The count and the flag are kept beside the JSON so that ranking and filtering need not read
    // them back out of it.
    struct Row final {
        Json json;
        std::int64_t completed;
        bool neglected;
    };
    std::vector<Row> rows;
    std::int64_t active = 0;
    for (std::size_t i = 0; i < ledger.projects.size(); ++i) {
        const Ledger::Project &project = ledger.projects[i];
        // Skipping happens only here: byProject has a slot for archived projects too, so that
        // index i means the same project in both vectors.
        if (project.archived)
            continue;
        const Tally &tally = byProject[i];
        const int idle = idleDays(tally, project.createdDay, window.last);
        // Idle time alone is not enough: a project whose tasks are all done may rest for months
        // without being listed as neglected.
        const bool neglected = tally.open > 0 && idle >= kNeglectedAfterDays;
        // Adds one when a task was created or completed in the window; notes do not make a project
        // active in this count.
        active += tally.created + tally.completed > 0;
        Json json = Json::object();
        json["project_id"] = project.id;
        json["project_name"] = project.name;
        json["tasks_created"] = tally.created;
        json["tasks_completed"] = tally.completed;
        json["completion_rate"] = rate(tally.createdAndDone, tally.created);
        json["notes_count"] = tally.notes;
        json["last_activity_date"] = dayText(ledger, tally.lastDay);
        json["is_neglected"] = neglected;
        json["days_since_activity"] = idle;
        rows.push_back(Row{std::move(json), tally.completed, neglected});
    }
    Json projects = Json::array(), neglected = Json::array(), top = Json::array();
    // Pointers into rows, valid because rows gets no more elements from here on. The JSON is
    // copied into each list since a project may appear in all three.
    std::vector<const Row *> ranked;
    for (const Row &row : rows) {
        projects.push_back(row.json);
        if (row.neglected)
            neglected.push_back(row.json);
        if (row.completed > 0)
            ranked.push_back(&row);
    }
    // The stable sort leaves projects with equal completions in the ledger's order, so the same
    // data gives the same top five.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Row *a, const Row *b) { return a->completed > b->completed; });
    for (std::size_t i = 0; i < ranked.size() && i < 5; ++i)
        top.push_back(ranked[i]->json);
    Json reply = Json::object();
    reply["period"] = periodOf(ledger, window);
    reply["projects"] = std::move(projects);
    reply["top_by_completions"] = std::move(top);
    reply["neglected_projects"] = std::move(neglected);
    reply["total_projects"] = std::int64_t(rows.size());
    reply["active_projects"] = active;
    return reply;
}

Json areasReply(const Ledger &ledger, const Window &window)
{
    const std::vector<Tally> byArea =
        tallies(ledger, window, ledger.areas.size(), [](const auto &item) { return item.area; });
    // Counts projects that are not archived. Tasks of archived projects still enter the area's
    // tally, so an area can show completions with a project count of 0.
    std::vector<std::int64_t> projectCounts(ledger.areas.size(), 0);
    for (const Ledger::Project &project : ledger.projects)
        if (!project.archived && project.area >= 0)
            ++projectCounts[std::size_t(project.area)];
    Json areas = Json::array();
    for (std::size_t i = 0; i < ledger.areas.size(); ++i) {
        const Ledger::Area &area = ledger.areas[i];
        // Areas that are archived or the system's have slots in byArea and projectCounts but no
        // row in the reply.
        if (!area.listed)
            continue;
        const Tally &tally = byArea[i];
        Json json = Json::object();
        json["area_id"] = area.id;
        json["area_name"] = area.name;
        json["area_color"] = area.color ? Json(*area.color) : Json(nullptr);
        json["area_icon"] = area.icon ? Json(*area.icon) : Json(nullptr);
        json["tasks_completed"] = tally.completed;
        json["tasks_created"] = tally.created;
        json["projects_count"] = projectCounts[i];
        json["last_activity_date"] = dayText(ledger, tally.lastDay);
        json["days_since_activity"] = idleDays(tally, area.createdDay, window.last);
        areas.push_back(std::move(json));
    }
    Json reply = Json::object();
    reply["period"] = periodOf(ledger, window);
    // The size has to be read before the next line moves the array away.
    reply["total_areas"] = std::int64_t(areas.size());
    reply["areas"] = std::move(areas);
    return reply;
}

void getStats(const Call &call)
{
    const std::string range = rangeOf(call);
    call.replyRead([&](Database &database, const std::string &userId) {
        return productivityStats(database, userId, range);
    });
}

void getStreaks(const Call &call)
{
    call.replyRead([&](Database &database, const std::string &userId) {
        // The temporary shared_ptr lives until the end of the full expression, so the ledger
        // cannot be freed while streaksReply reads it, even if its map entry is evicted meanwhile.
        return streaksReply(*ActivityLedger::of(database, userId), nowMilliseconds());
    });
}

void getTaskHistory(const Call &call)
{
    const std::int64_t days = queryCount(call.request, "days", 30, 1);
    // Checked before the number is cut to int and used as a vector size with one slot and one JSON
    // point per day.
    if (days > kMostHistoryDays)
        throw RouteError{400, "days must be 1 to 1826."};
    call.replyRead([&](Database &database, const std::string &userId) {
        return historyReply(*ActivityLedger::of(database, userId), nowMilliseconds(), int(days));
    });
}

// The builder is a template argument, so each instance is a plain function taking a Call, just
// like the handwritten handlers, and the three windowed routes share one body.
template<Json (*Reply)(const Ledger &, const Window &)>
void rangeRoute(const Call &call)
{
    const std::string range = rangeOf(call);
    call.replyRead([&](Database &database, const std::string &userId) {
        // Held in a local because both the window and the reply need the same ledger; the
        // shared_ptr keeps it alive through both.
        const auto ledger = ActivityLedger::of(database, userId);
        return Reply(*ledger, windowOf(*ledger, range, nowMilliseconds()));
    });
}

} // namespace

Json productivityStats(Database &database, const std::string &userId, const std::string &range)
{
    // Takes the range as given: a word other than week, month or year is treated as "all", not
    // refused.
    const auto ledger = ActivityLedger::of(database, userId);
    return statsReply(database, userId, *ledger, windowOf(*ledger, range, nowMilliseconds()));
}

Json analyticsReply(Database &database, const std::string &userId, std::string_view route, const std::string &range,
                    int days)
{
    const auto ledger = ActivityLedger::of(database, userId);
    // Read once, so the window and the streak or history replies agree on what today is even when
    // the call runs across midnight.
    const std::int64_t now = nowMilliseconds();
    const Window window = windowOf(*ledger, range, now);
    if (route == "stats")
        return statsReply(database, userId, *ledger, window);
    if (route == "streaks")
        return streaksReply(*ledger, now);
    // Only this route uses days, and it sizes the counts vector there, so the caller must not pass
    // a negative number. Streaks and history ignore the window.
    if (route == "history")
        return historyReply(*ledger, now, days);
    if (route == "time-patterns")
        return timePatternsReply(*ledger, window);
    if (route == "projects")
        return projectsReply(*ledger, window);
    // The fallback: "areas" and any name not matched above end up here.
    return areasReply(*ledger, window);
}

void registerAnalyticsRoutes(RouteTable &routes)
{
    routes.get("/analytics/stats", getStats);
    routes.get("/analytics/streaks", getStreaks);
    // This route takes a number of days instead of a range, and streaks takes neither, so both
    // have handlers of their own.
    routes.get("/analytics/history/tasks", getTaskHistory);
    routes.get("/analytics/time-patterns", rangeRoute<timePatternsReply>);
    routes.get("/analytics/projects", rangeRoute<projectsReply>);
    routes.get("/analytics/areas", rangeRoute<areasReply>);
}

} // namespace server
