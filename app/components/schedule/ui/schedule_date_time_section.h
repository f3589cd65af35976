#pragma once
// The upper part of the schedule picker: the day presets, the month grid, the time chips once a
// day is set and the duration chips once a time is set. It holds no values: it shows the
// picker's and calls its operations, and sync() brings its widgets up to date after each one.

#include "app/components/schedule/state/schedule_picker_state.h"

#include <QWidget>

#include <functional>

namespace display {
class IconChipButton;
}

namespace schedule {

class MonthGrid;
class ScheduleChip;

class ScheduleDateTimeSection final : public QWidget {
public:
    // `pickCustomTime` opens the dial for the custom time chip.
    ScheduleDateTimeSection(SchedulePickerState &state, std::function<void()> pickCustomTime,
                            QWidget *parent = nullptr);

    void sync();
    [[nodiscard]] MonthGrid *grid() const { return m_grid; }

private:
    SchedulePickerState &m_state;
    std::function<void()> m_pickCustomTime;
    ScheduleChip *m_today = nullptr;
    ScheduleChip *m_tomorrow = nullptr;
    ScheduleChip *m_weekend = nullptr;
    ScheduleChip *m_noDate = nullptr;
    MonthGrid *m_grid = nullptr;
    QWidget *m_timeRows = nullptr;
    display::IconChipButton *m_clearTime = nullptr;
    QList<ScheduleChip *> m_timeChips; // all day, morning, noon, evening, custom
    QWidget *m_durationRows = nullptr;
    display::IconChipButton *m_clearDuration = nullptr;
    QList<ScheduleChip *> m_durationChips; // none, 15, 30, 60, 120, custom
};

// The small glyph-and-caps header of a picker section ("TIME", "DURATION", "REPEAT").
[[nodiscard]] QWidget *sectionCaption(char32_t glyph, const QString &text);

} // namespace schedule
