#include "app/components/quick_find/state/due_date_text.h"

#include "app/core/services/timezone_service.h"
#include "toolkit/time/today.h"

#include <QDate>
#include <QLocale>

namespace quick_find {

LocalDate dueDay(const Timestamp &date, bool hasTime)
{
    return hasTime ? LocalDate::of(services::toLocalTime(date)) : LocalDate::of(date.toUtc());
}

std::int64_t daysFromToday(const LocalDate &day)
{
    // Not the half-second cache: a row drawn right after a zone change must count anew.
    return toolkit::time::todayLocalDate().daysUntil(day);
}

QString relativeDayLabel(const LocalDate &day, const LocalDate &today)
{
    const std::int64_t ahead = today.daysUntil(day);
    if (ahead == 0)
        return QStringLiteral("Today");
    if (ahead == 1)
        return QStringLiteral("Tomorrow");
    if (ahead == -1)
        return QStringLiteral("Yesterday");
    const QDate date(day.year(), day.month(), day.day());
    const QLocale english(QLocale::English);
    if (ahead >= 2 && ahead <= 6)
        return english.dayName(date.dayOfWeek(), QLocale::LongFormat);
    if (ahead <= -2 && ahead >= -6)
        return QString::number(-ahead) + QStringLiteral(" days ago");
    return english.toString(date, QStringLiteral("MMM d, yyyy"));
}

QString dueDateLabel(const std::optional<Timestamp> &date, bool hasTime)
{
    if (!date)
        return {};
    QString label = relativeDayLabel(dueDay(*date, hasTime), toolkit::time::todayLocalDate());
    if (hasTime)
        label += QStringLiteral(", ") + services::formatLocalClockTime(*date);
    return label;
}

QColor dueDateColor(const theme::AppColors &colors, const std::optional<Timestamp> &date, bool hasTime,
                    const QColor &normal)
{
    if (!date)
        return normal;
    return daysFromToday(dueDay(*date, hasTime)) < 0 ? colors.accent : normal;
}

} // namespace quick_find
