#pragma once
// Habits with their reminders, check-ins and day history, the requests that create and change
// them and record a check-in, and the replies around them.

#include "app/models/gamification.h"
#include "app/models/record.h"

namespace models {

// A reminder time of one habit, fired every day (or on the scheduled weekdays).
struct HabitReminder {
    QString id;
    QString habitId;
    QString remindAt; // local time of day, "09:00:00"

    static constexpr std::string_view kRecordName = "HabitReminder";
    template<typename Self = HabitReminder>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("habitId", &Self::habitId, kRequired),
            field("remindAt", &Self::remindAt, kRequired),
        };
    }
    friend bool operator==(const HabitReminder &, const HabitReminder &) = default;
};

// A habit as the server returns it, with today's and this period's progress.
struct Habit {
    QString id;
    QString userId;
    QString title;
    std::optional<QString> description;
    QString habitKind = QStringLiteral("boolean");   // boolean, measurable
    QString scheduleType = QStringLiteral("daily");  // daily, weekdays, interval_fixed,
                                                     // interval_after_completion, times_per_period
    std::optional<qint64> scheduleInterval;          // days, for the two interval schedules
    std::optional<QList<qint64>> scheduledWeekdays;  // 1 Monday ... 7 Sunday
    QString period = QStringLiteral("day");          // day, week, month
    double periodTarget = 1;                         // the limit, for "at_most"
    QString goalDirection = QStringLiteral("at_least"); // at_least, at_most
    bool allowMultiplePerDay = false;
    std::optional<QString> unit;
    QString weekStart = QStringLiteral("monday");    // monday, sunday
    std::optional<QString> color;
    std::optional<QString> icon;
    qint64 sortOrder = 0;
    std::optional<Timestamp> archivedAt;
    qint64 version = 1;
    Timestamp createdAt;
    Timestamp updatedAt;
    // The day it began in the account's zone, as the server counts it (none from older servers).
    std::optional<LocalDate> createdLocalDate;
    // Progress and streaks as of the reply; no request carries them.
    std::optional<double> todayValue;
    std::optional<bool> todaySkipped;
    std::optional<double> periodValue;
    std::optional<bool> periodComplete;
    std::optional<bool> isExpectedToday;
    std::optional<Timestamp> lastCheckinAt;
    std::optional<qint64> currentStreak;
    std::optional<qint64> longestStreak;
    // An unreadable reminder is dropped: it must not hide the habit from the list.
    std::optional<QList<HabitReminder>> reminders;

    static constexpr std::string_view kRecordName = "Habit";
    template<typename Self = Habit>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("userId", &Self::userId, kRequired),
            field("title", &Self::title, kRequired),
            field("description", &Self::description),
            field("habitKind", &Self::habitKind),
            field("scheduleType", &Self::scheduleType),
            field("scheduleInterval", &Self::scheduleInterval),
            field("scheduledWeekdays", &Self::scheduledWeekdays),
            field("period", &Self::period),
            field("periodTarget", &Self::periodTarget),
            field("goalDirection", &Self::goalDirection),
            field("allowMultiplePerDay", &Self::allowMultiplePerDay),
            field("unit", &Self::unit),
            field("weekStart", &Self::weekStart),
            field("color", &Self::color),
            field("icon", &Self::icon),
            field("sortOrder", &Self::sortOrder),
            field("archivedAt", &Self::archivedAt),
            field("version", &Self::version),
            field("createdAt", &Self::createdAt, kRequired),
            field("updatedAt", &Self::updatedAt, kRequired),
            field("createdLocalDate", &Self::createdLocalDate),
            field("todayValue", &Self::todayValue),
            field("todaySkipped", &Self::todaySkipped),
            field("periodValue", &Self::periodValue),
            field("periodComplete", &Self::periodComplete),
            field("isExpectedToday", &Self::isExpectedToday),
            field("lastCheckinAt", &Self::lastCheckinAt),
            field("currentStreak", &Self::currentStreak),
            field("longestStreak", &Self::longestStreak),
            field("reminders", &Self::reminders, kSkipBadElements),
        };
    }
    friend bool operator==(const Habit &, const Habit &) = default;
};

