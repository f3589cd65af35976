/*
 * Turns stored habits and templates into the editor's form, and the form back into create and
 * update requests. Values enter through applyHabitValues, which folds the stored schedule types
 * into four choices (daily, weekdays, times, every) and clamps numbers to the form's ranges. On
 * the way out habitScheduleValues maps the choice back to a schedule, createRequestOf adds the
 * trimmed texts, and updateRequestOf picks the stored or the fresh value field by field. Run
 * validateHabitForm before a save: a measurable form whose target cannot be parsed would otherwise
 * be sent with a target of 1.
 */
#include "app/features/habits/state/habit_form.h"

#include "app/components/theme/state/color_hex.h"
#include "app/components/interaction/state/haptics.h"
#include "app/features/habits/state/habit_rules.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace habits {

namespace {


// A QSet has no stable order, so the days are sorted before they are sent or shown: {5, 1, 3}
// becomes 1, 3, 5 on every run.
QList<qint64> sortedWeekdays(const QSet<qint64> &days)
{
    QList<qint64> list(days.begin(), days.end());
    std::sort(list.begin(), list.end());
    return list;
}

// Day numbers run from 1 for Monday to 7 for Sunday, so day n is found at index n - 1.
const QStringList kShortDays = {QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                                QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                                QStringLiteral("Sun")};

} // namespace

// The list is built on the first call and lives until the program ends, so callers may hold the
// reference.
const QList<HabitTemplate> &habitTemplates()
{
    // Each row is filled by position in the field order of HabitTemplate. The two booleans are
    // measurable, then quit; swapping them still compiles but turns "Drink water" into a habit to
    // avoid.
    static const QList<HabitTemplate> templates = {
        {QStringLiteral("Drink water"), QStringLiteral("water"), QColor(0x6B9DAE), true, false, QStringLiteral("daily"), QStringLiteral("day"), 8, QStringLiteral("glasses")},
        {QStringLiteral("Exercise"), QStringLiteral("workout"), QColor(0x7A8560), false, false, QStringLiteral("times_per_period"), QStringLiteral("week"), 3, std::nullopt},
        {QStringLiteral("Run"), QStringLiteral("running"), QColor(0xAE5F4D), false, false, QStringLiteral("times_per_period"), QStringLiteral("week"), 3, std::nullopt},
        {QStringLiteral("Floss"), QStringLiteral("floss"), QColor(0x8CA381), false, false, QStringLiteral("daily"), QStringLiteral("day"), 1, std::nullopt},
        {QStringLiteral("Meditate"), QStringLiteral("meditating"), QColor(0x7B77A0), true, false, QStringLiteral("daily"), QStringLiteral("day"), 10, QStringLiteral("min")},
        {QStringLiteral("Read"), QStringLiteral("read"), QColor(0xD99C3B), true, false, QStringLiteral("daily"), QStringLiteral("day"), 20, QStringLiteral("min")},
        {QStringLiteral("Brush teeth"), QStringLiteral("brush_teeth"), QColor(0x6B7DA3), true, false, QStringLiteral("daily"), QStringLiteral("day"), 2, QStringLiteral("times")},
        {QStringLiteral("Walk"), QStringLiteral("walking"), QColor(0xC79472), true, false, QStringLiteral("daily"), QStringLiteral("day"), 8000, QStringLiteral("steps")},
        {QStringLiteral("Journal"), QStringLiteral("journal"), QColor(0x8E6B8E), false, false, QStringLiteral("daily"), QStringLiteral("day"), 1, std::nullopt},
        {QStringLiteral("No smoking"), QStringLiteral("no_smoking"), QColor(0x8A9199), false, true, QStringLiteral("daily"), QStringLiteral("day"), 0, std::nullopt},
        {QStringLiteral("Less sugar"), QStringLiteral("no_snacking"), QColor(0xBC8391), true, true, QStringLiteral("daily"), QStringLiteral("day"), 1, QStringLiteral("servings")},
    };
    return templates;
}

