#pragma once
// The last seven days of a habit under their weekday letters, painted as one widget whose days
// are accessible children ("week-strip-2024-3-31" with their spoken label). A tap checks a day
// in or clears it; a day whose action still runs takes no second tap. The panel feeds it from
// the habit, its day history and its records, on todayAnchorProvider's day.

#include "app/features/habits/state/habit_page_rules.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QSet>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace habits {

class HabitWeekStrip final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        // Each completes when its work is over, whatever the outcome.
        std::function<QCoro::Task<>(LocalDate day, std::optional<double> amount)> checkIn;
        std::function<QCoro::Task<>(LocalDate day)> clear;
    };

    HabitWeekStrip(Actions actions, QWidget *parent = nullptr);
    ~HabitWeekStrip() override;

    // A day that turns done pops, unless animations are off.
    void setDays(const Habit &habit, QList<HabitWeekStripDay> days);
    [[nodiscard]] const QList<HabitWeekStripDay> &days() const { return m_days; }
    [[nodiscard]] const Habit &habit() const { return m_habit; }
    [[nodiscard]] QRect cellRect(int index) const;
    [[nodiscard]] bool isPending(const LocalDate &day) const { return m_pending.contains(day); }
    // The circle's scale of a cell: 1 at rest.
    [[nodiscard]] qreal cellScale(int index) const;
    // What a tap on the cell does; dropped while that day's action runs.
    void tap(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    [[nodiscard]] int cellAt(QPoint at) const;
    QCoro::Task<> run(LocalDate day, WeekStripTap action);

    Actions m_actions;
    Habit m_habit;
    QList<HabitWeekStripDay> m_days;
    QSet<LocalDate> m_pending;
    int m_hovered = -1;
    int m_popping = -1;
    qreal m_popScale = 1;
    QVariantAnimation *m_pop;
    toolkit::async::Lifetime m_lifetime; // last
};

// The strip of one habit over its units, with checkInWithToast and clearDayWithToast.
class HabitWeekStripPanel final : public QWidget {
public:
    HabitWeekStripPanel(toolkit::state::Container &container, Habit habit, QWidget *parent = nullptr);

    void setHabit(const Habit &habit);
    [[nodiscard]] HabitWeekStrip *strip() const { return m_strip; }

private:
    void rebuild();

    toolkit::state::Container &m_container;
    Habit m_habit;
    HabitWeekStrip *m_strip;
    toolkit::state::Watch m_watch; // last
};

} // namespace habits
