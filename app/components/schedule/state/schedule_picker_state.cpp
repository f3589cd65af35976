/*
 * Holds the picker's values and turns each edit into a full report. `readInputs` fills the values
 * once; after that a setter changes them and ends in `reportChange`, which refreshes the view and
 * then sends what `currentChange` builds. The preset setters only refresh, since a report carries
 * no preset, and `clear` sends a blank report of its own. Values that do not apply at the moment,
 * such as a time without a date, may be held here but are left out of the report.
 */
#include "app/components/schedule/state/schedule_picker_state.h"

#include "app/components/interaction/state/haptics.h"
#include "app/core/services/timezone_service.h"
#include "toolkit/time/clock.h"

#include <algorithm>

namespace schedule {

using models::RecurrenceFrequency;
using models::SetRecurrenceRequest;

namespace {

constexpr qint64 kDefaultEndCount = 10;
constexpr qint64 kDefaultEndDays = 30;
// Where the time dialog opens when no time is set yet.
constexpr TimeOfDay kDialStart{9, 0};

void tick()
{
    interaction::haptics::selectionClick();
}

// Shifts weekdays counted from Monday 1 to Sunday 7 to the rule's count from 0: Wednesday, 3,
// becomes 2.
qint64 weekdayIndex(const LocalDate &day)
{
    return day.weekday() - 1;
}

} // namespace

ScheduleValues readInputs(const ScheduleInputs &inputs)
{
    ScheduleValues v;
    if (inputs.dueAt) {
        if (!inputs.hasTime) {
            // The day as stored: reading a local copy through UTC would move it a day east.
            v.date = LocalDate::of(*inputs.dueAt);
        } else {
            // A timed value is an instant, so it goes to local time before its day is read: 23:30
            // UTC is 01:30 on the next day two hours east.
            const Timestamp local = services::toLocalTime(*inputs.dueAt);
            const Timestamp::Fields f = local.fields();
            v.date = LocalDate(f.year, f.month, f.day);
            v.time = TimeOfDay{f.hour, f.minute};
            v.timePreset = timePresetOf(*v.time);
        }
    }
    // Read even without a time; `currentChange` holds it back until there is one.
    if (inputs.durationMinutes) {
        v.durationMinutes = inputs.durationMinutes;
        v.durationPreset = durationPresetOf(*inputs.durationMinutes);
    }
    v.reminderOffsets = inputs.reminderOffsets;
    // A rule that comes without the recurring flag is ignored, and the repeat values keep their
    // defaults.
    if (inputs.isRecurring && inputs.recurrence) {
        const SetRecurrenceRequest &rule = *inputs.recurrence;
        v.repeatEnabled = true;
        v.frequency = rule.frequency;
        v.interval = rule.interval;
        v.scheduleType = rule.scheduleType;
        v.weekdays = rule.weekdays.value_or(QList<qint64>());
        v.monthAnchor = rule.monthWeek ? MonthAnchor::weekday : MonthAnchor::day;
        // The picker holds one end condition, so a count wins over a date if a rule carries both.
        if (rule.endCount) {
            v.endCondition = EndCondition::afterCount;
            v.endCount = rule.endCount;
        } else if (rule.endDate) {
            v.endCondition = EndCondition::onDate;
            // A day, as the due date's: the server's UTC midnight read through the local zone
            // would show the day before west of Greenwich.
            v.endDate = LocalDate::of(*rule.endDate).toLocalMidnight();
        }
    }
    return v;
}

SchedulePickerState::SchedulePickerState(const ScheduleInputs &inputs, Report onChanged, DefaultOffsets defaults)
    : m_values(readInputs(inputs)), m_onChanged(std::move(onChanged)), m_defaults(std::move(defaults))
{
    // Kept as it came, because a monthly rule needs its day or week when the task has no date to
    // derive them from.
    if (inputs.isRecurring)
        m_inputRecurrence = inputs.recurrence;
}

ScheduleChange SchedulePickerState::currentChange() const
{
    const ScheduleValues &v = m_values;
    ScheduleChange change;
    if (v.repeatEnabled) {
        SetRecurrenceRequest rule;
        rule.frequency = v.frequency;
        rule.interval = v.interval;
        rule.scheduleType = v.scheduleType;
        // A monthly rule's day follows the chosen date. Without one, the day or week of the rule
        // that came in is passed on, so an unrelated edit does not lose it.
        if (v.frequency == RecurrenceFrequency::monthly) {
            if (!v.date) {
                if (m_inputRecurrence) {
                    rule.monthDay = m_inputRecurrence->monthDay;
                    rule.monthWeek = m_inputRecurrence->monthWeek;
                    if (m_inputRecurrence->monthWeek)
                        rule.weekdays = m_inputRecurrence->weekdays;
                }
            } else if (v.monthAnchor == MonthAnchor::weekday) {
                rule.monthWeek = weekOfMonth(*v.date);
                // The weekday form needs both parts: the week of the month and a single weekday,
                // such as {2} for a Wednesday.
                rule.weekdays = QList<qint64>{weekdayIndex(*v.date)};
            } else {
                rule.monthDay = v.date->day();
            }
        } else if (v.frequency == RecurrenceFrequency::weekly && !v.weekdays.isEmpty()) {
            rule.weekdays = v.weekdays;
        }
        // Only the end value that matches the condition is sent; with `never` neither is.
        if (v.endCondition == EndCondition::onDate)
            rule.endDate = v.endDate;
        if (v.endCondition == EndCondition::afterCount)
            rule.endCount = v.endCount;
        change.recurrence = rule;
    }
    // Without a date the report has no day, time or duration, even if a time is held.
    if (v.date) {
        change.day = v.date;
        change.hasTime = v.time.has_value();
        change.dueAt = v.time ? atTimeOfDay(*v.date, *v.time) : v.date->toLocalMidnight();
        if (v.time)
            change.durationMinutes = v.durationMinutes;
    }
    // Held whether or not a time is set: only "All day" and "Clear time" drop them, so an
    // unrelated change on an all-day task keeps its reminders.
    change.reminderOffsets = v.reminderOffsets;
    return change;
}

void SchedulePickerState::updated()
{
    if (m_onUpdated)
        m_onUpdated();
}

// The view refreshes before the owner hears of the change; either callback may be unset.
void SchedulePickerState::reportChange()
{
    updated();
    if (m_onChanged)
        m_onChanged(currentChange());
}

// Callers have already stored the new time, so they pass in whether there was none before.
// Defaults are filled in only on that first time and only into an empty list: moving 9:00 to 10:00
// does not bring back reminders the user removed.
void SchedulePickerState::applyDefaultReminders(bool timeWasNone)
{
    if (!timeWasNone || !m_values.reminderOffsets.isEmpty())
        return;
    m_values.reminderOffsets = m_defaults ? m_defaults() : QList<qint64>();
}

void SchedulePickerState::setDate(const LocalDate &day)
{
    tick();
    m_values.date = day;
    reportChange();
}

// Time, duration and reminders hang on the date and go with it; the repeat settings stay.
void SchedulePickerState::clearDate()
{
    tick();
    m_values.date.reset();
    m_values.time.reset();
    m_values.timePreset = TimePreset::none;
    m_values.durationMinutes.reset();
    m_values.durationPreset = DurationPreset::none;
    m_values.reminderOffsets.clear();
    reportChange();
}

void SchedulePickerState::setTime(TimeOfDay time)
{
    tick();
    // Must be read before the assignment, which would make it false in every case.
    const bool wasNone = !m_values.time;
    m_values.time = time;
    applyDefaultReminders(wasNone);
    reportChange();
}

void SchedulePickerState::setTimePreset(TimePreset preset)
{
    tick();
    // Leaves the time itself alone; `setTime` stores and reports that.
    m_values.timePreset = preset;
    updated();
}

QCoro::Task<> SchedulePickerState::pickCustomTime(TimeAsker ask)
{
    // This object may be gone by the time the dialog answers, so the guard is taken before the
    // wait and tested before any member is touched again.
    const auto guard = m_lifetime.guard();
    if (!ask)
        co_return;
    const TimeOfDay initial = m_values.time.value_or(kDialStart);
    QCoro::Task<std::optional<TimeOfDay>> asking = ask(initial);
    const std::optional<TimeOfDay> chosen = co_await std::move(asking);
    // A dismissed dialog gives no value and leaves time, preset and reminders as they were.
    if (!guard || !chosen)
        co_return;
    tick();
    // Read after the wait, as the time may have changed while the dialog was open.
    const bool wasNone = !m_values.time;
    m_values.time = *chosen;
    m_values.timePreset = TimePreset::custom;
    applyDefaultReminders(wasNone);
    reportChange();
}

// The date stays, so the task becomes an all-day one.
void SchedulePickerState::clearTime()
{
    tick();
    m_values.time.reset();
    m_values.durationMinutes.reset();
    m_values.timePreset = TimePreset::none;
    m_values.durationPreset = DurationPreset::none;
    m_values.reminderOffsets.clear();
    reportChange();
}

void SchedulePickerState::setDuration(qint64 minutes)
{
    tick();
    m_values.durationMinutes = minutes;
    reportChange();
}

void SchedulePickerState::setDurationPreset(DurationPreset preset)
{
    tick();
    m_values.durationPreset = preset;
    updated();
}

void SchedulePickerState::clearDuration()
{
    tick();
    m_values.durationMinutes.reset();
    m_values.durationPreset = DurationPreset::none;
    reportChange();
}

// With {10, 60} held, 30 gives {10, 30, 60}, and 30 again takes it out. The sort makes the order
// of taps irrelevant to the report.
void SchedulePickerState::toggleReminderOffset(qint64 minutes)
{
    tick();
    QList<qint64> &offsets = m_values.reminderOffsets;
    if (offsets.contains(minutes)) {
        offsets.removeAll(minutes);
    } else {
        offsets.append(minutes);
        std::sort(offsets.begin(), offsets.end());
    }
    reportChange();
}

void SchedulePickerState::setRepeatEnabled(bool enabled)
{
    tick();
    m_values.repeatEnabled = enabled;
    // A weekly rule starts on the date's own weekday, a Friday giving {4}, unless days are already
    // chosen. Switching off clears nothing, so switching on again finds the former rule.
    if (enabled && m_values.frequency == RecurrenceFrequency::weekly && m_values.weekdays.isEmpty()
        && m_values.date)
        m_values.weekdays = {weekdayIndex(*m_values.date)};
    reportChange();
}

void SchedulePickerState::setFrequency(RecurrenceFrequency frequency)
{
    tick();
    m_values.frequency = frequency;
    if (frequency == RecurrenceFrequency::weekly) {
        if (m_values.weekdays.isEmpty() && m_values.date)
            m_values.weekdays = {weekdayIndex(*m_values.date)};
    } else {
        // Weekdays belong to the weekly rule only; coming back to weekly seeds them afresh from
        // the date, if there is one.
        m_values.weekdays.clear();
    }
    reportChange();
}

void SchedulePickerState::setInterval(qint64 interval)
{
    m_values.interval = interval;
    reportChange();
}

void SchedulePickerState::setScheduleType(models::RecurrenceScheduleType type)
{
    tick();
    m_values.scheduleType = type;
    reportChange();
}

void SchedulePickerState::setWeekdays(QList<qint64> weekdays)
{
    tick();
    // An empty list is allowed; a weekly rule is then reported without weekdays.
    m_values.weekdays = std::move(weekdays);
    reportChange();
}

void SchedulePickerState::setMonthAnchor(MonthAnchor anchor)
{
    m_values.monthAnchor = anchor;
    reportChange();
}

void SchedulePickerState::setEndCondition(EndCondition condition)
{
    tick();
    m_values.endCondition = condition;
    // Choosing a condition drops the other one's value, while choosing the same one again keeps
    // its own. The default of 10 repeats, or of 30 days from now, is used only when no value is
    // held.
    switch (condition) {
    case EndCondition::never:
        m_values.endCount.reset();
        m_values.endDate.reset();
        break;
    case EndCondition::afterCount:
        if (!m_values.endCount)
            m_values.endCount = kDefaultEndCount;
        m_values.endDate.reset();
        break;
    case EndCondition::onDate:
        if (!m_values.endDate)
            m_values.endDate = addCalendarDays(toolkit::time::clock().now(), kDefaultEndDays);
        m_values.endCount.reset();
        break;
    }
    reportChange();
}

void SchedulePickerState::setEndCount(qint64 count)
{
    m_values.endCount = count;
    reportChange();
}

void SchedulePickerState::setEndDate(const Timestamp &endDate)
{
    m_values.endDate = endDate;
    reportChange();
}

void SchedulePickerState::clear()
{
    tick();
    // Every field but the flag keeps its default, so the report has no date, rule or reminders.
    // The held values are not touched and the view is not refreshed here.
    ScheduleChange cleared;
    cleared.cleared = true;
    if (m_onChanged)
        m_onChanged(cleared);
}

} // namespace schedule