// Only the fields of the matching schedule branch are written. The others (weekdays,
// timesPerPeriod, intervalDays) keep what the form held, so on a fresh form they are its defaults.
// Title, colour and icon are left to the caller.
void applyHabitValues(HabitForm &form, const HabitFormValues &values)
{
    form.isMeasurable = values.isMeasurable;
    form.isQuit = values.isQuit;
    form.allowMultiplePerDay = values.allowMultiplePerDay;
    form.unit = values.unit.value_or(QString());
    // A yes/no habit gets an empty target text; its count, if it has one, goes to timesPerPeriod
    // below.
    form.target = values.isMeasurable ? formatHabitNumber(values.periodTarget) : QString();
    if (values.scheduleType == QStringLiteral("weekdays")) {
        form.scheduleChoice = QStringLiteral("weekdays");
        // A missing or empty list leaves the form's own days in place, so filling the form does
        // not empty the selection.
        if (values.weekdays && !values.weekdays->isEmpty())
            form.weekdays = QSet<qint64>(values.weekdays->begin(), values.weekdays->end());
    } else if (values.scheduleType == QStringLiteral("times_per_period")) {
        form.scheduleChoice = QStringLiteral("times");
        // The form knows only week and month here; any other stored period is shown as week.
        form.period = values.period == QStringLiteral("month") ? QStringLiteral("month") : QStringLiteral("week");
        // For a measurable habit periodTarget is the amount, already in the target text, not a
        // count of times. For a yes/no habit it is rounded and held to 1..30: 2.6 gives 3, 0 gives
        // 1 and 45 gives 30.
        if (!values.isMeasurable)
            form.timesPerPeriod = std::clamp<qint64>(qint64(std::llround(values.periodTarget)), 1, 30);
    } else if (values.scheduleType == QStringLiteral("interval_fixed")
               || values.scheduleType == QStringLiteral("interval_after_completion")) {
        form.scheduleChoice = QStringLiteral("every");
        form.afterCompletion = values.scheduleType == QStringLiteral("interval_after_completion");
        // No stored interval gives 3 days; a stored 0 becomes 1 and 120 becomes 90.
        form.intervalDays = std::clamp<qint64>(values.interval.value_or(3), 1, 90);
    } else {
        // Takes "daily" and also any schedule type not named above. updateRequestOf still sends
        // the stored type back while the choice is unchanged.
        form.scheduleChoice = QStringLiteral("daily");
    }
}

// The result also serves as the `initial` of updateRequestOf, so it must come from the same habit
// that is passed there.
HabitForm formFromHabit(const Habit &habit)
{
    HabitForm form;
    form.title = habit.title;
    // Filled by position in the field order of HabitFormValues; a field added or moved there must
    // be matched here and in applyTemplate.
    applyHabitValues(form, {isQuit(habit), habit.scheduleInterval, isMeasurable(habit), habit.period,
                            habit.scheduleType, habit.periodTarget, habit.unit, habit.scheduledWeekdays,
                            habit.allowMultiplePerDay});
    form.color = habit.color;
    form.icon = habit.icon;
    return form;
}

// Picking a template replaces the goal and schedule, and turns allowMultiplePerDay off even if the
// form had it on. An existing habit keeps its title.
void applyTemplate(HabitForm &form, const HabitTemplate &pick, bool newHabit)
{
    interaction::haptics::selectionClick();
    if (newHabit)
        form.title = pick.name;
    applyHabitValues(form, {pick.quit, std::nullopt, pick.measurable, pick.period, pick.scheduleType, pick.target,
                            pick.unit, std::nullopt, false});
    form.color = theme::colorToHexString(pick.color);
    form.icon = pick.icon;
}

std::optional<double> parsedTarget(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || std::isnan(value) || value <= 0)
        return std::nullopt;
    return value;
}

// Checks run in the order name, target, days, and the first failure wins. A target or an empty day
// set that the current choices do not use does not block the save.
std::optional<QString> validateHabitForm(const HabitForm &form)
{
    if (form.title.trimmed().isEmpty())
        return QStringLiteral("Give your habit a name");
    if (form.isMeasurable && !parsedTarget(form.target))
        return QStringLiteral("Enter a target greater than 0");
    if (form.scheduleChoice == QStringLiteral("weekdays") && form.weekdays.isEmpty())
        return QStringLiteral("Pick at least one day");
    return std::nullopt;
}

