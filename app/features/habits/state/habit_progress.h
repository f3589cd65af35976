#pragma once
// How far a habit has come today or in its period, in numbers and in words: what the check-in
// ring fills and says, what a tap on it does, and the status pill of the habit rows.

#include "app/models/habit.h"

#include <QColor>
#include <QString>

#include <optional>

namespace habits {

using models::Habit;

// Today's value for a "day" period, else the period's; 0 when absent.
[[nodiscard]] double progressValue(const Habit &habit);
[[nodiscard]] bool isZeroLimit(const Habit &habit);
[[nodiscard]] bool isOverLimit(const Habit &habit);
[[nodiscard]] bool hasPeriodSuffix(const Habit &habit);
[[nodiscard]] bool isMeasurableOrLimit(const Habit &habit);
[[nodiscard]] bool hasValueToday(const Habit &habit);
[[nodiscard]] bool isDoneToday(const Habit &habit);
[[nodiscard]] bool tapUndoesToday(const Habit &habit);
[[nodiscard]] bool tapWouldComplete(const Habit &habit);
[[nodiscard]] double ringFraction(const Habit &habit);
// Period complete and not a quit habit: the ring is a full disc with a check.
[[nodiscard]] bool ringComplete(const Habit &habit);
// The number inside the ring, or none when the ring shows no number.
[[nodiscard]] std::optional<QString> ringCentreNumber(const Habit &habit);

// "Done", "Not done", "2 / 3 this week", "3 / 8 glasses", "Clean", "1 slip" ...
[[nodiscard]] QString habitProgressSummary(const Habit &habit);
// Read aloud: every " / " as " of ".
[[nodiscard]] QString spokenProgress(const QString &summary);
// The ring's label: the spoken summary and what a tap does.
[[nodiscard]] QString ringSpokenLabel(const Habit &habit);

enum class PillLook { overLimit, pending, done };
// None when the row shows no pill.
[[nodiscard]] std::optional<PillLook> statusPillLook(const Habit &habit);

inline const QColor kOverLimitColor{0xB0, 0x43, 0x2A};
inline const QColor kDefaultHabitColor{0xE2, 0x72, 0x5B};
[[nodiscard]] QColor displayColor(const Habit &habit);
[[nodiscard]] QColor ringColor(const Habit &habit);

} // namespace habits

namespace habits {
// The streak chip's text: none below 1.
[[nodiscard]] std::optional<QString> streakChipText(const Habit &habit);
// "3 day streak", "1 week streak".
[[nodiscard]] QString streakSpoken(const Habit &habit);
} // namespace habits
