#pragma once
// What a habit's page shows of it, before anything is drawn: the seven days of the week strip
// with their spoken labels and what a tap on one does, the streak tiles' figures, the check-in
// lines, reminder times, the heatmap's columns and colours, the "More" menu's entries and the
// milestone toast's text.

#include "app/models/habit.h"
#include "toolkit/time/local_date.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace habits {

using models::Habit;
using toolkit::time::LocalDate;

struct HabitWeekStripDay {
    LocalDate date;
    bool isToday = false;
    double value = 0;
    bool done = false;
    bool skipped = false;
    bool notScheduled = false;
    bool beforeHabit = false;

    friend bool operator==(const HabitWeekStripDay &, const HabitWeekStripDay &) = default;
};

// The local dates of the skipped records.
[[nodiscard]] QSet<LocalDate> skippedDaysOf(const QList<models::HabitCheckin> &checkins);
// Today minus 6 … today, oldest first, by calendar dates.
[[nodiscard]] QList<HabitWeekStripDay> weekStripDays(const Habit &habit,
                                                     const QList<models::HabitDaySummary> &history,
                                                     const QSet<LocalDate> &skipped, const LocalDate &today);
// "Sun, Mar 31: not done, tap to check in" …
[[nodiscard]] QString weekStripDayLabel(const HabitWeekStripDay &day);
// "week-strip-2024-3-31": no leading zeros.
[[nodiscard]] QString weekStripKey(const LocalDate &day);

struct WeekStripTap {
    enum class Kind { none, clear, checkIn };
    Kind kind = Kind::none;
    std::optional<double> amount;
    // The completion feedback (impact and bubble) rather than the plain tap.
    bool completes = false;
};
[[nodiscard]] WeekStripTap weekStripTap(const Habit &habit, const HabitWeekStripDay &day);

// "day" / "days", "week" / "weeks".
[[nodiscard]] QString streakUnit(const QString &periodWord, qint64 value);
// The completed days among today and the 29 dates before it: the thirty the label names.
[[nodiscard]] int completedInLastThirtyDays(const QList<models::HabitDaySummary> &history, const LocalDate &today);

// "Skipped", "+2 glasses", "Done".
[[nodiscard]] QString checkinLineText(const Habit &habit, const models::HabitCheckin &checkin);
// longDateLabel of the day and the local clock time: "Mon, Jan 5 · 9:30 AM".
[[nodiscard]] QString checkinLineDetail(const models::HabitCheckin &checkin);
// The list shows the first this many records.
inline constexpr int kShownCheckins = 12;

struct ReminderClock {
    int hour = 0;
    int minute = 0;
    friend bool operator==(const ReminderClock &, const ReminderClock &) = default;
};
// "07:05:00" → 7, 5; an unreadable part counts as 0.
[[nodiscard]] ReminderClock parseReminderTime(const QString &remindAt);
// The platform's short clock time of the reminder.
[[nodiscard]] QString reminderTimeLabel(const QString &remindAt);

// The heatmap's week columns for a width: (width + 4) / 18, within 6 … 26.
[[nodiscard]] int historyGridColumns(int width);
// The heatmap's first day: the Monday of the first column ending on this week's Sunday.
[[nodiscard]] LocalDate historyGridStart(const LocalDate &today, int columns);
// Which colour of a `count`-colour scale a partly logged day takes: 0 … count - 2.
[[nodiscard]] int historyGridShade(double total, double periodTarget, int count);
// "Mon, Jan 5 · no data", "… · 3", "… · 8 ✓".
[[nodiscard]] QString historyGridDayLabel(const LocalDate &day, const models::HabitDaySummary *summary);

struct HabitMenuEntry {
    QString key;
    QString label;
    bool destructive = false;
};
// "reset" (when something was logged today), "archive" or "unarchive", "delete".
[[nodiscard]] QList<HabitMenuEntry> habitMenuEntries(const Habit &habit);

[[nodiscard]] QString streakMilestoneText(int milestone, const QString &periodWord, const QString &title);

} // namespace habits