// Interval and weekdays stay absent unless the choice uses them. The target is the amount for a
// measurable habit (1 if none is given), 0 for a yes/no habit to avoid, and 1 for the rest.
HabitScheduleValues habitScheduleValues(const HabitForm &form, std::optional<double> target)
{
    const double base = form.isMeasurable ? target.value_or(1) : (form.isQuit ? 0 : 1);
    HabitScheduleValues values;
    values.period = QStringLiteral("day");
    values.periodTarget = base;
    if (form.scheduleChoice == QStringLiteral("weekdays")) {
        values.scheduleType = QStringLiteral("weekdays");
        values.scheduledWeekdays = sortedWeekdays(form.weekdays);
    } else if (form.scheduleChoice == QStringLiteral("times")) {
        values.scheduleType = QStringLiteral("times_per_period");
        values.period = form.period;
        // Only here does the period differ from "day". A yes/no habit three times a week gives
        // period "week" and target 3; a measurable one with amount 20 gives target 20 for the
        // whole week.
        values.periodTarget = form.isMeasurable ? target.value_or(1) : (form.isQuit ? 0 : double(form.timesPerPeriod));
    } else if (form.scheduleChoice == QStringLiteral("every")) {
        values.scheduleType = form.afterCompletion ? QStringLiteral("interval_after_completion")
                                                   : QStringLiteral("interval_fixed");
        values.scheduleInterval = form.intervalDays;
    } else {
        values.scheduleType = QStringLiteral("daily");
    }
    return values;
}

// Joins goal and schedule: target "8", unit "glasses" and a daily choice read "8 glasses · every
// day". It runs on unvalidated input too, so an empty target shows as "…".
QString habitEditorSummary(const HabitForm &form)
{
    QString goal;
    if (!form.isMeasurable) {
        goal = form.isQuit ? QStringLiteral("Avoid, any slip counts") : QStringLiteral("Once");
    } else {
        const QString target = form.target.trimmed();
        goal = target.isEmpty() ? QStringLiteral("…") : target;
        const QString unit = form.unit.trimmed();
        if (!unit.isEmpty())
            goal += QLatin1Char(' ') + unit;
        if (form.isQuit)
            goal = QStringLiteral("At most ") + goal;
    }
    QString schedule;
    if (form.scheduleChoice == QStringLiteral("weekdays")) {
        const QList<qint64> days = sortedWeekdays(form.weekdays);
        if (days.size() == 7) {
            schedule = QStringLiteral("every day");
        } else {
            QStringList names;
            for (qint64 day : days)
                if (day >= 1 && day <= 7)
                    names << kShortDays.at(int(day - 1));
            schedule = names.join(QStringLiteral(", "));
        }
    } else if (form.scheduleChoice == QStringLiteral("times")) {
        if (!form.isMeasurable) {
            schedule = QString::number(form.timesPerPeriod) + QStringLiteral("× per ") + form.period;
            if (!form.isQuit)
                schedule += form.allowMultiplePerDay ? QStringLiteral(" · same day OK") : QStringLiteral(" · separate days");
        } else {
            schedule = QStringLiteral("per ") + form.period;
        }
    } else if (form.scheduleChoice == QStringLiteral("every")) {
        schedule = QStringLiteral("every ")
                   + (form.intervalDays == 1 ? QStringLiteral("day") : QString::number(form.intervalDays) + QStringLiteral(" days"));
        if (form.afterCompletion)
            schedule += QStringLiteral(" after the last check-in");
    } else {
        schedule = QStringLiteral("every day");
    }
    // The schedule already holds the count, as in "3× per week · separate days"; putting "Once"
    // before it would contradict it.
    if (!form.isMeasurable && !form.isQuit && form.scheduleChoice == QStringLiteral("times"))
        return schedule;
    return goal + QStringLiteral(" · ") + schedule;
}

