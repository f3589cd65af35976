#pragma once
// The habit day engine: what a habit's check-ins mean on calendar dates. Everything here works
// on dates, never on instants, so a 23- or 25-hour day, a day without a local midnight or a move
// to another zone cannot shift a count; the one instant-to-date step is localDateAt.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QTimeZone;

namespace server::habits {

using Day = std::chrono::year_month_day;

// The local calendar date of an instant in a zone.
[[nodiscard]] Day localDateAt(std::int64_t epochMs, const QTimeZone &zone);
// "YYYY-MM-DD" and back; none for any other text or a date that does not exist.
[[nodiscard]] std::optional<Day> parseDay(std::string_view text);
[[nodiscard]] std::string dayKey(Day day);
[[nodiscard]] Day addDays(Day day, int days);
// Calendar dates from `from` to `to` (negative when `to` lies before).
[[nodiscard]] int daysBetween(Day from, Day to);

struct HabitRule final {
    bool measurable = false;       // habit_kind "measurable"
    std::string scheduleType = "daily";
    int interval = 1;              // schedule_interval, at least 1
    std::vector<int> weekdays;     // ISO 1..7; empty: none
    std::string period = "day";    // "day", "week", "month"
    double periodTarget = 1;
    bool quit = false;             // goal_direction "at_most"
    bool allowMultiplePerDay = false;
    bool weekStartsSunday = false; // week_start "sunday"
    Day created{};                 // created_local_date
    bool archived = false;

    [[nodiscard]] bool simpleYesNo() const { return !quit && !measurable && !allowMultiplePerDay; }
};

// What one date holds of a habit's check-ins and skips.
struct DayTotals final {
    Day day;
    double total = 0;     // the sum of the non-skipped values
    bool checked = false; // a non-skipped record
    bool skipped = false;
};

// The first and last date of the period holding the day.
struct Period final {
    Day first;
    Day last;
};
[[nodiscard]] Period periodOf(const HabitRule &rule, Day day);

[[nodiscard]] bool isScheduledOn(const HabitRule &rule, Day day,
                                 const std::optional<Day> &lastCheckin);
// Whether a day's total completes it: build, at least the target of a measurable habit (else
// 1); quit, within the limit on a day from the creation up to today.
[[nodiscard]] bool dayComplete(const HabitRule &rule, const DayTotals &totals, Day today);

struct HabitState final {
    double todayValue = 0;
    bool todaySkipped = false;
    double periodValue = 0;
    bool periodComplete = false;
    bool expectedToday = false;
    int currentStreak = 0;
    int longestStreak = 0;
};

// `days` one entry per date, oldest first.
[[nodiscard]] HabitState evaluate(const HabitRule &rule, const std::vector<DayTotals> &days,
                                  Day today);

} // namespace server::habits
