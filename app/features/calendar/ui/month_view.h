#pragma once
// The month grid: one painted widget of 42 day cells, Monday first, with the weekday letters
// above. A first tap selects a day, a second tap on the day tapped last opens it; the arrows
// move one focus cell, which screen readers read by its label.

#include "app/features/calendar/state/calendar_grid_rules.h"

#include <QWidget>

#include <functional>
#include <map>

namespace calendar {

struct MonthCellCounts {
    QList<TaskPriority> priorities; // of all the day's tasks
    int events = 0;
};

class MonthView final : public QWidget {
public:
    static constexpr int kCellHeight = 42;
    static constexpr int kLettersHeight = 22;

    MonthView(std::function<void(const LocalDate &)> select, std::function<void(const LocalDate &)> open,
              QWidget *parent = nullptr);

    void setMonth(const LocalDate &focusedMonth, const LocalDate &selected);
    void setCounts(std::map<LocalDate, MonthCellCounts> counts);

    [[nodiscard]] LocalDate dayAt(int index) const;
    [[nodiscard]] QRectF cellRect(int index) const;
    [[nodiscard]] int focusIndex() const { return m_focus; }
    [[nodiscard]] std::optional<LocalDate> lastTapped() const { return m_lastTapped; }
    [[nodiscard]] QString cellLabel(int index) const;
    void tap(const LocalDate &day);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    [[nodiscard]] int indexAt(const QPointF &point) const;

    std::function<void(const LocalDate &)> m_select;
    std::function<void(const LocalDate &)> m_open;
    LocalDate m_month;
    LocalDate m_selected;
    LocalDate m_gridStart;
    std::map<LocalDate, MonthCellCounts> m_counts;
    std::optional<LocalDate> m_lastTapped;
    int m_hover = -1;
    int m_focus = 0;
};

} // namespace calendar
