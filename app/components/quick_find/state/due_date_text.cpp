/*
 * Hands the shared day helpers today's local date on each call, and gives a date that is not
 * overdue the caller's normal colour instead of the accent.
 */
#include "app/components/quick_find/state/due_date_text.h"

#include "app/components/dates/state/day_labels.h"
#include "toolkit/time/today.h"

namespace quick_find {

QString dueDateLabel(const std::optional<Timestamp> &date, bool hasTime)
{
    return dates::dueDateLabel(date, hasTime, toolkit::time::todayLocalDate());
}

QColor dueDateColor(const theme::AppColors &colors, const std::optional<Timestamp> &date, bool hasTime,
                    const QColor &normal)
{
    return dates::isOverdue(date, hasTime, toolkit::time::todayLocalDate()) ? colors.accent : normal;
}

} // namespace quick_find
