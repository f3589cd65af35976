#include "app/components/overlay/state/count_phrase.h"

namespace overlay {

QString pluralize(qint64 count, const QString &noun, const std::optional<QString> &plural)
{
    const QString number = QString::number(count) + QLatin1Char(' ');
    if (count == 1)
        return number + noun;
    return number + plural.value_or(noun + QLatin1Char('s'));
}

} // namespace overlay
