/*
 * Matches picker text by substring without regard to case; a blank query matches everything, even
 * absent text.
 */
#include "app/features/organize/state/search_match.h"

namespace organize {

// Lowers only the text, so the caller must pass a query already in lower case.
bool containsIgnoringCase(const std::optional<QString> &text, const QString &loweredQuery)
{
    if (!text || text->isEmpty())
        return false;
    return text->toLower().contains(loweredQuery);
}

bool matchesSearchQuery(const std::optional<QString> &text, const QString &query)
{
    const QString normalised = query.trimmed().toLower();
    if (normalised.isEmpty())
        return true;
    return containsIgnoringCase(text, normalised);
}

} // namespace organize
