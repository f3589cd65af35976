#pragma once
// How every screen shows a goal's values: its type's label and icon, the progress fraction and
// label, the deadline chip, the number texts, month names and the delete question. Pure: "now"
// is passed in, dates are read as local calendar days.

#include "app/components/theme/state/palette.h"
#include "app/models/goal.h"
#include "toolkit/time/local_date.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace goals {

using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

struct GoalType {
    QString value;
    QString label;
    QString description;
    char32_t icon;
};

// The five types in the editor's order.
[[nodiscard]] const QList<GoalType> &goalTypes();
// The type's label; the value itself for a type the list lacks.
[[nodiscard]] QString goalTypeLabel(const QString &type);
// The flag icon for a type the list lacks.
[[nodiscard]] char32_t goalTypeIcon(const QString &type);
// "not_started" -> "Not started" ...; the value itself for an unknown one.
[[nodiscard]] QString goalStatusName(const QString &status);
// The type chip's caption: "Y/N", "Amount", "Count", "Percent", "Date"; the value itself otherwise.
[[nodiscard]] QString goalTargetUnitLabel(const QString &type);
// The colour of a status on chips and dots (the completion colour once completed); the picker
// shows "not_started" muted rather than faint.
[[nodiscard]] QColor goalStatusColor(const theme::AppColors &colors, const QString &status, bool completed = false);
[[nodiscard]] QColor goalStatusPickerColor(const theme::AppColors &colors, const QString &status);
// "1 sub-goal", "3 sub-goals".
[[nodiscard]] QString subgoalCountText(qsizetype count);
// Neither binary nor completed: the goal has a progress bar.
[[nodiscard]] bool goalShowsProgress(const models::Goal &goal);

// 0..1: 1 once completed; by value for counts, money and percentages; by time for deadlines.
[[nodiscard]] double goalProgressFraction(const models::Goal &goal, const Timestamp &now);
// The one-line progress text ("$1.2k / $5k", "40%", "3d remaining", "Completed").
[[nodiscard]] QString goalStatusLabel(const models::Goal &goal, const Timestamp &now);

[[nodiscard]] QColor goalProgressColor(const theme::AppColors &colors, double fraction);
[[nodiscard]] QColor goalProgressTrackColor(const theme::AppColors &colors);

// The deadline chip: "2d overdue", "Due today", "Due tomorrow", "5d left", else "Mar 7".
[[nodiscard]] QString goalDeadlineLabel(const Timestamp &date, const Timestamp &now);
[[nodiscard]] QColor goalDeadlineColor(const theme::AppColors &colors,
                                       const Timestamp &date, const Timestamp &now);

// Whole calendar days from now's local date to the date's; negative in the past. Counted on
// dates, so a clock change on the way does not shorten a day.
[[nodiscard]] qint64 daysUntil(const Timestamp &date, const Timestamp &now);

// 2 decimals, trailing zeros dropped, grouped by thousands; compact gives "12.3k" and "1.2M".
// Infinite or not a number gives "0".
[[nodiscard]] QString formatGoalNumber(double value, bool compact = false, bool grouped = true);
[[nodiscard]] QString formatFixedTrimmed(int decimals, double value, bool grouped = false);
// Rounded to an integer, grouped.
[[nodiscard]] QString formatRoundedGrouped(double value);

// The locale's abbreviated month name of 1..12.
[[nodiscard]] QString monthLabel(int month);
// "Mar 7".
[[nodiscard]] QString shortMonthDay(const LocalDate &date);

struct GoalDeletionText {
    QString title;
    QString message;
    friend bool operator==(const GoalDeletionText &, const GoalDeletionText &) = default;
};
// The question before deleting a goal with linked tasks or milestones; none when it has neither.
[[nodiscard]] std::optional<GoalDeletionText> describeGoalDeletion(qint64 linkedTasks, qint64 milestones);

} // namespace goals
