/*
 * Builds count phrases and groups digits by thousands; only a count of exactly 1 takes the
 * singular, so 0 and -1 take the plural.
 */
#include "app/components/overlay/state/count_phrase.h"

namespace overlay {

QString pluralize(qint64 count, const QString &noun, const std::optional<QString> &plural)
{
    const QString number = QString::number(count) + QLatin1Char(' ');
    if (count == 1)
        return number + noun;
    return number + plural.value_or(noun + QLatin1Char('s'));
}

QString formatThousands(qint64 value)
{
    // The magnitude as unsigned, so the lowest value has one too.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    QString digits = QString::number(magnitude);
    // Works from the right, so an insertion does not move the places still to come: "1234567" gets
    // a comma at 4, then at 1, while "123" starts at 0 and gets none.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString formatCount(qint64 count, const QString &noun, const std::optional<QString> &plural)
{
    const QString number = formatThousands(count) + QLatin1Char(' ');
    if (count == 1)
        return number + noun;
    return number + plural.value_or(noun + QLatin1Char('s'));
}

} // namespace overlay
