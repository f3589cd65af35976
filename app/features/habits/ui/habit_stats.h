#pragma once
// The activity pieces of a habit's page: the three streak tiles (current, longest, the last 30
// days) and the history section that loads the day history for the heatmap.

#include "app/models/habit.h"
#include "toolkit/state/state.h"

#include <QWidget>

class QStackedLayout;

namespace habits {

using models::Habit;
class HabitHistoryGrid;

// A card read as one element: the icon, the value with its unit, the label.
class HabitStatTile final : public QWidget {
public:
    struct Inputs {
        QString icon; // a named icon
        QString value;
        QString unit;
        QString label;
        QString spoken;
    };
    explicit HabitStatTile(QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }

    QSize sizeHint() const override { return {120, 92}; }
    QSize minimumSizeHint() const override { return {84, 92}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Inputs m_inputs;
};

class HabitStreakStats final : public QWidget {
public:
    HabitStreakStats(toolkit::state::Container &container, Habit habit, QWidget *parent = nullptr);

    void setHabit(const Habit &habit);
    [[nodiscard]] HabitStatTile *tile(int index) const { return m_tiles[std::size_t(index)]; }

private:
    void fill();

    toolkit::state::Container &m_container;
    Habit m_habit;
    std::array<HabitStatTile *, 3> m_tiles{};
    toolkit::state::Watch m_watch; // last
};

// The placeholder "this habit's history" while it loads, nothing on a failure, else the heatmap;
// a reload keeps the days shown.
class HabitHistorySection final : public QWidget {
public:
    enum class Shown { loading, error, grid };
    HabitHistorySection(toolkit::state::Container &container, Habit habit, QWidget *parent = nullptr);

    void setHabit(const Habit &habit);
    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] HabitHistoryGrid *grid() const { return m_grid; }

private:
    void fill();

    toolkit::state::Container &m_container;
    Habit m_habit;
    QStackedLayout *m_stack;
    QWidget *m_placeholder;
    QWidget *m_empty;
    HabitHistoryGrid *m_grid;
    Shown m_shown = Shown::loading;
    toolkit::state::Watch m_watch; // last
};

} // namespace habits
