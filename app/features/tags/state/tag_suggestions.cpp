/*
 * Builds both row lists from the same filter: the suggestions cut the matches down to the best
 * few, the picker keeps them all, and rowsWithCreate adds the closing create row to either.
 */
#include "app/features/tags/state/tag_suggestions.h"

#include "app/components/pickers/state/picker_navigation.h"
#include "app/features/tags/state/tag_names.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace tags {

using models::Tag;

QList<Tag> suggestedTagsFor(const QList<Tag> &tags, const QString &query)
{
    QList<Tag> matching = filterTagsByQuery(tags, query);
    if (matching.size() <= kSuggestedTagLimit)
        return matching;
    const QString normalised = normalizeTagName(query);
    // Positions are sorted instead of tags, so that the list's order can be restored after the
    // cut.
    std::vector<qsizetype> order(std::size_t(matching.size()));
    std::iota(order.begin(), order.end(), 0);
    // Stable: equal scores keep the list's order, so the earlier tag wins a tie.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return pickers::tagMatchScore(matching[a].name, normalised)
               > pickers::tagMatchScore(matching[b].name, normalised);
    });
    order.resize(kSuggestedTagLimit);
    // Back to list order: if positions 5, 2 and 7 scored best, they are shown as 2, 5, 7.
    std::sort(order.begin(), order.end());
    QList<Tag> kept;
    for (const qsizetype i : order)
        kept.append(matching[i]);
    return kept;
}

namespace {

QList<TagRow> rowsWithCreate(const QList<Tag> &shown, const QList<Tag> &all, const QString &query)
{
    QList<TagRow> rows;
    rows.reserve(shown.size() + 1);
    for (const Tag &tag : shown)
        rows.append(TagRow{tag, QString()});
    // Asked of the whole list, not of the rows shown, so that tags cut by the limit count too.
    if (canCreateTag(all, query))
        rows.append(TagRow{std::nullopt, query});
    return rows;
}

} // namespace

QList<TagRow> tagSuggestionRows(const QList<Tag> &tags, const QString &query)
{
    return rowsWithCreate(suggestedTagsFor(tags, query), tags, query);
}

QList<TagRow> tagPickerRows(const QList<Tag> &tags, const QString &query)
{
    return rowsWithCreate(filterTagsByQuery(tags, query), tags, query);
}

// One label per row in the same order, so an index into the labels is also an index into the rows.
QStringList labelsOf(const QList<TagRow> &rows)
{
    QStringList labels;
    labels.reserve(rows.size());
    for (const TagRow &row : rows)
        labels.append(row.label());
    return labels;
}

} // namespace tags
