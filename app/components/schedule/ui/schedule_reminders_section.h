#pragma once
// The reminders part of the schedule picker: without a time only a hint; with one the offset
// chips (15m, 30m, 1h, 1 day) and the clock times the reminders will fire at. An offset of 0
// (a reminder at the due time) is held and reported but has neither a chip nor a time.

#include "app/components/schedule/state/schedule_picker_state.h"

#include <QWidget>

namespace theme {
class TextLabel;
}

namespace schedule {

class ScheduleChip;

class ScheduleRemindersSection final : public QWidget {
public:
    explicit ScheduleRemindersSection(SchedulePickerState &state, QWidget *parent = nullptr);

    void sync();
    // "9:45 AM, 9:30 AM": the times line, empty while it is hidden.
    [[nodiscard]] QString timesText() const;

private:
    SchedulePickerState &m_state;
    QWidget *m_header = nullptr;
    theme::TextLabel *m_hint = nullptr;
    QWidget *m_offsets = nullptr;
    QList<ScheduleChip *> m_chips;
    theme::TextLabel *m_times = nullptr;
};

// The moments the reminders fire at, one text per non-zero offset in list order.
[[nodiscard]] QStringList reminderTimes(const LocalDate &day, TimeOfDay time, const QList<qint64> &offsets);

} // namespace schedule
