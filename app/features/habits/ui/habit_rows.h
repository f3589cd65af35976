#pragma once
// The painted habit rows: the model of habits, the ring motion of each row (keyed by habit id,
// repainting only that row), and the one delegate drawn at two sizes: the habits list's card
// with its 44 px ring and hover handle, and Today's compact row with its 32 px ring.

#include "app/components/motion/state/burst_rules.h"
#include "app/components/swipe/state/row_swipe_action.h"
#include "app/features/habits/ui/habit_check_in_ring.h"

#include <QFont>
#include <QStringList>
#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QStyledItemDelegate>

#include <functional>

class QVariantAnimation;

namespace habits {

class HabitRowsModel final : public QAbstractListModel {
public:
    enum Role { HabitRole = Qt::UserRole + 1, CollapseRole };
    using QAbstractListModel::QAbstractListModel;

    // Rows of habits kept by id replace their habit in place; others come and go.
    void setHabits(QList<Habit> habits);
    [[nodiscard]] const QList<Habit> &habits() const { return m_habits; }
    [[nodiscard]] int rowOf(const QString &id) const;
    // A row's collapse, 0 (shown) .. 1 (gone): its height shrinks and it fades in the first 70 %.
    void setCollapse(const QString &id, double collapse);
    [[nodiscard]] double collapseOf(const QString &id) const { return m_collapse.value(id, 0); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Habit> m_habits;
    QHash<QString, double> m_collapse;
};

// Each row's ring animation: the 340 ms arc to the new fraction, the pop when the habit becomes
// done today, the completion burst of a completing tap. Only the row whose ring moves is
// repainted.
class HabitRingMotion final : public QObject {
public:
    using Repaint = std::function<void(const QString &id)>;
    explicit HabitRingMotion(Repaint repaint, QObject *parent = nullptr);
    ~HabitRingMotion() override;

    // The first sight of a habit shows its fraction at once; later changes animate.
    void follow(const Habit &habit);
    void forget(const QString &id);
    [[nodiscard]] RingLook lookOf(const Habit &habit) const;
    [[nodiscard]] bool isMoving(const QString &id) const;
    // The particles fly out round the ring; none while animations are off.
    void burst(const QString &id);
    struct Burst {
        qreal value = 0;
        motion::BurstDirections directions;
    };
    // The burst in flight for a habit, if any.
    [[nodiscard]] std::optional<Burst> burstOf(const QString &id) const;
    [[nodiscard]] QList<QString> bursting() const;

private:
    struct State {
        RingLook look;
        double target = 0;
        bool doneToday = false;
        QVariantAnimation *arc = nullptr;
        QVariantAnimation *pop = nullptr;
        QVariantAnimation *burst = nullptr;
        motion::BurstDirections directions;
        qreal burstValue = 0;
    };
    Repaint m_repaint;
    // Few at a time; the list paints them over its rows.
    QSet<QString> m_bursting;
    motion::RandomSource m_random = motion::RandomSource::fromSystem();
    QHash<QString, State> m_states;
};

enum class HabitRowPart { none, handle, ring, text };

struct HabitRowStyle {
    int ringSize = 44;
    bool card = true;   // the list's bordered card with its handle and hover lift
    int height = 76;
};
// A row's title in `width`: one line when it fits, else two broken between words, the second
// cut with an ellipsis.
[[nodiscard]] QStringList habitTitleLines(const QString &title, const QFont &font, int width);
[[nodiscard]] HabitRowStyle listRowStyle();
[[nodiscard]] HabitRowStyle todayRowStyle();

class HabitRowDelegate final : public QStyledItemDelegate {
public:
    HabitRowDelegate(HabitRowStyle style, const HabitRingMotion *motion, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    [[nodiscard]] const HabitRowStyle &style() const { return m_style; }
    [[nodiscard]] QRect partRect(const QRect &row, HabitRowPart part) const;
    [[nodiscard]] HabitRowPart partAt(const QRect &row, QPoint at) const;
    // The burst's particles round a row's ring, unclipped by the row.
    [[nodiscard]] QRect burstRect(const QRect &row) const;
    void paintBurst(QPainter &painter, const QRect &row, const Habit &habit, const HabitRingMotion::Burst &burst) const;
    // A row pulled sideways by a finger or a pen: drawn shifted over its action's panel.
    void setSwipe(const QString &id, qreal offset, std::optional<swipe::RowSwipeAction> action);
    [[nodiscard]] qreal swipeOffsetOf(const QString &id) const { return id == m_swipeId ? m_swipeOffset : 0; }
    // The row drawn on its own, lifted, for the drag layer's picture.
    [[nodiscard]] QPixmap liftedPicture(const Habit &habit, QSize size, const QWidget *widget) const;

    // The pill and streak chip texts as drawn.
    [[nodiscard]] static std::optional<QString> pillText(const Habit &habit);
    [[nodiscard]] static std::optional<QString> streakText(const Habit &habit);

private:
    void paintRow(QPainter &painter, QRect rect, const Habit &habit, bool hovered, bool pressed, bool lifted,
                  double fade, const QWidget *widget) const;
    HabitRowStyle m_style;
    const HabitRingMotion *m_motion;
    QString m_swipeId;
    qreal m_swipeOffset = 0;
    std::optional<swipe::RowSwipeAction> m_swipeAction;
};

} // namespace habits
