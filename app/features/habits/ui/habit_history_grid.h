#pragma once
// A habit's day history as a heatmap of weeks, Monday at the top, the last column ending on
// this week's Sunday: 6 to 26 columns by the width, one painted widget whose days are
// accessible children with their labels, shown also on a press held 400 ms.

#include "app/models/habit.h"
#include "toolkit/time/local_date.h"

#include <QColor>
#include <QHash>
#include <QWidget>

class QTimer;

namespace habits {

using toolkit::time::LocalDate;

class HabitHistoryGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCell = 14;
    static constexpr int kGap = 4;

    explicit HabitHistoryGrid(QWidget *parent = nullptr);

    void setInputs(const QList<models::HabitDaySummary> &days, double periodTarget, const LocalDate &today,
                   const QColor &color);
    [[nodiscard]] int columns() const;
    [[nodiscard]] LocalDate firstDay() const;
    [[nodiscard]] int dayCount() const { return columns() * 7; }
    [[nodiscard]] LocalDate dayAt(int index) const { return firstDay().addDays(index); }
    [[nodiscard]] QRect dayRect(int index) const;
    // Empty for a day after today.
    [[nodiscard]] QString dayLabel(int index) const;
    [[nodiscard]] const LocalDate &today() const { return m_today; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] int indexAt(QPoint at) const;

    QHash<LocalDate, models::HabitDaySummary> m_days;
    double m_target = 1;
    LocalDate m_today;
    QColor m_color;
    QTimer *m_hold;
    int m_pressed = -1;
};

} // namespace habits
