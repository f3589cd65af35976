#pragma once
// The painted habit rows: the model of habits, the ring motion of each row (keyed by habit id,
// repainting only that row), and the one delegate drawn at two sizes: the habits list's card
// with its 44 px ring and hover handle, and Today's compact row with its 32 px ring.

#include "app/features/habits/ui/habit_check_in_ring.h"

#include <QAbstractListModel>
#include <QHash>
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
// done today. Only the row whose ring moves is repainted.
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

private:
    struct State {
        RingLook look;
        double target = 0;
        bool doneToday = false;
        QVariantAnimation *arc = nullptr;
        QVariantAnimation *pop = nullptr;
    };
    Repaint m_repaint;
    QHash<QString, State> m_states;
};

enum class HabitRowPart { none, handle, ring, text };

struct HabitRowStyle {
    int ringSize = 44;
    bool card = true;   // the list's bordered card with its handle and hover lift
    int height = 76;
};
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
};

} // namespace habits
