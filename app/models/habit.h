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
    static constexpr auto fields()
    {
        return std::tuple{
            field("id", &HabitReminder::id, kRequired),
            field("habitId", &HabitReminder::habitId, kRequired),
            field("remindAt", &HabitReminder::remindAt, kRequired),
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
    static constexpr auto fields()
    {
        using R = Habit;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("userId", &R::userId, kRequired),
            field("title", &R::title, kRequired),
            field("description", &R::description),
            field("habitKind", &R::habitKind),
            field("scheduleType", &R::scheduleType),
            field("scheduleInterval", &R::scheduleInterval),
            field("scheduledWeekdays", &R::scheduledWeekdays),
            field("period", &R::period),
            field("periodTarget", &R::periodTarget),
            field("goalDirection", &R::goalDirection),
            field("allowMultiplePerDay", &R::allowMultiplePerDay),
            field("unit", &R::unit),
            field("weekStart", &R::weekStart),
            field("color", &R::color),
            field("icon", &R::icon),
            field("sortOrder", &R::sortOrder),
            field("archivedAt", &R::archivedAt),
            field("version", &R::version),
            field("createdAt", &R::createdAt, kRequired),
            field("updatedAt", &R::updatedAt, kRequired),
            field("todayValue", &R::todayValue),
            field("todaySkipped", &R::todaySkipped),
            field("periodValue", &R::periodValue),
            field("periodComplete", &R::periodComplete),
            field("isExpectedToday", &R::isExpectedToday),
            field("lastCheckinAt", &R::lastCheckinAt),
            field("currentStreak", &R::currentStreak),
            field("longestStreak", &R::longestStreak),
            field("reminders", &R::reminders, kSkipBadElements),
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
    Timestamp localDate; // the user's day: a date key, read as local midnight
    Timestamp checkedAt;

    static constexpr std::string_view kRecordName = "HabitCheckin";
    static constexpr auto fields()
    {
        using R = HabitCheckin;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("habitId", &R::habitId, kRequired),
            field("value", &R::value),
            field("note", &R::note),
            field("skipped", &R::skipped),
            field("localDate", &R::localDate, kRequired),
            field("checkedAt", &R::checkedAt, kRequired),
        };
    }
    friend bool operator==(const HabitCheckin &, const HabitCheckin &) = default;
};

// One day of a habit's history.
struct HabitDaySummary {
    Timestamp day; // a date key, read as local midnight
    double total = 0;
    bool complete = false;

    static constexpr std::string_view kRecordName = "HabitDaySummary";
    static constexpr auto fields()
    {
        return std::tuple{
            field("day", &HabitDaySummary::day, kRequired),
            field("total", &HabitDaySummary::total),
            field("complete", &HabitDaySummary::complete),
        };
    }
    friend bool operator==(const HabitDaySummary &, const HabitDaySummary &) = default;
};

// An unreadable check-in or day is dropped rather than leaving the habit without any history.
struct HabitCheckinRecordsResponse {
    QList<HabitCheckin> checkins;

    static constexpr std::string_view kRecordName = "HabitCheckinRecordsResponse";
    static constexpr auto fields()
    {
        return std::tuple{
            field("checkins", &HabitCheckinRecordsResponse::checkins, kSkipBadElements)};
    }
    friend bool operator==(const HabitCheckinRecordsResponse &,
                           const HabitCheckinRecordsResponse &) = default;
};

struct HabitHistoryResponse {
    QList<HabitDaySummary> days;

    static constexpr std::string_view kRecordName = "HabitHistoryResponse";
    static constexpr auto fields()
    {
        return std::tuple{field("days", &HabitHistoryResponse::days, kSkipBadElements)};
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
    static constexpr auto fields()
    {
        using R = CheckinResponse;
        return std::tuple{
            field("checkin", &R::checkin, kRequired),
            field("habit", &R::habit, kRequired),
            field("gamification", &R::gamification, kNoneWhenBad),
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
    static constexpr auto fields()
    {
        using R = CreateHabitRequest;
        return std::tuple{
            field("id", &R::id),
            field("title", &R::title, kRequired),
            field("description", &R::description),
            field("habitKind", &R::habitKind),
            field("scheduleType", &R::scheduleType),
            field("scheduleInterval", &R::scheduleInterval),
            field("scheduledWeekdays", &R::scheduledWeekdays),
            field("period", &R::period),
            field("periodTarget", &R::periodTarget),
            field("goalDirection", &R::goalDirection),
            field("allowMultiplePerDay", &R::allowMultiplePerDay),
            field("unit", &R::unit),
            field("weekStart", &R::weekStart),
            field("color", &R::color),
            field("icon", &R::icon),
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
    static constexpr auto fields()
    {
        using R = UpdateHabitRequest;
        return std::tuple{
            field("title", &R::title, kRequired),
            field("description", &R::description, kClearOnly),
            field("habitKind", &R::habitKind),
            field("scheduleType", &R::scheduleType),
            field("scheduleInterval", &R::scheduleInterval),
            field("scheduledWeekdays", &R::scheduledWeekdays),
            field("period", &R::period),
            field("periodTarget", &R::periodTarget),
            field("goalDirection", &R::goalDirection),
            field("allowMultiplePerDay", &R::allowMultiplePerDay),
            field("unit", &R::unit),
            field("weekStart", &R::weekStart, kNotWritten),
            field("color", &R::color),
            field("icon", &R::icon),
            field("sortOrder", &R::sortOrder, kNotWritten),
            field("expectedVersion", &R::expectedVersion),
        };
    }
    friend bool operator==(const UpdateHabitRequest &, const UpdateHabitRequest &) = default;
};

// Both keys every time; no check-in sets a note, so "note" goes as null.
struct CheckinRequest {
    std::optional<double> value;
    std::optional<QString> note;

    static constexpr std::string_view kRecordName = "CheckinRequest";
    static constexpr auto fields()
    {
        return std::tuple{
            field("value", &CheckinRequest::value),
            field("note", &CheckinRequest::note),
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
