#pragma once
// The schedule picker's own copy of a task's schedule and the operations its sections call.
// Every operation but the two preset setters reports at once, synchronously, one report per
// operation in the order the operations ran; a report carries copies of the lists, so nothing
// the caller keeps changes under it. Reading the inputs reports nothing.

#include "app/components/schedule/state/schedule_change.h"
#include "app/models/task_changes.h"

#include "toolkit/async/lifetime.h"

#include <QCoroTask>

#include <functional>

namespace schedule {

struct ScheduleValues {
    std::optional<LocalDate> date;
    std::optional<TimeOfDay> time;
    TimePreset timePreset = TimePreset::none;
    std::optional<qint64> durationMinutes;
    DurationPreset durationPreset = DurationPreset::none;
    QList<qint64> reminderOffsets;
    bool repeatEnabled = false;
    models::RecurrenceFrequency frequency = models::RecurrenceFrequency::weekly;
    // Held as given: a rule made elsewhere may lie outside what the lists offer.
    qint64 interval = 1;
    models::RecurrenceScheduleType scheduleType = models::RecurrenceScheduleType::fixed;
    // 0 = Monday … 6 = Sunday, in the order the days were switched on.
    QList<qint64> weekdays;
    MonthAnchor monthAnchor = MonthAnchor::day;
    EndCondition endCondition = EndCondition::never;
    std::optional<qint64> endCount;
    // Local wall-clock time.
    std::optional<Timestamp> endDate;

    friend bool operator==(const ScheduleValues &, const ScheduleValues &) = default;
};

// The values read from the inputs.
[[nodiscard]] ScheduleValues readInputs(const ScheduleInputs &inputs);

class SchedulePickerState final {
public:
    using Report = std::function<void(const ScheduleChange &)>;
    // The user's default reminder offsets, asked for only when they are applied.
    using DefaultOffsets = std::function<QList<qint64>()>;
    // The time dial: the chosen time, or none when dismissed.
    using TimeAsker = std::function<QCoro::Task<std::optional<TimeOfDay>>(TimeOfDay initial)>;

    SchedulePickerState(const ScheduleInputs &inputs, Report onChanged, DefaultOffsets defaults = {});
    SchedulePickerState(const SchedulePickerState &) = delete;
    SchedulePickerState &operator=(const SchedulePickerState &) = delete;

    [[nodiscard]] const ScheduleValues &values() const { return m_values; }
    // Called after each change of the values, before its report: the card's update.
    void setOnUpdated(std::function<void()> onUpdated) { m_onUpdated = std::move(onUpdated); }

    // Whether the header offers "Clear".
    [[nodiscard]] bool canClear() const { return m_values.date || m_values.repeatEnabled; }
    // The report the current values make.
    [[nodiscard]] ScheduleChange currentChange() const;

    void setDate(const LocalDate &day);
    // "No date": the day and with it the time, duration and reminders, in one report.
    void clearDate();
    void setTime(TimeOfDay time);
    void setTimePreset(TimePreset preset);
    // Asks the dial (starting at the time, or 9:00); a dismissed dial changes nothing.
    QCoro::Task<> pickCustomTime(TimeAsker ask);
    void clearTime();
    void setDuration(qint64 minutes);
    void setDurationPreset(DurationPreset preset);
    void clearDuration();
    void toggleReminderOffset(qint64 minutes);
    void setRepeatEnabled(bool enabled);
    void setFrequency(models::RecurrenceFrequency frequency);
    void setInterval(qint64 interval);
    void setScheduleType(models::RecurrenceScheduleType type);
    void setWeekdays(QList<qint64> weekdays);
    void setMonthAnchor(MonthAnchor anchor);
    void setEndCondition(EndCondition condition);
    void setEndCount(qint64 count);
    void setEndDate(const Timestamp &endDate);
    // "Clear": one report with `cleared`; the values stay (the picker closes after it).
    void clear();

private:
    void applyDefaultReminders(bool timeWasNone);
    void reportChange();
    void updated();

    ScheduleValues m_values;
    std::optional<models::SetRecurrenceRequest> m_inputRecurrence;
    Report m_onChanged;
    DefaultOffsets m_defaults;
    std::function<void()> m_onUpdated;
    toolkit::async::Lifetime m_lifetime; // last
};

} // namespace schedule
