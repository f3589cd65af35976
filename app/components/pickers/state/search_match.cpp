#include "app/components/pickers/state/search_match.h"

namespace pickers {

bool containsIgnoringCase(const std::optional<QString> &text, const QString &loweredQuery)
{
    if (!text || text->isEmpty())
        return false;
    // No lower-cased copy of the text: long lists test thousands of names per keystroke.
    return text->contains(loweredQuery, Qt::CaseInsensitive);
}

bool matchesSearchQuery(const std::optional<QString> &text, const QString &query)
{
    const QString normalised = query.trimmed().toLower();
    if (normalised.isEmpty())
        return true;
    return containsIgnoringCase(text, normalised);
}

} // namespace pickers
