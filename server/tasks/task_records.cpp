/*
 * Carries a task between its table row, its TaskRecord and its JSON, and works out when a
 * recurring task falls next. findTasks and saveTask share one column list, so reading and writing
 * depend on the same order. parseRecurrence and applyTaskField turn client values into record
 * fields and refuse bad ones; saving is left to the caller. The date arithmetic splits a time into
 * a UTC day number and the milliseconds within that day, steps the day by the rule and adds the
 * rest back, so the time of day survives.
 */
#include "server/tasks/task_records.h"

#include "server/http/request_body.h"
#include "server/store/database.h"
#include "server/store/record_values.h"
#include "toolkit/time/timestamp.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace server {

namespace {

constexpr std::int64_t dayMs = std::int64_t(24) * 60 * 60 * 1000;
// Limits "interval" in parseRecurrence, and with it the day-by-day search in stepOccurrence, to 7
// * 1000 + 7 = 7007 steps.
constexpr std::int64_t maximumInterval = 1000;

// The columns in the order of the Task JSON.
constexpr const char *taskColumns =
    "id, title, description, description_delta, due_date, has_due_time, duration_minutes, "
    "start_date, priority, area_id, project_id, section_id, sort_order, created_at, updated_at, "
    "completed_at, reminder_offsets, is_recurring, recurrence_frequency, recurrence_interval, "
    "recurrence_schedule_type, recurrence_weekdays, recurrence_month_day, recurrence_month_week, "
    "recurrence_end_date, recurrence_end_count, recurrence_completed_count, "
    "recurrence_skipped_count, original_due_date, recurring_parent_id, deadline, parent_id, "
    "goal_id, version";

// A null column, text that does not parse and JSON that is no array all give an empty list, and
// elements that are not integers are skipped, so such a row can still be read: `[10, "x", 2.5,
// 60]` gives 10 and 60.
std::vector<std::int64_t> intListFromText(const std::optional<std::string> &text)
{
    std::vector<std::int64_t> list;
    if (!text)
        return list;
    const std::optional<Json> parsed = toolkit::json::tryParse(std::string_view(*text));
    if (parsed && parsed->is_array())
        for (const Json &item : *parsed)
            if (item.is_number_integer())
                list.push_back(item.get<std::int64_t>());
    return list;
}

// An empty list becomes an empty array, not null, so that a stored weekday list without days stays
// distinct from no list.
std::string intListText(const std::vector<std::int64_t> &list)
{
    Json array = Json::array();
    for (const std::int64_t value : list)
        array.push_back(value);
    return toolkit::json::dump(array);
}

// Reads by position: the numbers are the places of the names in taskColumns, counted from 0. A
// column inserted in the middle shifts all that follow it, here and in saveTask.
TaskRecord readRow(Statement &row)
{
    TaskRecord task;
    task.id = row.text(0);
    task.title = row.text(1);
    task.description = row.optionalText(2);
    task.descriptionDelta = row.optionalText(3);
    task.dueDate = row.optionalInt64(4);
    task.hasDueTime = row.boolean(5);
    task.durationMinutes = row.optionalInt64(6);
    task.startDate = row.optionalInt64(7);
    task.priority = row.text(8);
    task.areaId = row.optionalText(9);
    task.projectId = row.optionalText(10);
    task.sectionId = row.optionalText(11);
    task.sortOrder = row.int64(12);
    task.createdAt = row.int64(13);
    task.updatedAt = row.int64(14);
    task.completedAt = row.optionalInt64(15);
    task.reminderOffsets = intListFromText(row.optionalText(16));
    // Without is_recurring the rule's columns are not looked at and the recurrence stays unset.
    // With it, a missing frequency, interval or schedule type falls back to daily, 1 and fixed.
    if (row.boolean(17)) {
        Recurrence rule;
        rule.frequency = row.optionalText(18).value_or("daily");
        rule.interval = row.optionalInt64(19).value_or(1);
        rule.scheduleType = row.optionalText(20).value_or("fixed");
        // A null column leaves the weekdays unset, a stored list sets them even if it is empty.
        // stepOccurrence treats both alike, but taskJson writes null for the first and an empty
        // list for the second.
        if (const std::optional<std::string> weekdays = row.optionalText(21)) {
            std::vector<int> days;
            for (const std::int64_t day : intListFromText(weekdays))
                days.push_back(int(day));
            rule.weekdays = days;
        }
        rule.monthDay = row.optionalInt64(22);
        rule.monthWeek = row.optionalInt64(23);
        rule.endDate = row.optionalInt64(24);
        rule.endCount = row.optionalInt64(25);
        task.recurrence = rule;
    }
    // The counters, the original due date and the parent of a recurring task are kept outside the
    // rule, so they are read whether or not the task recurs now.
    task.completedCount = row.int64(26);
    task.skippedCount = row.int64(27);
    task.originalDueDate = row.optionalInt64(28);
    task.recurringParentId = row.optionalText(29);
    task.deadline = row.optionalInt64(30);
    task.parentId = row.optionalText(31);
    task.goalId = row.optionalText(32);
    task.version = row.int64(33);
    return task;
}

Json intOrNull(const std::optional<std::int64_t> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

// Rounds down, where C++ division rounds towards zero; `b` must be positive. Times before 1970
// need this: floorDiv(-1, dayMs) is -1, which leaves a time of day of -1 + 86400000 = 86399999,
// the last millisecond of 31 December 1969. Plain division would give day 0 and a negative time of
// day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// 0 = Monday ... 6 = Sunday.
int weekdayIndex(std::int64_t day)
{
    // Shifts the library's numbering, which starts at 1, to the 0 to 6 that parseRecurrence
    // accepts and the rules store.
    return toolkit::time::weekdayFromDays(day) - 1;
}

bool inWeekdays(const std::vector<int> &weekdays, std::int64_t day)
{
    return std::find(weekdays.begin(), weekdays.end(), weekdayIndex(day)) != weekdays.end();
}

// The day of month of the n-th (or, for -1, the last) weekday `weekday` (0 = Monday).
int nthWeekdayOfMonth(std::int64_t year, int month, int weekday, std::int64_t n)
{
    const int length = toolkit::time::daysInMonth(year, month);
    // Counts back from the last day of the month. If a month of 31 days ends on a Friday (4) and
    // Monday (0) is wanted, (4 - 0 + 7) % 7 = 4 gives the 27th. Adding 7 keeps the remainder from
    // being negative.
    if (n < 0) {
        const std::int64_t last = toolkit::time::daysFromCivil(year, month, length);
        return length - (weekdayIndex(last) - weekday + 7) % 7;
    }
    const std::int64_t first = toolkit::time::daysFromCivil(year, month, 1);
    // In a month that begins on a Wednesday (2), the second Monday (0) is 1 + (0 - 2 + 7) % 7 + 7
    // = 13. Up to n = 4 the day is at most 1 + 6 + 21 = 28 and fits every month; the loop brings a
    // larger n back to the last such weekday.
    int day = 1 + (weekday - weekdayIndex(first) + 7) % 7 + int(7 * (n - 1));
    while (day > length)
        day -= 7;
    return day;
}

} // namespace

std::vector<TaskRecord> findTasks(Database &database, const std::string &userId,
                                  const std::string &whereAndOrder,
                                  const std::vector<Json> &parameters)
{
    // `whereAndOrder` is joined on as SQL text right after the user condition, so it has to
    // continue it, as "AND id = ?" does. Values belong in `parameters`, one for each "?" in the
    // same order; their numbering starts at 2 because the user id is the first.
    Statement query(database, std::string("SELECT ") + taskColumns
                                  + " FROM tasks WHERE user_id = ? " + whereAndOrder);
    query.bind(1, userId);
    int index = 2;
    for (const Json &parameter : parameters) {
        // Strings and integers keep their type; any other JSON value, a fraction or a boolean
        // included, is bound as NULL.
        if (parameter.is_string())
            query.bind(index, parameter.get<std::string>());
        else if (parameter.is_number_integer())
            query.bind(index, parameter.get<std::int64_t>());
        else
            query.bind(index, nullptr);
        ++index;
    }
    std::vector<TaskRecord> tasks;
    while (query.step())
        tasks.push_back(readRow(query));
    return tasks;
}

std::optional<TaskRecord> findTask(Database &database, const std::string &userId,
                                   const std::string &taskId)
{
    // The user condition in findTasks applies here as well, so a task of another user counts as
    // not found.
    std::vector<TaskRecord> tasks = findTasks(database, userId, "AND id = ?", {Json(taskId)});
    if (tasks.empty())
        return std::nullopt;
    return std::move(tasks.front());
}

void saveTask(Database &database, const std::string &userId, const TaskRecord &task)
{
    // One place for user_id and 34 for taskColumns make the 35 binds below. A new column has to go
    // into taskColumns, this count, the binds and readRow together.
    std::string placeholders = "?";
    for (int i = 0; i < 34; ++i)
        placeholders += ", ?";
    // A row with the same key is replaced whole, so the record must be complete: an unset field
    // overwrites what was stored.
    Statement save(database, std::string("INSERT OR REPLACE INTO tasks (user_id, ") + taskColumns
                                 + ") VALUES (" + placeholders + ")");
    const std::optional<Recurrence> &rule = task.recurrence;
    std::optional<std::string> weekdays;
    if (rule && rule->weekdays) {
        std::vector<std::int64_t> days(rule->weekdays->begin(), rule->weekdays->end());
        weekdays = intListText(days);
    }
    // Typed empty values, since both sides of each `?:` below need one type. Saving a task without
    // a rule writes NULL to all the rule's columns and so erases a former rule.
    const auto none = std::optional<std::int64_t>();
    const auto noText = std::optional<std::string>();
    // Binds count from 1 and user_id comes first, so each number is readRow's plus 2: due_date is
    // read at 4 and bound at 6.
    save.bind(1, userId)
        .bind(2, task.id)
        .bind(3, task.title)
        .bind(4, task.description)
        .bind(5, task.descriptionDelta)
        .bind(6, task.dueDate)
        .bind(7, task.hasDueTime)
        .bind(8, task.durationMinutes)
        .bind(9, task.startDate)
        .bind(10, task.priority)
        .bind(11, task.areaId)
        .bind(12, task.projectId)
        .bind(13, task.sectionId)
        .bind(14, task.sortOrder)
        .bind(15, task.createdAt)
        .bind(16, task.updatedAt)
        .bind(17, task.completedAt)
        .bind(18, intListText(task.reminderOffsets))
        .bind(19, rule.has_value())
        .bind(20, rule ? std::optional<std::string>(rule->frequency) : noText)
        .bind(21, rule ? std::optional<std::int64_t>(rule->interval) : none)
        .bind(22, rule ? std::optional<std::string>(rule->scheduleType) : noText)
        .bind(23, weekdays)
        .bind(24, rule ? rule->monthDay : none)
        .bind(25, rule ? rule->monthWeek : none)
        .bind(26, rule ? rule->endDate : none)
        .bind(27, rule ? rule->endCount : none)
        .bind(28, task.completedCount)
        .bind(29, task.skippedCount)
        .bind(30, task.originalDueDate)
        .bind(31, task.recurringParentId)
        .bind(32, task.deadline)
        .bind(33, task.parentId)
        .bind(34, task.goalId)
        .bind(35, task.version)
        .run();
}

Json taskJson(const TaskRecord &task, TaskKeys keys)
{
    const std::optional<Recurrence> &rule = task.recurrence;
    Json weekdays = nullptr;
    if (rule && rule->weekdays) {
        weekdays = Json::array();
        for (const int day : *rule->weekdays)
            weekdays.push_back(day);
    }
    Json offsets = Json::array();
    for (const std::int64_t offset : task.reminderOffsets)
        offsets.push_back(offset);
    // Takes a pointer to one of the rule's string members, so that the test for a missing rule is
    // written once.
    const auto ruleText = [&](std::string Recurrence::*member) {
        return rule ? Json(*rule.*member) : Json(nullptr);
    };
    Json json = Json::object();
    // Unless every key is asked for, null members are left out. An empty list is not null, so
    // "reminder_offsets" is written either way.
    const auto put = [&](const char *key, Json value) {
        if (keys == TaskKeys::every || !value.is_null())
            json.emplace(key, std::move(value));
    };
    put("id", task.id);
    put("title", task.title);
    put("description", textOrNull(task.description));
    put("description_delta", textOrNull(task.descriptionDelta));
    put("due_date", isoTimestampOrNull(task.dueDate));
    put("has_due_time", task.hasDueTime);
    put("duration_minutes", intOrNull(task.durationMinutes));
    put("start_date", isoTimestampOrNull(task.startDate));
    put("priority", task.priority);
    put("area_id", textOrNull(task.areaId));
    put("project_id", textOrNull(task.projectId));
    put("section_id", textOrNull(task.sectionId));
    put("sort_order", task.sortOrder);
    put("created_at", isoTimestamp(task.createdAt));
    put("updated_at", isoTimestamp(task.updatedAt));
    put("completed_at", isoTimestampOrNull(task.completedAt));
    put("reminder_offsets", std::move(offsets));
    // Derived from the rule, as in saveTask, so the flag cannot disagree with the rule's fields.
    put("is_recurring", rule.has_value());
    put("recurrence_frequency", ruleText(&Recurrence::frequency));
    put("recurrence_interval", rule ? Json(rule->interval) : Json(nullptr));
    put("recurrence_schedule_type", ruleText(&Recurrence::scheduleType));
    put("recurrence_weekdays", std::move(weekdays));
    put("recurrence_month_day", rule ? intOrNull(rule->monthDay) : Json(nullptr));
    put("recurrence_month_week", rule ? intOrNull(rule->monthWeek) : Json(nullptr));
    put("recurrence_end_date", rule ? isoTimestampOrNull(rule->endDate) : Json(nullptr));
    put("recurrence_end_count", rule ? intOrNull(rule->endCount) : Json(nullptr));
    put("recurrence_completed_count", task.completedCount);
    put("recurrence_skipped_count", task.skippedCount);
    put("original_due_date", isoTimestampOrNull(task.originalDueDate));
    put("recurring_parent_id", textOrNull(task.recurringParentId));
    put("deadline", isoTimestampOrNull(task.deadline));
    put("parent_id", textOrNull(task.parentId));
    put("goal_id", textOrNull(task.goalId));
    put("version", task.version);
    return json;
}

std::optional<std::int64_t> parseTime(const Json &value, std::string_view key)
{
    // Null means no time, which is how a client clears a date.
    if (value.is_null())
        return std::nullopt;
    // Here and in the checks below, the code relies on refuseField not returning: the lines after
    // a test use the value as one that passed.
    if (!value.is_string())
        refuseField(key, "must be an ISO 8601 time.");
    const std::optional<toolkit::time::Timestamp> time =
        toolkit::time::Timestamp::parse(QString::fromStdString(value.get<std::string>()));
    if (!time)
        refuseField(key, "must be an ISO 8601 time.");
    // Without a zone it is taken as UTC: the server runs in UTC.
    return time->toUtc().millisecondsSinceEpoch();
}

Recurrence parseRecurrence(const Json &value)
{
    if (!value.is_object())
        refuseField("recurrence", "must be an object.");
    // Gives null for an absent member, so leaving one out and sending null mean the same. The null
    // is static because the lambda returns a reference, which would dangle if it named a local
    // value.
    const auto field = [&](const char *key) -> const Json & {
        static const Json none = nullptr;
        const Json *member = toolkit::json::member(value, key);
        return member ? *member : none;
    };
    Recurrence rule;
    const std::optional<std::string> frequency = textValue(field("frequency"), "frequency");
    // Frequency, interval and schedule type are required, the other members optional. These are
    // not matched to the frequency: a "month_day" in a weekly rule is kept, and stepOccurrence
    // does not look at it.
    if (!frequency || (*frequency != "daily" && *frequency != "weekly" && *frequency != "monthly"
                       && *frequency != "yearly"))
        refuseField("frequency", "must be daily, weekly, monthly or yearly.");
    rule.frequency = *frequency;
    const std::optional<std::int64_t> interval =
        integerValue(field("interval"), "interval", 1, maximumInterval);
    if (!interval)
        refuseField("interval", "is required.");
    rule.interval = *interval;
    const std::optional<std::string> scheduleType =
        textValue(field("schedule_type"), "schedule_type");
    if (!scheduleType || (*scheduleType != "fixed" && *scheduleType != "relative"))
        refuseField("schedule_type", "must be fixed or relative.");
    rule.scheduleType = *scheduleType;
    const Json &weekdays = field("weekdays");
    // An empty list is accepted and kept; a weekly rule then steps as if no days were given.
    if (!weekdays.is_null()) {
        if (!weekdays.is_array())
            refuseField("weekdays", "must be a list of days 0 to 6.");
        std::vector<int> days;
        for (const Json &day : weekdays) {
            const std::optional<std::int64_t> number = integerValue(day, "weekdays", 0, 6);
            if (!number)
                refuseField("weekdays", "must be a list of days 0 to 6.");
            days.push_back(int(*number));
        }
        rule.weekdays = days;
    }
    rule.monthDay = integerValue(field("month_day"), "month_day", 1, 31);
    rule.monthWeek = integerValue(field("month_week"), "month_week", -1, 4);
    // The range -1 to 4 lets 0 through, which names no week, so it is refused separately. An unset
    // value does not compare equal to 0 and passes.
    if (rule.monthWeek == 0)
        refuseField("month_week", "must be 1 to 4 or -1.");
    rule.endDate = parseTime(field("end_date"), "end_date");
    rule.endCount = integerValue(field("end_count"), "end_count", 1, 1000000);
    return rule;
}

// Sets one field from a client's member. An unknown key gives false and leaves the task as it was,
// so the caller decides about keys such as "recurrence" or "version"; a bad value for a known key
// is refused.
bool applyTaskField(TaskRecord &task, const std::string &key, const Json &value)
{
    if (key == "title") {
        const std::optional<std::string> title = textValue(value, key);
        // Trimmed for the test alone: the title is stored with its outer blanks as sent.
        if (!title || QString::fromStdString(*title).trimmed().isEmpty())
            refuseField(key, "must not be empty.");
        task.title = *title;
    } else if (key == "description") {
        task.description = textValue(value, key);
    } else if (key == "description_delta") {
        task.descriptionDelta = textValue(value, key);
    } else if (key == "due_date") {
        task.dueDate = parseTime(value, key);
    } else if (key == "has_due_time") {
        if (!value.is_boolean())
            refuseField(key, "must be true or false.");
        task.hasDueTime = value.get<bool>();
    } else if (key == "duration_minutes") {
        task.durationMinutes = integerValue(value, key, 0, 1000000);
    } else if (key == "start_date") {
        task.startDate = parseTime(value, key);
    } else if (key == "priority") {
        const std::optional<std::string> priority = textValue(value, key);
        // Null is refused: "none" is the value for no priority.
        if (!priority || (*priority != "none" && *priority != "low" && *priority != "medium"
                          && *priority != "high"))
            refuseField(key, "must be none, low, medium or high.");
        task.priority = *priority;
    } else if (key == "area_id") {
        task.areaId = uuidValue(value, key);
    } else if (key == "project_id") {
        task.projectId = uuidValue(value, key);
    } else if (key == "section_id") {
        task.sectionId = uuidValue(value, key);
    } else if (key == "goal_id") {
        task.goalId = uuidValue(value, key);
    } else if (key == "sort_order") {
        if (!value.is_number())
            refuseField(key, "must be a number.");
        // Fractions are accepted and rounded, halves away from zero: 2.5 is stored as 3. The bound
        // keeps llround within 64 bits, and up to it a double holds every whole number exactly.
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > 1e15)
            refuseField(key, "is out of range.");
        task.sortOrder = std::llround(number);
    } else if (key == "reminder_offsets") {
        // The new list replaces the old one whole; null and an empty list both leave no reminders.
        task.reminderOffsets.clear();
        if (!value.is_null()) {
            if (!value.is_array())
                refuseField(key, "must be a list of minutes.");
            for (const Json &offset : value) {
                const std::optional<std::int64_t> minutes =
                    integerValue(offset, key, -1000000, 1000000);
                if (!minutes)
                    refuseField(key, "must be a list of minutes.");
                task.reminderOffsets.push_back(*minutes);
            }
        }
    } else if (key == "deadline") {
        task.deadline = parseTime(value, key);
    } else {
        return false;
    }
    return true;
}

