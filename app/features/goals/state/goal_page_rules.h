#pragma once
// What a goal's own page decides without widgets: its menu, the value texts of its progress
// card and log, the ranges of its date picker, the checks of its target and cover dialogs, the
// step a picked status takes, and the text fields that follow the record until they are edited.

#include "app/models/goal.h"
#include "toolkit/time/local_date.h"

#include <QList>
#include <QString>

#include <chrono>

#include <optional>

namespace goals {

// How long the archive and delete notices offer Undo.
inline constexpr std::chrono::milliseconds kGoalUndoFor{6000};

// The title between curly double quotation marks, as the notices name a goal.
[[nodiscard]] QString quotedTitle(const QString &title);

struct GoalMenuItem {
    QString id; // "edit_target", "set_date", "clear_date", "cover_image", "archive", "delete"; empty: a divider
    QString label;
    bool destructive = false;
    friend bool operator==(const GoalMenuItem &, const GoalMenuItem &) = default;
};
// The goal menu as it stands for the goal now.
[[nodiscard]] QList<GoalMenuItem> goalMenuItems(const models::Goal &goal);

// "Enter a target value", "Enter a number", "Enter a value above 0", else none.
[[nodiscard]] std::optional<QString> validateTargetValue(const QString &text);

// None for an empty field (which removes the cover) and for an http or https address; otherwise
// "Enter a web address that starts with https://".
[[nodiscard]] std::optional<QString> coverAddressError(const QString &text);

// The date picker's days: the first is the earlier of 1 January 2020 and the stored date, the
// last the later of today + 3,650 and the stored date; it opens on the stored date or today + 30.
struct GoalDateRange {
    toolkit::time::LocalDate first;
    toolkit::time::LocalDate initial;
    toolkit::time::LocalDate last;
    friend bool operator==(const GoalDateRange &, const GoalDateRange &) = default;
};
[[nodiscard]] GoalDateRange goalDateRange(const std::optional<toolkit::time::Timestamp> &stored,
                                          const toolkit::time::LocalDate &today);

// The percent beside the card's bar: 100 only once complete, else rounded and at most 99.
[[nodiscard]] int progressPercentShown(double fraction);

enum class ValueTone { text, accent, completion, muted };
// The large value of the card and the small text on its baseline.
struct ProgressValueTexts {
    QString large;
    QString small;
    ValueTone largeTone = ValueTone::accent;
    ValueTone smallTone = ValueTone::muted;
    bool smallBold = false;
    friend bool operator==(const ProgressValueTexts &, const ProgressValueTexts &) = default;
};
// `complete` picks the completion tone for counted values.
[[nodiscard]] ProgressValueTexts progressValueTexts(const models::Goal &goal, bool complete,
                                                    const toolkit::time::Timestamp &now);

// A log row's value: "$1,200", "120%", "3 books".
[[nodiscard]] QString formatProgressEntryValue(const models::Goal &goal, double value);

// The log's scale: the largest of 0, every value and the target; 1 when that is not above 0.
[[nodiscard]] double progressLogScale(const QList<double> &values, const std::optional<double> &target);

// What picking a status does to the goal.
enum class StatusStep { nothing, complete, reopen, update };
[[nodiscard]] StatusStep statusStepOf(const models::Goal &goal, const QString &picked);

// The create that brings a deleted goal back under its own id, with what it held.
[[nodiscard]] models::CreateGoalRequest revivalOf(const models::Goal &goal);

// The question before deleting a goal whose linked tasks could not be read.
[[nodiscard]] std::pair<QString, QString> uncountedDeletionText(const QString &title);

} // namespace goals
