#pragma once
// "/habits": today's done of total, "Add a habit", and the active habits in their order as one
// painted list; each row's ring checks in, its text opens the habit, its handle moves it on the
// window's drag layer. Pulling the list down or F5 refreshes everything.

#include "app/components/swipe/state/swipe_track.h"
#include "app/features/habits/ui/habit_rows.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QListView>
#include <QWidget>

#include <memory>

class QPushButton;
class QStackedWidget;
class QTimer;

namespace dragdrop {
class DropIndicatorLine;
}

namespace structure {
class PageHeader;
}

namespace habits {

// What a row dragged by its handle carries.
struct HabitRowDrag {
    QString id;
    int from = 0;
};

// The list view of painted habit rows, with the ring's gestures.
class HabitListView final : public QListView {
public:
    HabitListView(toolkit::state::Container &container, HabitRowStyle style, QWidget *parent = nullptr);
    ~HabitListView() override;

    [[nodiscard]] HabitRowsModel *rows() const { return m_model; }
    [[nodiscard]] HabitRowDelegate *delegate() const { return m_delegate; }
    [[nodiscard]] HabitRingMotion *motion() const { return m_motion; }
    void setHabits(const QList<Habit> &habits);

    // Where a ring tap, long press and the reset lead; the list's own check-in by default.
    std::function<void(const Habit &)> onCheckIn;
    std::function<void(const Habit &)> onUndoToday;
    std::function<void(const Habit &)> onOpen;
    std::function<void(const Habit &, QPoint globalPos)> onHandlePressed;
    std::function<void(const Habit &)> onLongPressText;
    // The action a finger or a pen pulling a row to the right runs; none: the row does not move.
    std::function<std::optional<swipe::RowSwipeAction>(const Habit &)> swipeAction;

    void tapRingAt(int row);
    [[nodiscard]] QRect ringRect(int row) const;
    [[nodiscard]] QRect handleRect(int row) const;
    [[nodiscard]] qreal swipeOffset() const { return m_swipeId.isEmpty() ? 0 : m_swipe.offset(); }

protected:
    // A change that keeps the rows' heights repaints its rows without laying the list out again.
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void repaintRow(const QString &id);
    bool swipeMoved(QPoint pos);
    bool swipeReleased();

    toolkit::state::Container &m_container;
    HabitRowsModel *m_model;
    HabitRingMotion *m_motion;
    HabitRowDelegate *m_delegate;
    QTimer *m_hold;
    QString m_pressedId;
    HabitRowPart m_pressedPart = HabitRowPart::none;
    bool m_held = false;
    // A finger's or a pen's press may become a swipe of its row once it goes sideways.
    bool m_swipePointer = false;
    QString m_swipeId;
    swipe::SwipeTrack m_swipe{true, false};
    QPoint m_pressPos;
    QPoint m_swipeLast;
};

class HabitsScreen final : public QWidget {
public:
    enum class Shown { loading, error, empty, list };

    explicit HabitsScreen(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~HabitsScreen() override;

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] structure::PageHeader *header() const { return m_header; }
    [[nodiscard]] HabitListView *list() const { return m_list; }
    [[nodiscard]] QPushButton *addButton() const { return m_add; }

    // A row dragged from `from` and dropped at `position` of the list (0 … count).
    void dropRow(int from, int position);
    // The drop position for a point of the list's viewport.
    [[nodiscard]] int dropPositionAt(QPoint viewportPos) const;
    [[nodiscard]] std::optional<int> dropLine() const { return m_dropLine; }
    void setDropLine(std::optional<int> position);
    [[nodiscard]] dragdrop::DropIndicatorLine *dropIndicator() const { return m_dropIndicator; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Receiver;
    void refresh();
    void openEditor();
    void beginDrag(const Habit &habit, QPoint globalPos);

    toolkit::state::Container &m_container;
    structure::PageHeader *m_header;
    QStackedWidget *m_stack;
    QWidget *m_loading;
    QWidget *m_errorPage;
    QWidget *m_errorContent = nullptr;
    QWidget *m_page;
    QPushButton *m_add;
    QWidget *m_empty;
    HabitListView *m_list;
    dragdrop::DropIndicatorLine *m_dropIndicator;
    std::unique_ptr<Receiver> m_receiver;
    std::optional<int> m_dropLine;
    toolkit::state::AsyncValue<QList<Habit>> m_state = toolkit::state::AsyncValue<QList<Habit>>::loading();
    QList<Habit> m_active;
    int m_doneToday = 0;
    Shown m_shown = Shown::loading;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace habits