// The target is parsed only for a measurable habit, so text left over from an earlier choice has
// no effect on a yes/no one.
models::CreateHabitRequest createRequestOf(const HabitForm &form)
{
    const std::optional<double> target = form.isMeasurable ? parsedTarget(form.target) : std::nullopt;
    const HabitScheduleValues schedule = habitScheduleValues(form, target);
    models::CreateHabitRequest request;
    request.title = form.title.trimmed();
    request.habitKind = form.isMeasurable ? QStringLiteral("measurable") : QStringLiteral("boolean");
    request.scheduleType = schedule.scheduleType;
    request.scheduleInterval = schedule.scheduleInterval;
    request.scheduledWeekdays = schedule.scheduledWeekdays;
    request.period = schedule.period;
    request.periodTarget = schedule.periodTarget;
    request.goalDirection = form.isQuit ? QStringLiteral("at_most") : QStringLiteral("at_least");
    request.allowMultiplePerDay = form.allowMultiplePerDay;
    // A unit of blanks counts as no unit, and one left on a yes/no form is not sent.
    if (form.isMeasurable && !form.unit.trimmed().isEmpty())
        request.unit = form.unit.trimmed();
    request.color = form.color;
    request.icon = form.icon;
    return request;
}

// Compares the form with `initial`, not with the habit, because filling the form may have altered
// a value. A stored interval of 120 shows as 90 in both forms, so a title edit finds no change and
// sends 120 back.
models::UpdateHabitRequest updateRequestOf(const HabitForm &form, const HabitForm &initial, const Habit &habit)
{
    const models::CreateHabitRequest fresh = createRequestOf(form);
    // An absent value becomes an explicit clear. Going from weekdays to daily therefore clears the
    // stored day list instead of leaving it behind.
    const auto patchOf = [](const auto &value) {
        using T = typename std::remove_cvref_t<decltype(value)>::value_type;
        return value ? models::Patch<T>(*value) : models::Patch<T>(models::cleared);
    };
    const bool kindSame = form.isMeasurable == initial.isMeasurable;
    const bool goalSame = form.isQuit == initial.isQuit;
    const bool choiceSame = form.scheduleChoice == initial.scheduleChoice;
    models::UpdateHabitRequest request;
    request.title = fresh.title;
    request.expectedVersion = habit.version;
    request.habitKind = kindSame ? habit.habitKind : fresh.habitKind;
    request.goalDirection = goalSame ? habit.goalDirection : fresh.goalDirection;
    request.allowMultiplePerDay =
        form.allowMultiplePerDay == initial.allowMultiplePerDay ? habit.allowMultiplePerDay : fresh.allowMultiplePerDay;
    request.scheduleType = choiceSame && form.afterCompletion == initial.afterCompletion ? habit.scheduleType
                                                                                         : fresh.scheduleType;
    request.scheduleInterval = patchOf(choiceSame && form.intervalDays == initial.intervalDays
                                           ? habit.scheduleInterval
                                           : fresh.scheduleInterval);
    request.scheduledWeekdays = patchOf(choiceSame && form.weekdays == initial.weekdays ? habit.scheduledWeekdays
                                                                                        : fresh.scheduledWeekdays);
    request.period = choiceSame && form.period == initial.period ? habit.period : fresh.period;
    // The target's meaning depends on kind, direction and schedule choice, so a change in any of
    // them takes the fresh target even if the text is the same.
    const bool targetSame = kindSame && goalSame && choiceSame && form.target.trimmed() == initial.target.trimmed()
                            && form.timesPerPeriod == initial.timesPerPeriod;
    request.periodTarget = targetSame ? habit.periodTarget : fresh.periodTarget;
    // Switching to yes/no makes the fresh unit absent, which clears the stored one.
    request.unit = patchOf(kindSame && form.unit.trimmed() == initial.unit.trimmed() ? habit.unit : fresh.unit);
    request.color = patchOf(form.color);
    request.icon = patchOf(form.icon);
    return request;
}

} // namespace habits
