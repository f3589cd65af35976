/*
 * Builds the month grid by stepping back from day 1 to a Sunday and counting days on from there,
 * week by week.
 */
#include "app/components/schedule/state/month_cells.h"

namespace schedule {

LocalDate firstOfMonth(const LocalDate &day)
{
    return LocalDate(day.year(), day.month(), 1);
}

LocalDate previousMonth(const LocalDate &month)
{
    // Built on day 1, so stepping back from the 31st never asks for a day the shorter month lacks.
    return month.month() == 1 ? LocalDate(month.year() - 1, 12, 1) : LocalDate(month.year(), month.month() - 1, 1);
}

LocalDate nextMonth(const LocalDate &month)
{
    return month.month() == 12 ? LocalDate(month.year() + 1, 1, 1) : LocalDate(month.year(), month.month() + 1, 1);
}

QList<QList<MonthCell>> monthRows(const LocalDate &month)
{
    const LocalDate first = firstOfMonth(month);
    const int length = toolkit::time::daysInMonth(first.year(), first.month());
    // Cells before day 1: Sunday 0, Monday 1 … Saturday 6.
    const int lead = first.weekday() % 7;
    const LocalDate start = first.addDays(-lead);
    // Rounds up to whole weeks: 28 days from a Sunday give (0 + 28 + 6) / 7 = 4 rows, 30 days from
    // a Saturday (6 + 30 + 6) / 7 = 6.
    const int rows = (lead + length + 6) / 7;
    QList<QList<MonthCell>> weeks;
    weeks.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QList<MonthCell> week;
        week.reserve(7);
        for (int p = 0; p < 7; ++p) {
            const LocalDate day = start.addDays(r * 7 + p);
            week.append({day, day.month() == first.month() && day.year() == first.year()});
        }
        weeks.append(week);
    }
    return weeks;
}

} // namespace schedule