// Moves `from` by one occurrence, forwards or backwards. The rule's end date and end count play no
// part here or in nextOccurrence, so applying them is up to the caller.
std::int64_t stepOccurrence(const Recurrence &rule, std::int64_t from, bool backwards)
{
    const std::int64_t sign = backwards ? -1 : 1;
    const std::int64_t day = floorDiv(from, dayMs);
    const std::int64_t timeOfDay = from - day * dayMs;
    std::int64_t year = 0;
    int month = 1, dayOfMonth = 1;
    toolkit::time::civilFromDays(day, year, month, dayOfMonth);
    std::int64_t next = day;
    if (rule.frequency == "daily") {
        next = day + sign * rule.interval;
    } else if (rule.frequency == "weekly") {
        if (!rule.weekdays || rule.weekdays->empty()) {
            next = day + sign * 7 * rule.interval;
        } else {
            // The nearest listed weekday in a week that is a multiple of the interval away.
            const std::int64_t weekStart = day - weekdayIndex(day);
            // Holds only if the loop finds nothing. With listed days 0 to 6 it does find one: the
            // far end of the week `interval` weeks away is at most 7 * interval + 6 days off in
            // either direction.
            next = day + sign * 7 * rule.interval;
            for (std::int64_t step = 1; step <= 7 * rule.interval + 7; ++step) {
                const std::int64_t candidate = day + sign * step;
                // Both ends are Mondays, so the division is exact, also backwards. The current
                // week counts as 0 and always qualifies. With interval 2 and Monday and Wednesday
                // listed, a Monday leads to the Wednesday 2 days later; from there the Monday 5
                // days on is 1 week away and skipped, and the one 12 days on, 2 weeks away, is
                // taken.
                const std::int64_t weeks = (candidate - weekdayIndex(candidate) - weekStart) / 7;
                if (inWeekdays(*rule.weekdays, candidate) && weeks % rule.interval == 0) {
                    next = candidate;
                    break;
                }
            }
        }
    } else {
        // A frequency that is not daily, weekly or monthly is stepped as yearly, 12 months for
        // each interval.
        const std::int64_t months = (rule.frequency == "monthly" ? 1 : 12) * rule.interval * sign;
        // Counting months from year 0 turns the carry between years into one division. One month
        // back from January 2024 is 2024 * 12 + 0 - 1 = 24287, which is 2023 * 12 + 11, so
        // December 2023.
        const std::int64_t index = year * 12 + (month - 1) + months;
        const std::int64_t targetYear = floorDiv(index, 12);
        const int targetMonth = int(index - targetYear * 12) + 1;
        const int length = toolkit::time::daysInMonth(targetYear, targetMonth);
        // A day the target month lacks becomes its last: 31 January 2024 plus one month is 29
        // February.
        int targetDay = std::min(dayOfMonth, length);
        // A week with listed days wins over monthDay and uses the first listed day alone. monthDay
        // restores the wanted day after a short month: with 31, the step from 29 February gives 31
        // March, where otherwise the 29th would stay. Yearly rules use neither.
        if (rule.frequency == "monthly") {
            if (rule.monthWeek && rule.weekdays && !rule.weekdays->empty())
                targetDay = nthWeekdayOfMonth(targetYear, targetMonth, rule.weekdays->front(),
                                              *rule.monthWeek);
            else if (rule.monthDay)
                targetDay = std::min(int(*rule.monthDay), length);
        }
        next = toolkit::time::daysFromCivil(targetYear, targetMonth, targetDay);
    }
    return next * dayMs + timeOfDay;
}

std::int64_t nextOccurrence(const TaskRecord &task, std::int64_t nowMs)
{
    // The task must have a recurrence. Without a due date both schedule types step from `nowMs`
    // and keep its time of day.
    const Recurrence &rule = *task.recurrence;
    std::int64_t from = nowMs;
    if (task.dueDate) {
        from = *task.dueDate;
        // Take a daily rule with interval 3, due on 1 March at 09:00, and `nowMs` on 5 March at
        // 15:00. Fixed steps from the due date to 4 March at 09:00, relative from 5 March to 8
        // March at 09:00. Just one step is made, so a fixed result can lie before `nowMs`.
        if (rule.scheduleType == "relative") {
            // The day it was done, at the time of day it was due.
            const std::int64_t timeOfDay = *task.dueDate - floorDiv(*task.dueDate, dayMs) * dayMs;
            from = floorDiv(nowMs, dayMs) * dayMs + timeOfDay;
        }
    }
    return stepOccurrence(rule, from, false);
}

} // namespace server
