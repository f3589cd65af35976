#pragma once
// The weeks a month grid shows: Sunday first whatever the locale, the neighbouring months' days
// completing the first and last week, and only as many rows as the month needs (4 to 6).

#include "toolkit/time/local_date.h"

#include <QList>

namespace schedule {

using toolkit::time::LocalDate;

struct MonthCell {
    LocalDate date;
    bool inMonth = false;
    friend bool operator==(const MonthCell &, const MonthCell &) = default;
};

// Rows of seven cells for the month of `month` (its day is ignored).
[[nodiscard]] QList<QList<MonthCell>> monthRows(const LocalDate &month);

// The first of the month before and after.
[[nodiscard]] LocalDate previousMonth(const LocalDate &month);
[[nodiscard]] LocalDate nextMonth(const LocalDate &month);
[[nodiscard]] LocalDate firstOfMonth(const LocalDate &day);

} // namespace schedule
