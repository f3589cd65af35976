#pragma once
// The habit editor's choices as one record (the unsaved draft is the same record), filled from
// a habit or a template, checked, turned into the schedule a save sends, and summed up in one
// line. A save of an edit sends the stored value of every field the user left alone.

#include "app/models/habit.h"
#include "app/models/view_state_values.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace habits {

using models::Habit;
using HabitForm = models::HabitDraft;

struct HabitTemplate {
    QString name;
    QString icon;
    QColor color;
    bool measurable = false;
    bool quit = false;
    QString scheduleType;
    QString period;
    double target = 1;
    std::optional<QString> unit;
};
[[nodiscard]] const QList<HabitTemplate> &habitTemplates();

// The values a habit (or a template) fills the form with.
struct HabitFormValues {
    bool isQuit = false;
    std::optional<qint64> interval;
    bool isMeasurable = false;
    QString period;
    QString scheduleType;
    double periodTarget = 1;
    std::optional<QString> unit;
    std::optional<QList<qint64>> weekdays;
    bool allowMultiplePerDay = false;
};
void applyHabitValues(HabitForm &form, const HabitFormValues &values);
// The form of an existing habit, with its colour and icon.
[[nodiscard]] HabitForm formFromHabit(const Habit &habit);
// A template's values; a new habit also takes its name.
void applyTemplate(HabitForm &form, const HabitTemplate &pick, bool newHabit);

// The first error text, or none.
[[nodiscard]] std::optional<QString> validateHabitForm(const HabitForm &form);
// The trimmed target text as a number above 0, else none.
[[nodiscard]] std::optional<double> parsedTarget(const QString &text);

struct HabitScheduleValues {
    QString scheduleType;
    std::optional<qint64> scheduleInterval;
    QString period;
    double periodTarget = 1;
    std::optional<QList<qint64>> scheduledWeekdays;
    friend bool operator==(const HabitScheduleValues &, const HabitScheduleValues &) = default;
};
[[nodiscard]] HabitScheduleValues habitScheduleValues(const HabitForm &form, std::optional<double> target);
[[nodiscard]] QString habitEditorSummary(const HabitForm &form);

[[nodiscard]] models::CreateHabitRequest createRequestOf(const HabitForm &form);
// `initial` is the form as filled from `habit`: a schedule field whose choice the user did not
// change keeps the habit's stored value, so a title edit sends only a new title.
[[nodiscard]] models::UpdateHabitRequest updateRequestOf(const HabitForm &form, const HabitForm &initial,
                                                         const Habit &habit);

} // namespace habits
