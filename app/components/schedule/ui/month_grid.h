#pragma once
// The compact month calendar with which one day is picked: a header with the month and its
// three buttons, the weekday letters Sunday first, and only as many weeks as the month needs.
// Today has a ring, the selected day the brand fill; a neighbouring month's day switches to its
// month and then reports. The owner keeps the selected day: a new one moves the mark, never
// the shown month. Every cell is a pressable labelled like "5 January".

#include "app/components/interaction/ui/pressable.h"
#include "app/components/schedule/state/month_cells.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace theme {
class TextLabel;
}

namespace display {
class IconChipButton;
}

namespace schedule {


class MonthDayCell final : public interaction::Pressable {
public:
    explicit MonthDayCell(QWidget *parent = nullptr);

    void setCell(const MonthCell &cell, bool selected, bool today);
    [[nodiscard]] const MonthCell &cell() const { return m_cell; }
    [[nodiscard]] bool isToday() const { return m_today; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MonthCell m_cell;
    bool m_today = false;
};

class MonthGrid final : public QWidget {
public:
    using OnDateSelected = std::function<void(const LocalDate &day)>;

    MonthGrid(std::optional<LocalDate> selectedDate, OnDateSelected onDateSelected, QWidget *parent = nullptr);

    void setSelectedDate(std::optional<LocalDate> selectedDate);
    [[nodiscard]] std::optional<LocalDate> selectedDate() const { return m_selected; }
    // The first of the month shown.
    [[nodiscard]] LocalDate displayedMonth() const { return m_month; }
    void showMonth(const LocalDate &month);
    void showPreviousMonth();
    void showNextMonth();
    void showThisMonth();

    [[nodiscard]] int rowCount() const { return m_rows; }
    // The cells shown, row by row.
    [[nodiscard]] QList<MonthDayCell *> shownCells() const;
    [[nodiscard]] MonthDayCell *cellFor(const LocalDate &day) const;
    [[nodiscard]] QString title() const;

private:
    void refresh();
    void activate(const MonthCell &cell);

    std::optional<LocalDate> m_selected;
    OnDateSelected m_onDateSelected;
    LocalDate m_month;
    int m_rows = 0;
    theme::TextLabel *m_title = nullptr;
    QList<MonthDayCell *> m_cells; // six weeks, the unused ones hidden
};

} // namespace schedule
