/*
 * Serves the HTTP endpoints for habits, their check-ins, skips and reminders. A handler takes its
 * path, body and query values first and then works inside call.write or call.replyRead, where the
 * user's today is read once and a habit the user does not have ends in a 404. Edits of a habit's
 * own fields finish in habitWritten, which raises its version; changes to its check-ins finish in
 * checkinsWritten, which leaves the version alone but renews the check-in mark. Both report the
 * change and return the habit as it reads afterwards, so they must come after the SQL they
 * describe. registerHabitRoutes at the end ties paths to handlers.
 */
#include "server/habits/habit_routes.h"

#include "server/habits/habit_records.h"
#include "server/http/column_body.h"
#include "server/http/request_body.h"
#include "server/http/route_table.h"
#include "server/store/record_values.h"

#include <httplib.h>

#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

namespace {

constexpr qsizetype maximumHabitTitleLength = 255;
constexpr std::size_t maximumReorderedHabits = 10000;
// The refusal text of schedule_interval spells this limit out, so change both together.
constexpr std::int64_t longestInterval = 3650;
constexpr const char *habitConflictMessage = "This habit was changed elsewhere. Reload it and try again.";
constexpr const char *futureDayMessage = "That day hasn't come yet";
constexpr const char *beforeCreationMessage = "That day is before this habit began";

// These strings are stored as they are and compared literally later: ruleOf looks for
// "measurable", "at_most" and "sunday" and takes anything else as the other choice. Renaming one
// here alone would silently change how habits are evaluated.
constexpr std::array<std::string_view, 2> habitKinds = {"boolean", "measurable"};
constexpr std::array<std::string_view, 5> scheduleTypes = {
    "daily", "weekdays", "times_per_period", "interval_fixed", "interval_after_completion"};
constexpr std::array<std::string_view, 3> periods = {"day", "week", "month"};
constexpr std::array<std::string_view, 2> goalDirections = {"at_least", "at_most"};
constexpr std::array<std::string_view, 2> weekStarts = {"monday", "sunday"};

// Turns the list into the JSON text kept in the column, sorted and without duplicates: [5, 1, 5]
// is stored as "[1,5]". An empty list is accepted and stored as "[]".
ColumnValue weekdaysValue(std::string_view key, const Json &value)
{
    if (!value.is_array())
        refuseValue(key, "must be a list of weekdays (1 = Monday … 7 = Sunday).");
    std::vector<int> days;
    for (const Json &day : value) {
        // The range is checked on the 64-bit value before it is narrowed to int; otherwise
        // 4294967297 could wrap to 1 and pass as Monday.
        if (!day.is_number_integer() || day.get<std::int64_t>() < 1 || day.get<std::int64_t>() > 7)
            refuseValue(key, "must be a list of weekdays (1 = Monday … 7 = Sunday).");
        days.push_back(day.get<int>());
    }
    std::sort(days.begin(), days.end());
    // std::unique removes only neighbouring duplicates, so it needs the sort before it.
    days.erase(std::unique(days.begin(), days.end()), days.end());
    Json stored = Json::array();
    for (int day : days)
        stored.push_back(day);
    return stored.dump();
}

// A create without a choice, the target, the flag or the order (or with null) keeps the column's
// default; an update refuses null for them.
constexpr BodyColumn choiceColumn(std::string_view key, std::span<const std::string_view> choices)
{
    // The span refers to the choices without owning them, so the array passed in must outlive the
    // column table, as the constexpr arrays above do.
    return {.key = key, .kind = BodyColumn::Choice, .nullable = false,
            .absent = BodyColumn::NullKeepsDefault, .choices = choices};
}

// The columns a create or an update sets.
constexpr BodyColumn habitBodyColumns[] = {
    {.key = "title", .kind = BodyColumn::Title, .most = maximumHabitTitleLength},
    {.key = "description", .kind = BodyColumn::Text},
    choiceColumn("habit_kind", habitKinds),
    choiceColumn("schedule_type", scheduleTypes),
    {.key = "schedule_interval", .kind = BodyColumn::Integer, .least = 1, .most = longestInterval,
     .refusal = "must be a whole number of days from 1 to 3650."},
    {.key = "scheduled_weekdays", .kind = BodyColumn::Custom, .read = weekdaysValue},
    choiceColumn("period", periods),
    {.key = "period_target", .kind = BodyColumn::Number, .nullable = false,
     .absent = BodyColumn::NullKeepsDefault, .least = 0, .refusal = "must be a number of at least 0."},
    choiceColumn("goal_direction", goalDirections),
    {.key = "allow_multiple_per_day", .kind = BodyColumn::Flag, .nullable = false,
     .absent = BodyColumn::NullKeepsDefault, .refusal = "must be true or false."},
    {.key = "unit", .kind = BodyColumn::Text},
    choiceColumn("week_start", weekStarts),
    {.key = "color", .kind = BodyColumn::Text},
    {.key = "icon", .kind = BodyColumn::Text},
    {.key = "sort_order", .kind = BodyColumn::Integer, .nullable = false,
     .absent = BodyColumn::NullKeepsDefault, .refusal = "must be a whole number."},
};

// Evaluates the habit for its JSON. Where only its existence matters, requireHabitRule answers the
// same question without the day totals.
Json requireHabitJson(Database &database, const std::string &userId, const std::string &habitId,
                      habits::Day today)
{
    std::optional<Json> habit = findHabitJson(database, userId, habitId, today);
    if (!habit)
        throw RouteError{404, "Not found"};
    return std::move(*habit);
}

// Also serves as the ownership check, with the result discarded. An unknown habit and one of
// another user both give 404, so the reply does not reveal which it was.
habits::HabitRule requireHabitRule(Database &database, const std::string &userId,
                                   const std::string &habitId)
{
    std::optional<habits::HabitRule> rule = findHabitRule(database, userId, habitId);
    if (!rule)
        throw RouteError{404, "Not found"};
    return std::move(*rule);
}

// A write of the habit's own fields: one version further, stamped and logged for sync.
Json habitWritten(WriteScope &write, const std::string &habitId, habits::Day today)
{
    // Runs after the handler's own UPDATE, so the JSON returned carries the new values and the new
    // version, say 5 after 4. The raised version also makes the memoized state stale, so an edited
    // schedule or target is evaluated at once.
    Statement update(write.database(), "UPDATE habits SET version = version + 1, updated_at = ? "
                                       "WHERE user_id = ? AND id = ?");
    update.bind(1, write.now()).bind(2, write.userId()).bind(3, habitId).run();
    write.changed("habits", habitId);
    return requireHabitJson(write.database(), write.userId(), habitId, today);
}

// A write of its check-ins: the habit's computed fields change, its version does not, so an
// editor open meanwhile still saves.
Json checkinsWritten(WriteScope &write, const std::string &habitId, habits::Day today,
                     const std::optional<AddedRecord> &added = std::nullopt)
{
    // Must precede requireHabitJson: with the old mark still in the row, evaluated would find its
    // memo valid and return totals and streaks from before the write.
    markCheckinsWritten(write.database(), write.userId(), habitId, added);
    write.changed("habit_checkins", habitId);
    // Reported for the habit too, because its JSON contains values computed from the check-ins.
    write.changed("habits", habitId);
    return requireHabitJson(write.database(), write.userId(), habitId, today);
}

void listHabits(const Call &call)
{
    call.replyRead([](Database &database, const std::string &userId) {
        return Json{{"habits", listHabitsJson(database, userId, habitToday(database, userId))}};
    });
}

void getHabit(const Call &call)
{
    const std::string habitId = call.pathUuid();
    call.replyRead([&](Database &database, const std::string &userId) {
        return requireHabitJson(database, userId, habitId, habitToday(database, userId));
    });
}

// Asked only after the user's own habits were searched, so a hit means that the id belongs to
// someone else.
bool habitIdTakenElsewhere(Database &database, const std::string &userId, const std::string &habitId)
{
    Statement query(database, "SELECT 1 FROM habits WHERE id = ? AND user_id <> ?");
    query.bind(1, habitId).bind(2, userId);
    return query.step();
}

// The same client id again is a replay, answered with the stored habit.
void createHabit(const Call &call)
{
    const RequestBody body = call.body();
    // Without an id from the client a new one is made, and repeating such a request creates
    // another habit. Only a client-chosen id makes the request repeatable.
    const std::string id = body.uuid("id").value_or(newId());
    const std::vector<ColumnWrite> writes = columnWrites(body, habitBodyColumns, true);
    // Set inside the write body and read after it returns, which is why the lambdas here capture
    // by reference.
    int status = 201;
    const Json reply = call.write([&](WriteScope &write) {
        Database &database = write.database();
        const habits::Day today = habitToday(database, call.userId);
        // A replay returns before anything is written: the fields in the repeated body are
        // ignored, and the status drops to 200.
        if (std::optional<Json> existing = findHabitJson(database, call.userId, id, today)) {
            status = 200;
            return std::move(*existing);
        }
        if (habitIdTakenElsewhere(database, call.userId, id))
            throw RouteError{409, "That id is already in use."};
        // Inserts a minimal row so that the columns the body leaves out keep their defaults;
        // applyColumnWrites then fills in the rest. The new habit goes to the end of the list:
        // with orders 0, 1 and 4 it gets 5, and for a first habit MAX is NULL, so COALESCE gives
        // 0. A sort_order in the body is written afterwards and wins.
        Statement insert(database,
                         "INSERT INTO habits (user_id, id, title, sort_order, created_local_date, "
                         "created_at, updated_at) VALUES (?1, ?2, '', "
                         "(SELECT COALESCE(MAX(sort_order) + 1, 0) FROM habits WHERE user_id = ?1), "
                         "?3, ?4, ?4)");
        // Today in the user's zone becomes created_local_date, the earliest day checkinDay later
        // accepts for this habit.
        insert.bind(1, call.userId).bind(2, id).bind(3, habits::dayKey(today)).bind(4, write.now()).run();
        applyColumnWrites(write.database(), "habits", call.userId, id, writes);
        write.changed("habits", id);
        return requireHabitJson(database, call.userId, id, today);
    });
    call.reply(reply, status);
}

// Keys present are written, null clears; a stale expected_version is answered 409 with the
// habit as it is now.
void updateHabit(const Call &call)
{
    const std::string habitId = call.pathUuid();
    const RequestBody body = call.body();
    const std::vector<ColumnWrite> writes = columnWrites(body, habitBodyColumns, false);
    // Optional: without it the update goes ahead whatever the stored version is.
    const std::optional<std::int64_t> expected = body.integer("expected_version");
    std::optional<Json> current;
    const Json reply = call.write([&](WriteScope &write) {
        const habits::Day today = habitToday(write.database(), call.userId);
        const Json habit = requireHabitJson(write.database(), call.userId, habitId, today);
        // Compared inside the write, next to the update it guards. If the client sends 3 while the
        // habit is at 4, nothing is written. A number higher than the stored one is a conflict as
        // well.
        if (expected && *expected != habit["version"].get<std::int64_t>()) {
            // Handed out through `current` instead of thrown, because the 409 reply has to contain
            // the whole habit. The null returned here is never sent.
            current = habit;
            return Json(nullptr);
        }
        applyColumnWrites(write.database(), "habits", call.userId, habitId, writes);
        return habitWritten(write, habitId, today);
    });
    if (current) {
        call.reply(Json{{"message", habitConflictMessage}, {"habit", std::move(*current)}}, 409);
        return;
    }
    call.reply(reply);
}

// Builds the handler for a single SET assignment. The text is pasted into the SQL, so it must be a
// constant from the code, never request data, and it is captured as a pointer, so it must live as
// long as the route; string literals meet both. In the assignment ?1 stands for the current time.
Handler habitStateRoute(const char *assignment)
{
    return [assignment](const Call &call) {
        const std::string habitId = call.pathUuid();
        call.reply(call.write([&](WriteScope &write) {
            const habits::Day today = habitToday(write.database(), call.userId);
            (void)requireHabitRule(write.database(), call.userId, habitId);
            Statement update(write.database(), std::string("UPDATE habits SET ") + assignment
                                                   + " WHERE user_id = ?2 AND id = ?3");
            // Bound even when the assignment does not mention ?1: SQLite counts parameters up to
            // the highest number used, here 3, so index 1 remains valid.
            update.bind(1, write.now()).bind(2, call.userId).bind(3, habitId).run();
            return habitWritten(write, habitId, today);
        }));
    };
}

// Check-ins, skips and reminders go with it.
void deleteHabit(const Call &call)
{
    const std::string habitId = call.pathUuid();
    call.write([&](WriteScope &write) {
        Database &database = write.database();
        (void)requireHabitRule(database, call.userId, habitId);
        // Dependent rows go first and the habit last, an order that works whether or not foreign
        // keys are enforced. All three statements take the user and then the habit, so one loop
        // can bind them.
        for (const char *sql : {"DELETE FROM habit_checkins WHERE user_id = ? AND habit_id = ?",
                                "DELETE FROM habit_reminders WHERE user_id = ? AND habit_id = ?",
                                "DELETE FROM habits WHERE user_id = ? AND id = ?"}) {
            Statement remove(database, sql);
            remove.bind(1, call.userId).bind(2, habitId).run();
        }
        write.removed("habits", habitId);
        write.changed("habit_checkins", habitId);
    });
    call.replyEmpty();
}

// The listed habits take their index as sort order; ids the caller has no habit for are passed
// over, and the habits not listed keep theirs. The order is no edit of a habit: its version stays,
// so an editor opened before the drag still saves.
void reorderHabits(const Call &call)
{
    const std::vector<std::string> habitIds = call.body().uuidList("habit_ids");
    // Refused before the write starts, which limits how many statements one request can run inside
    // it.
    if (habitIds.size() > maximumReorderedHabits)
        throw RouteError{400, "habit_ids has too many entries."};
    call.write([&](WriteScope &write) {
        Database &database = write.database();
        for (std::size_t i = 0; i < habitIds.size(); ++i) {
            // Position 0 is the top of the list. A habit that was not listed may end up with the
            // same number as a listed one; listHabitsJson then orders the two by created_at and
            // id.
            Statement update(database, "UPDATE habits SET sort_order = ?, updated_at = ?"
                                       " WHERE user_id = ? AND id = ?");
            update.bind(1, std::int64_t(i)).bind(2, write.now()).bind(3, call.userId)
                .bind(4, habitIds[i]).run();
            // The UPDATE simply matches no row for an unknown id, so this lookup keeps such ids
            // out of the reported changes.
            if (findHabitRule(database, call.userId, habitIds[i]))
                write.changed("habits", habitIds[i]);
        }
    });
    call.replyEmpty();
}

// The date a check-in or skip is for: the body's "date" (400 when it is no date), or today;
// never a day after today or before the habit began.
habits::Day checkinDay(const std::optional<std::string> &text, const habits::HabitRule &rule,
                       habits::Day today)
{
    if (!text)
        return today;
    const std::optional<habits::Day> day = habits::parseDay(*text);
    // Text that is no date is a malformed request (400); a real date outside the habit's range is
    // refused below with 422.
    if (!day)
        throw RouteError{400, "date must be a calendar date (YYYY-MM-DD)."};
    // Positive means that the day lies after today: tomorrow gives 1 and is refused, today gives 0
    // and passes.
    if (habits::daysBetween(today, *day) > 0)
        throw RouteError{422, futureDayMessage};
    // The day of creation itself gives 0 and is accepted.
    if (habits::daysBetween(rule.created, *day) < 0)
        throw RouteError{422, beforeCreationMessage};
    return *day;
}

// Returns the earliest record of the given sort on that day, with rowid settling equal times, so
// repeated requests are answered with the same record.
std::optional<std::string> recordOn(Database &database, const std::string &userId,
                                    const std::string &habitId, const std::string &day, bool skipped)
{
    Statement query(database, "SELECT id FROM habit_checkins WHERE user_id = ? AND habit_id = ? "
                              "AND local_date = ? AND skipped = ? ORDER BY checked_at, rowid LIMIT 1");
    query.bind(1, userId).bind(2, habitId).bind(3, day).bind(4, skipped);
    return query.step() ? std::optional<std::string>(query.text(0)) : std::nullopt;
}

// Writes the row only. The caller still has to go through checkinsWritten, with an AddedRecord
// that matches this row if the memo is to be carried forward. checked_at is the time of the write
// even when the day is an earlier one.
std::string insertRecord(WriteScope &write, const std::string &habitId, const std::string &day,
                         double value, const std::optional<std::string> &note, bool skipped)
{
    const std::string id = newId();
    Statement insert(write.database(),
                     "INSERT INTO habit_checkins (user_id, id, habit_id, value, note, skipped, "
                     "local_date, checked_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, write.userId()).bind(2, id).bind(3, habitId).bind(4, value).bind(5, note)
        .bind(6, skipped).bind(7, day).bind(8, write.now()).run();
    return id;
}

// The habit is passed in already built, so callers finish the write and its marking before the
// check-in is read back here.
Json checkinReply(Database &database, const std::string &userId, const std::string &checkinId,
                  Json habit)
{
    // No experience points are awarded by this server yet.
    return Json{{"checkin", findCheckinJson(database, userId, checkinId).value_or(Json(nullptr))},
                {"habit", std::move(habit)},
                {"gamification", nullptr}};
}

// Body {"value", "note", "date"}: a missing or null value counts one. A simple yes/no habit
// takes one check-in a day (a second is answered with the first); a check-in lifts the day's
// skip.
void checkIn(const Call &call)
{
    const std::string habitId = call.pathUuid();
    const RequestBody body = call.body();
    const Json &value = body.value("value");
    // Infinity and NaN are refused because one such value would spoil each sum it enters. Null
    // passes and counts as 1 below.
    if (!value.is_null() && (!value.is_number() || !std::isfinite(value.get<double>())))
        refuseValue("value", "must be a number.");
    if (value.is_number() && value.get<double>() <= 0)
        refuseValue("value", "must be greater than 0.");
    const double amount = value.is_number() ? value.get<double>() : 1.0;
    const std::optional<std::string> note = body.text("note");
    const std::optional<std::string> date = body.text("date");
    int status = 201;
    const Json reply = call.write([&](WriteScope &write) {
        Database &database = write.database();
        const habits::Day today = habitToday(database, call.userId);
        const habits::HabitRule rule = requireHabitRule(database, call.userId, habitId);
        const std::string day = habits::dayKey(checkinDay(date, rule, today));
        // Returns before the skip is removed or anything is inserted, so a repeat changes neither
        // rows nor marks; its value and note are ignored. Quit habits, measurable ones and those
        // allowing several a day continue and get another record.
        if (rule.simpleYesNo()) {
            if (const std::optional<std::string> existing =
                    recordOn(database, call.userId, habitId, day, false)) {
                status = 200;
                return checkinReply(database, call.userId, *existing,
                                    requireHabitJson(database, call.userId, habitId, today));
            }
        }
        Statement unskip(database, "DELETE FROM habit_checkins WHERE user_id = ? AND habit_id = ? "
                                   "AND local_date = ? AND skipped = 1");
        unskip.bind(1, call.userId).bind(2, habitId).bind(3, day).run();
        // Read right after the DELETE, since changes() reports the latest statement and the INSERT
        // would overwrite it. The memo needs this flag to clear the day's skip.
        const bool liftedSkip = database.changes() > 0;
        const std::string id = insertRecord(write, habitId, day, amount, note, false);
        // Has to describe exactly what was written, because the memo takes it in without reading
        // the table again. The parse cannot fail here, since `day` was just produced by dayKey.
        const AddedRecord added{*habits::parseDay(day), amount, false, write.now(), liftedSkip};
        return checkinReply(database, call.userId, id, checkinsWritten(write, habitId, today, added));
    });
    call.reply(reply, status);
}

// Body {"date"}: one skipped record for the day, which keeps the day's check-ins; a second skip
// is answered with the first.
void skip(const Call &call)
{
    // Shares its day rules with checkIn but deletes nothing: check-ins already logged that day
    // stay, and the day is then both checked and skipped.
    const std::string habitId = call.pathUuid();
    const std::optional<std::string> date = call.body().text("date");
    int status = 201;
    const Json reply = call.write([&](WriteScope &write) {
        Database &database = write.database();
        const habits::Day today = habitToday(database, call.userId);
        const habits::HabitRule rule = requireHabitRule(database, call.userId, habitId);
        const std::string day = habits::dayKey(checkinDay(date, rule, today));
        if (const std::optional<std::string> existing =
                recordOn(database, call.userId, habitId, day, true)) {
            // The repeated skip adds no second row, so the day keeps a single skip record.
            status = 200;
            return checkinReply(database, call.userId, *existing,
                                requireHabitJson(database, call.userId, habitId, today));
        }
        const std::string id = insertRecord(write, habitId, day, 0, std::nullopt, true);
        // Value 0 and skipped match the inserted row, so the memo sets the day's skip flag and
        // leaves its total and the last check-in time alone.
        const AddedRecord added{*habits::parseDay(day), 0, true, write.now(), false};
        return checkinReply(database, call.userId, id, checkinsWritten(write, habitId, today, added));
    });
    call.reply(reply, status);
}

// A missing parameter gives none, which each caller interprets as today or as an open end. A
// parameter that is present but empty counts as given and is answered 400.
std::optional<habits::Day> queryDay(const Call &call, const char *name)
{
    if (!call.request.has_param(name))
        return std::nullopt;
    const std::optional<habits::Day> day = habits::parseDay(call.request.get_param_value(name));
    if (!day)
        throw RouteError{400, std::string(name) + " must be a calendar date (YYYY-MM-DD)."};
    return day;
}

// Query date (default today): every check-in and the skip of that day.
void clearDay(const Call &call)
{
    // The date is not held against the creation day or today, unlike in checkIn, so a record
    // outside that span can be cleared as well.
    const std::string habitId = call.pathUuid();
    const std::optional<habits::Day> date = queryDay(call, "date");
    call.reply(call.write([&](WriteScope &write) {
        Database &database = write.database();
        const habits::Day today = habitToday(database, call.userId);
        (void)requireHabitRule(database, call.userId, habitId);
        Statement remove(database, "DELETE FROM habit_checkins WHERE user_id = ? AND habit_id = ? "
                                   "AND local_date = ?");
        remove.bind(1, call.userId).bind(2, habitId).bind(3, habits::dayKey(date.value_or(today))).run();
        // No AddedRecord, since rows were removed: the next read adds the days up from the store.
        // This also runs when the day held nothing, and the request still succeeds.
        return checkinsWritten(write, habitId, today);
    }));
}

// Query date (default today): only that day's skip, so what was logged that day stays (the Undo
// of a skip that was queued offline and has no record id yet).
void unskipDay(const Call &call)
{
    const std::string habitId = call.pathUuid();
    const std::optional<habits::Day> date = queryDay(call, "date");
    call.reply(call.write([&](WriteScope &write) {
        Database &database = write.database();
        const habits::Day today = habitToday(database, call.userId);
        (void)requireHabitRule(database, call.userId, habitId);
        // The skipped = 1 condition is the whole difference from clearDay; without it the day's
        // check-ins would go too.
        Statement remove(database, "DELETE FROM habit_checkins WHERE user_id = ? AND habit_id = ? "
                                   "AND local_date = ? AND skipped = 1");
        remove.bind(1, call.userId).bind(2, habitId).bind(3, habits::dayKey(date.value_or(today))).run();
        return checkinsWritten(write, habitId, today);
    }));
}

void deleteCheckin(const Call &call)
{
    const std::string habitId = call.pathUuid();
    // The second capture group of the route's pattern holds the check-in id; the first is the
    // habit's.
    const std::string checkinId = call.pathUuid("Not found", 2);
    call.reply(call.write([&](WriteScope &write) {
        Database &database = write.database();
        const habits::Day today = habitToday(database, call.userId);
        (void)requireHabitRule(database, call.userId, habitId);
        Statement remove(database, "DELETE FROM habit_checkins WHERE user_id = ? AND habit_id = ? "
                                   "AND id = ?");
        remove.bind(1, call.userId).bind(2, habitId).bind(3, checkinId).run();
        // No row matched: the id is unknown, already deleted or belongs to another habit. Throwing
        // here skips checkinsWritten, so no change is reported for a deletion that did not happen.
        if (write.database().changes() == 0)
            throw RouteError{404, "Not found"};
        return checkinsWritten(write, habitId, today);
    }));
}

// Both ends are optional and inclusive.
std::string rangeClause(const std::optional<habits::Day> &from, const std::optional<habits::Day> &to)
{
    // An open end still mentions its parameter, so ?3 and ?4 exist in each variant and bindRange
    // can bind both. With only `from` the clause reads " AND local_date >= ?3 AND (?4 IS NULL)".
    // Dates are bound as values, not pasted into the SQL.
    return std::string(from ? " AND local_date >= ?3" : " AND (?3 IS NULL)")
           + (to ? " AND local_date <= ?4" : " AND (?4 IS NULL)");
}

// Goes together with rangeClause and needs the same two arguments: a null bound for an end the
// clause compares would match no row, and a date bound for an open end would fail its IS NULL
// test.
void bindRange(Statement &query, const std::optional<habits::Day> &from,
               const std::optional<habits::Day> &to)
{
    if (from)
        query.bind(3, habits::dayKey(*from));
    else
        query.bind(3, nullptr);
    if (to)
        query.bind(4, habits::dayKey(*to));
    else
        query.bind(4, nullptr);
}

// Newest first.
void listRecords(const Call &call)
{
    const std::string habitId = call.pathUuid();
    const std::optional<habits::Day> from = queryDay(call, "from");
    const std::optional<habits::Day> to = queryDay(call, "to");
    call.replyRead([&](Database &database, const std::string &userId) {
        (void)requireHabitRule(database, userId, habitId);
        // The newest calendar day comes first, then the latest check-in within it; rowid settles
        // equal times so the order stays stable.
        Statement query(database, "SELECT id FROM habit_checkins WHERE user_id = ?1 AND habit_id = ?2"
                                      + rangeClause(from, to)
                                      + " ORDER BY local_date DESC, checked_at DESC, rowid DESC");
        query.bind(1, userId).bind(2, habitId);
        bindRange(query, from, to);
        Json checkins = Json::array();
        // Dereferenced without a test because the id was just selected for the same user from the
        // same table.
        while (query.step())
            checkins.push_back(*findCheckinJson(database, userId, query.text(0)));
        return Json{{"checkins", std::move(checkins)}};
    });
}

// The days that hold a record, oldest first: {"day", "total", "complete"}. A quit habit's clean
// days are its successes, so it gets every day from its creation (or the range's start) up to
// today (or the range's end), with total 0 where nothing was recorded.
void listDays(const Call &call)
{
    const std::string habitId = call.pathUuid();
    const std::optional<habits::Day> from = queryDay(call, "from");
    const std::optional<habits::Day> to = queryDay(call, "to");
    call.replyRead([&](Database &database, const std::string &userId) {
        const habits::Day today = habitToday(database, userId);
        const habits::HabitRule rule = requireHabitRule(database, userId, habitId);
        // Groups as dayTotalsSelect does but within the range and without the memo, so the sums
        // agree with those behind the streaks.
        Statement query(database,
                        "SELECT local_date, SUM(CASE WHEN skipped = 0 THEN value ELSE 0 END), "
                        "MAX(skipped = 0), MAX(skipped) FROM habit_checkins "
                        "WHERE user_id = ?1 AND habit_id = ?2"
                            + rangeClause(from, to) + " GROUP BY local_date ORDER BY local_date");
        query.bind(1, userId).bind(2, habitId);
        bindRange(query, from, to);
        std::vector<habits::DayTotals> recorded;
        while (query.step()) {
            const std::optional<habits::Day> day = habits::parseDay(query.text(0));
            if (day)
                recorded.push_back({*day, query.optionalReal(1).value_or(0), query.boolean(2),
                                    query.boolean(3)});
        }
        Json days = Json::array();
        // Whether a day is complete follows the habit's present rule, so changing the target also
        // changes the answer for past days.
        auto add = [&](const habits::DayTotals &totals) {
            days.push_back(Json{{"day", habits::dayKey(totals.day)},
                                {"total", totals.total},
                                {"complete", habits::dayComplete(rule, totals, today)}});
        };
        if (!rule.quit) {
            for (const habits::DayTotals &totals : recorded)
                add(totals);
            return Json{{"days", std::move(days)}};
        }
        // Records before the creation or after today stay as they are, around the filled span.
        const habits::Day first = from && habits::daysBetween(rule.created, *from) > 0 ? *from : rule.created;
        // The earlier of the range's end and today, so days still to come are not filled in as
        // successes.
        const habits::Day last = to && habits::daysBetween(*to, today) > 0 ? *to : today;
        auto next = recorded.begin();
        // Only records before the creation can turn up here, because the query has already left
        // out those before `from`.
        for (; next != recorded.end() && habits::daysBetween(next->day, first) > 0; ++next)
            add(*next);
        // Walks the calendar and the recorded days together. Both ascend with one entry per date,
        // so `next` moves only on a match. Created on day 1, with today day 5 and records on days
        // 2 and 4, this lists days 1 to 5 with total 0 on 1, 3 and 5. If the first day lies after
        // the last, the loop does not run.
        for (habits::Day day = first; habits::daysBetween(day, last) >= 0; day = habits::addDays(day, 1)) {
            if (next != recorded.end() && next->day == day)
                add(*next++);
            else
                add(habits::DayTotals{day});
        }
        // What remains lies after today; records beyond the range's end were never selected.
        for (; next != recorded.end(); ++next)
            add(*next);
        return Json{{"days", std::move(days)}};
    });
}

void listReminders(const Call &call)
{
    const std::string habitId = call.pathUuid();
    call.replyRead([&](Database &database, const std::string &userId) {
        (void)requireHabitRule(database, userId, habitId);
        return habitRemindersJson(database, userId, habitId);
    });
}

// "HH:MM" or "HH:MM:SS" as "HH:MM:00"; none for anything else.
std::optional<std::string> reminderTime(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const std::string text = value.get<std::string>();
    // Fixing the length first makes the index reads below valid: up to 4 for the short form and up
    // to 7 for the long one.
    if (text.size() != 5 && text.size() != 8)
        return std::nullopt;
    // Reads two characters as a number and compares it with the highest value allowed: "23" passes
    // for hours, "24" does not. The casts matter because std::isdigit is undefined for negative
    // char values, which non-ASCII bytes can be.
    auto digits = [&](std::size_t at, int limit) {
        if (!std::isdigit(static_cast<unsigned char>(text[at]))
            || !std::isdigit(static_cast<unsigned char>(text[at + 1])))
            return false;
        return (text[at] - '0') * 10 + (text[at + 1] - '0') <= limit;
    };
    if (text[2] != ':' || !digits(0, 23) || !digits(3, 59))
        return std::nullopt;
    if (text.size() == 8 && (text[5] != ':' || !digits(6, 59)))
        return std::nullopt;
    // Seconds are checked but not kept: "07:30:45" becomes "07:30:00". With one spelling per
    // minute, the duplicate check in addReminder can compare plain text, and sorting by text gives
    // time order.
    return text.substr(0, 5) + ":00";
}

// A time the habit already has is answered with that reminder.
void addReminder(const Call &call)
{
    const std::string habitId = call.pathUuid();
    // A body without remind_at ends up in the same refusal as a malformed time.
    const std::optional<std::string> time = reminderTime(call.body().value("remind_at"));
    if (!time)
        refuseValue("remind_at", "must be a time of day (HH:MM).");
    int status = 201;
    const Json reply = call.write([&](WriteScope &write) {
        Database &database = write.database();
        (void)requireHabitRule(database, call.userId, habitId);
        Statement existing(database, "SELECT id FROM habit_reminders WHERE user_id = ? "
                                     "AND habit_id = ? AND remind_at = ?");
        existing.bind(1, call.userId).bind(2, habitId).bind(3, *time);
        std::string id;
        // An existing time is answered with 200 and its id; nothing is inserted or reported as
        // changed.
        if (existing.step()) {
            status = 200;
            id = existing.text(0);
        } else {
            id = newId();
            Statement insert(database, "INSERT INTO habit_reminders (user_id, id, habit_id, "
                                       "remind_at, created_at) VALUES (?, ?, ?, ?, ?)");
            insert.bind(1, call.userId).bind(2, id).bind(3, habitId).bind(4, *time)
                .bind(5, write.now()).run();
            // Reported under the habit because reminders are part of its JSON. The version stays,
            // so an editor already open on the habit can still save.
            write.changed("habits", habitId);
        }
        return Json{{"id", id}, {"habit_id", habitId}, {"remind_at", *time}};
    });
    call.reply(reply, status);
}

void removeReminder(const Call &call)
{
    const std::string habitId = call.pathUuid();
    const std::string reminderId = call.pathUuid("Not found", 2);
    call.write([&](WriteScope &write) {
        Database &database = write.database();
        (void)requireHabitRule(database, call.userId, habitId);
        Statement remove(database, "DELETE FROM habit_reminders WHERE user_id = ? AND habit_id = ? "
                                   "AND id = ?");
        remove.bind(1, call.userId).bind(2, habitId).bind(3, reminderId).run();
        // An id that is unknown or belongs to another habit's reminder gives 404, and no change is
        // reported.
        if (database.changes() == 0)
            throw RouteError{404, "Not found"};
        write.changed("habits", habitId);
    });
    call.replyEmpty();
}

} // namespace

// Each ([^/]+) captures one path segment and cannot cross a slash, so /checkins and
// /checkins/records do not match each other's requests. Handlers read the captures by position,
// the habit first and a check-in or reminder second, so a new group placed earlier in a pattern
// would shift them.
void registerHabitRoutes(RouteTable &routes)
{
    routes.get("/habits", listHabits);
    routes.post("/habits", createHabit);
    // Fixed paths before the habit's own.
    routes.post("/habits/reorder", reorderHabits);
    routes.get(R"(/habits/([^/]+))", getHabit);
    routes.put(R"(/habits/([^/]+))", updateHabit);
    routes.remove(R"(/habits/([^/]+))", deleteHabit);
    // COALESCE keeps the first archive time when an archived habit is archived again, though the
    // version still rises.
    routes.post(R"(/habits/([^/]+)/archive)", habitStateRoute("archived_at = COALESCE(archived_at, ?1)"));
    routes.post(R"(/habits/([^/]+)/unarchive)", habitStateRoute("archived_at = NULL"));
    routes.post(R"(/habits/([^/]+)/checkin)", checkIn);
    routes.remove(R"(/habits/([^/]+)/checkin)", clearDay);
    routes.post(R"(/habits/([^/]+)/skip)", skip);
    routes.remove(R"(/habits/([^/]+)/skip)", unskipDay);
    routes.remove(R"(/habits/([^/]+)/checkins/([^/]+))", deleteCheckin);
    routes.get(R"(/habits/([^/]+)/checkins/records)", listRecords);
    routes.get(R"(/habits/([^/]+)/checkins)", listDays);
    routes.get(R"(/habits/([^/]+)/reminders)", listReminders);
    routes.post(R"(/habits/([^/]+)/reminders)", addReminder);
    routes.remove(R"(/habits/([^/]+)/reminders/([^/]+))", removeReminder);
}

} // namespace server
