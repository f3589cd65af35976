/*
 * Holds a fixed list of priority rows and maps a typed query to a row index in it, so reordering
 * the rows changes what an index means.
 */
#include "app/components/pickers/state/priority_suggestions.h"

namespace pickers {

const QList<PrioritySuggestion> &prioritySuggestions()
{
    static const QList<PrioritySuggestion> rows = {
        {models::TaskPriority::high, QStringLiteral("High"), QLatin1Char('h')},
        {models::TaskPriority::medium, QStringLiteral("Medium"), QLatin1Char('m')},
        {models::TaskPriority::low, QStringLiteral("Low"), QLatin1Char('l')},
    };
    return rows;
}

int priorityHighlightFor(const QString &query, int current)
{
    // Every label starts with the empty string, so without this check an empty query would jump to
    // row 0.
    if (query.isEmpty())
        return current;
    const QString q = query.toLower();
    const QList<PrioritySuggestion> &rows = prioritySuggestions();
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].label.toLower().startsWith(q) || (q.size() == 1 && q[0] == rows[i].letter))
            return int(i);
    return current;
}

} // namespace pickers
