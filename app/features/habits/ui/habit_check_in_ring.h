#pragma once
// The check-in ring: one painter for every size (the list rows' 44 px, Today's 32 px and the
// check-in panel's 112 px widget), and what a tap, a long press and a right click on it do.

#include "app/models/habit.h"
#include "toolkit/state/container.h"

#include <QWidget>

#include <functional>

class QPainter;
class QVariantAnimation;

namespace theme {
struct AppColors;
}

namespace habits {

using models::Habit;

struct RingLook {
    double fraction = 0;
    // 1 at rest; the pop scales it briefly.
    double scale = 1;
};

// The completion burst spreads past the ring: its particles end 1.1 burst sizes, 0.88 ring sizes,
// from the middle.
inline constexpr qreal kRingBurstScale = 0.8;

// Stroke 4 px from 56 px, else 3.
[[nodiscard]] int ringStrokeWidth(int size);
void paintCheckInRing(QPainter &painter, const QRectF &square, const Habit &habit, const RingLook &look,
                      const theme::AppColors &colors);

// What a ring's gestures start for one habit.
struct RingActions {
    std::function<void()> checkIn;
    std::function<void()> undoToday;
    // The completion burst round the ring.
    std::function<void()> burst;
};
// A tap: undo today when that is what a tap means, else a check-in (with the completion sound
// and burst when it would complete). True when it was a completing check-in.
bool tapRing(const Habit &habit, const RingActions &actions);
// A long press, or "Reset today" of the menu: undo today while something is logged.
void longPressRing(const Habit &habit, const RingActions &actions);
// The "Reset today" menu at a point; nothing opens while nothing is logged today.
void openRingResetMenu(QWidget *anchor, QPoint globalAt, const Habit &habit, std::function<void()> reset);

// The ring as a widget, for the check-in panel.
class HabitCheckInRing final : public QWidget {
public:
    HabitCheckInRing(Habit habit, RingActions actions, int size, QWidget *parent = nullptr);
    ~HabitCheckInRing() override;

    void setHabit(const Habit &habit);
    [[nodiscard]] const Habit &habit() const { return m_habit; }
    [[nodiscard]] double shownFraction() const { return m_look.fraction; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Habit m_habit;
    RingActions m_actions;
    RingLook m_look;
    QVariantAnimation *m_arc;
    QTimer *m_hold;
    bool m_held = false;
};

} // namespace habits
