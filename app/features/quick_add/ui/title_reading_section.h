#pragma once
// How a typed task title is read, as the "Regional" group and the quick add page show it: the
// heading "Reading the title", the switch of title reading and, while it is on, the time each
// time-of-day word stands for, whether a typed date puts the day first, and the last day of the
// week. Each row shows its unit.

#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QList>
#include <QWidget>

namespace controls {
class ChoiceChip;
}
namespace settings {
class SettingsTile;
}

namespace quick_add_ui {

// A time-of-day word's tile: its label over its time; a tap opens the dial at that time.
class TimeOfDayRow final : public QWidget {
    Q_OBJECT
public:
    TimeOfDayRow(toolkit::state::Container &container, int word, QWidget *parent = nullptr);

private:
    void pick();

    toolkit::state::Container &m_container;
    int m_word;
    settings::SettingsTile *m_tile = nullptr;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch;
};

// "Day before month in typed dates" with its switch; the subtitle follows the value.
class DayFirstRow final : public QWidget {
    Q_OBJECT
public:
    explicit DayFirstRow(toolkit::state::Container &container, QWidget *parent = nullptr);

private:
    settings::SettingsTile *m_tile = nullptr;
    toolkit::state::Watch m_watch;
};

// A rounded card: "Week ends on", what "end of week" means, and the three weekdays as chips.
class WeekEndRow final : public QWidget {
    Q_OBJECT
public:
    explicit WeekEndRow(toolkit::state::Container &container, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<controls::ChoiceChip *> m_chips;
    toolkit::state::Watch m_watch;
};

class TitleReadingSection final : public QWidget {
    Q_OBJECT
public:
    explicit TitleReadingSection(toolkit::state::Container &container, QWidget *parent = nullptr);

private:
    settings::SettingsTile *m_enabled = nullptr;
    QWidget *m_details = nullptr;
    toolkit::state::Watch m_watch;
};

// The full name of a weekday (7 Sunday, 6 Saturday, 5 Friday) in the device's locale.
[[nodiscard]] QString weekdayName(int weekday);

} // namespace quick_add_ui