// One recorded check-in or skip.
struct HabitCheckin {
    QString id;
    QString habitId;
    double value = 1; // a plain check-in
    std::optional<QString> note;
    bool skipped = false;
    // The day it was made for: a date, not an instant, so no zone or clock change moves it.
    LocalDate localDate;
    Timestamp checkedAt;

    static constexpr std::string_view kRecordName = "HabitCheckin";
    template<typename Self = HabitCheckin>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("habitId", &Self::habitId, kRequired),
            field("value", &Self::value),
            field("note", &Self::note),
            field("skipped", &Self::skipped),
            field("localDate", &Self::localDate, kRequired),
            field("checkedAt", &Self::checkedAt, kRequired),
        };
    }
    friend bool operator==(const HabitCheckin &, const HabitCheckin &) = default;
};

// One day of a habit's history.
struct HabitDaySummary {
    LocalDate day;
    double total = 0;
    bool complete = false;

    static constexpr std::string_view kRecordName = "HabitDaySummary";
    template<typename Self = HabitDaySummary>
    static constexpr auto fields()
    {
        return FieldTable{
            field("day", &Self::day, kRequired),
            field("total", &Self::total),
            field("complete", &Self::complete),
        };
    }
    friend bool operator==(const HabitDaySummary &, const HabitDaySummary &) = default;
};

// An unreadable check-in or day is dropped rather than leaving the habit without any history.
struct HabitCheckinRecordsResponse {
    QList<HabitCheckin> checkins;

    static constexpr std::string_view kRecordName = "HabitCheckinRecordsResponse";
    template<typename Self = HabitCheckinRecordsResponse>
    static constexpr auto fields()
    {
        return FieldTable{
            field("checkins", &Self::checkins, kSkipBadElements)};
    }
    friend bool operator==(const HabitCheckinRecordsResponse &,
                           const HabitCheckinRecordsResponse &) = default;
};

struct HabitHistoryResponse {
    QList<HabitDaySummary> days;

    static constexpr std::string_view kRecordName = "HabitHistoryResponse";
    template<typename Self = HabitHistoryResponse>
    static constexpr auto fields()
    {
        return FieldTable{field("days", &Self::days, kSkipBadElements)};
    }
    friend bool operator==(const HabitHistoryResponse &, const HabitHistoryResponse &) = default;
};

// The reply of a check-in. The check-in has been recorded by then, so an award that does not
// read means no award rather than a failed check-in.
struct CheckinResponse {
    HabitCheckin checkin;
    Habit habit; // after the check-in, with its new progress and streaks
    std::optional<XpAwardResult> gamification;

    static constexpr std::string_view kRecordName = "CheckinResponse";
    template<typename Self = CheckinResponse>
    static constexpr auto fields()
    {
        return FieldTable{
            field("checkin", &Self::checkin, kRequired),
            field("habit", &Self::habit, kRequired),
            field("gamification", &Self::gamification, kNoneWhenBad),
        };
    }
    friend bool operator==(const CheckinResponse &, const CheckinResponse &) = default;
};

// Every key every time, nulls included.
struct CreateHabitRequest {
    std::optional<QString> id; // client-made, or none to let the server choose
    QString title;
    std::optional<QString> description; // no creation sets it
    QString habitKind = QStringLiteral("boolean");
    QString scheduleType = QStringLiteral("daily");
    std::optional<qint64> scheduleInterval;
    std::optional<QList<qint64>> scheduledWeekdays;
    QString period = QStringLiteral("day");
    double periodTarget = 1;
    QString goalDirection = QStringLiteral("at_least");
    bool allowMultiplePerDay = false;
    std::optional<QString> unit;
    std::optional<QString> weekStart; // no creation sets it
    std::optional<QString> color;
    std::optional<QString> icon;

    static constexpr std::string_view kRecordName = "CreateHabitRequest";
    template<typename Self = CreateHabitRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id),
            field("title", &Self::title, kRequired),
            field("description", &Self::description),
            field("habitKind", &Self::habitKind),
            field("scheduleType", &Self::scheduleType),
            field("scheduleInterval", &Self::scheduleInterval),
            field("scheduledWeekdays", &Self::scheduledWeekdays),
            field("period", &Self::period),
            field("periodTarget", &Self::periodTarget),
            field("goalDirection", &Self::goalDirection),
            field("allowMultiplePerDay", &Self::allowMultiplePerDay),
            field("unit", &Self::unit),
            field("weekStart", &Self::weekStart),
            field("color", &Self::color),
            field("icon", &Self::icon),
        };
    }
    friend bool operator==(const CreateHabitRequest &, const CreateHabitRequest &) = default;
};

// The editor always fills the plain fields; the others are written when they change, the clears
// after every value.
struct UpdateHabitRequest {
    QString title;
    Patch<QString> description; // only a clear is sent
    QString habitKind = QStringLiteral("boolean");
    QString scheduleType = QStringLiteral("daily");
    Patch<qint64> scheduleInterval;
    Patch<QList<qint64>> scheduledWeekdays;
    QString period = QStringLiteral("day");
    double periodTarget = 1;
    QString goalDirection = QStringLiteral("at_least");
    bool allowMultiplePerDay = false;
    Patch<QString> unit;
    std::optional<QString> weekStart;
    Patch<QString> color;
    Patch<QString> icon;
    std::optional<qint64> sortOrder; // order changes go through the reorder call
    qint64 expectedVersion = 0;      // the version of the habit the change was made on

    static constexpr std::string_view kRecordName = "UpdateHabitRequest";
    static constexpr bool kClearsLast = true;
    template<typename Self = UpdateHabitRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("title", &Self::title, kRequired),
            field("description", &Self::description, kClearOnly),
            field("habitKind", &Self::habitKind),
            field("scheduleType", &Self::scheduleType),
            field("scheduleInterval", &Self::scheduleInterval),
            field("scheduledWeekdays", &Self::scheduledWeekdays),
            field("period", &Self::period),
            field("periodTarget", &Self::periodTarget),
            field("goalDirection", &Self::goalDirection),
            field("allowMultiplePerDay", &Self::allowMultiplePerDay),
            field("unit", &Self::unit),
            field("weekStart", &Self::weekStart, kNotWritten),
            field("color", &Self::color),
            field("icon", &Self::icon),
            field("sortOrder", &Self::sortOrder, kNotWritten),
            field("expectedVersion", &Self::expectedVersion),
        };
    }
    friend bool operator==(const UpdateHabitRequest &, const UpdateHabitRequest &) = default;
};

// Both keys every time; no check-in sets a note, so "note" goes as null.
struct CheckinRequest {
    std::optional<double> value;
    std::optional<QString> note;

    static constexpr std::string_view kRecordName = "CheckinRequest";
    template<typename Self = CheckinRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("value", &Self::value),
            field("note", &Self::note),
        };
    }
    friend bool operator==(const CheckinRequest &, const CheckinRequest &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::HabitReminder);
MODELS_DECLARE_RECORD(models::Habit);
MODELS_DECLARE_RECORD(models::HabitCheckin);
MODELS_DECLARE_RECORD(models::HabitDaySummary);
MODELS_DECLARE_RECORD(models::HabitCheckinRecordsResponse);
MODELS_DECLARE_RECORD(models::HabitHistoryResponse);
MODELS_DECLARE_RECORD(models::CheckinResponse);
MODELS_DECLARE_RECORD(models::CreateHabitRequest);
MODELS_DECLARE_RECORD(models::UpdateHabitRequest);
MODELS_DECLARE_RECORD(models::CheckinRequest);

namespace models {

// Active habits are those not archived; the habit lists and the reminder scheduler agree on it.
[[nodiscard]] bool habitIsActive(const Habit &habit);

// The days a per-habit read asks for: from `daysBack` calendar days before today up to today,
// both sent as date keys.
inline constexpr int kHabitCheckinDays = 90;
inline constexpr int kHabitHistoryDays = 181;

struct HabitDayWindow {
    LocalDate from;
    LocalDate to;
    friend bool operator==(const HabitDayWindow &, const HabitDayWindow &) = default;
};

[[nodiscard]] HabitDayWindow habitDayWindow(const LocalDate &today, int daysBack);

} // namespace models
