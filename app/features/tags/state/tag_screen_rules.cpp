/*
 * Turns a tag list and the screen's settings into what is shown: sorted and grouped rows, a
 * dragged row's new order, the editor's refusal and the sentences about a create, delete or merge.
 * The groups come from filtering, then sorting, then splitting by usage. The sidebar shares the
 * usage order, and its label counts the rows that sidebarTags returns, so the two agree. The
 * impact sentences compare usageCount, which they call visible, with the optional totalUsageCount,
 * which also takes in finished and archived items.
 */
#include "app/features/tags/state/tag_screen_rules.h"

#include "app/features/tags/state/tag_names.h"

#include <algorithm>

namespace tags {

using models::Tag;
using models::TagSort;

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString itemsNoun(qint64 count)
{
    return count == 1 ? QStringLiteral("item") : QStringLiteral("items");
}

// Names are compared in lower case, so "work" and "Work" with equal counts tie, and the stable
// sorts that use this leave them as they came.
bool byUsage(const Tag &a, const Tag &b)
{
    if (a.usageCount != b.usageCount)
        return a.usageCount > b.usageCount;
    return a.name.toLower() < b.name.toLower();
}

} // namespace

// The list is taken by value, so the caller's list keeps its order. Each sort is stable: tags that
// tie, such as two with the same sortOrder, stay in the order they came in.
QList<Tag> sortTags(QList<Tag> tags, TagSort sort)
{
    switch (sort) {
    case TagSort::usage:
        std::stable_sort(tags.begin(), tags.end(), byUsage);
        break;
    case TagSort::name:
        std::stable_sort(tags.begin(), tags.end(),
                         [](const Tag &a, const Tag &b) { return a.name.toLower() < b.name.toLower(); });
        break;
    case TagSort::recent:
        std::stable_sort(tags.begin(), tags.end(),
                         [](const Tag &a, const Tag &b) { return a.createdAt.microsecondsSinceEpoch() > b.createdAt.microsecondsSinceEpoch();
                         });
        break;
    case TagSort::manual:
        std::stable_sort(tags.begin(), tags.end(),
                         [](const Tag &a, const Tag &b) { return a.sortOrder < b.sortOrder; });
        break;
    }
    return tags;
}

QString tagsScreenSubtitle(const QList<Tag> &tags)
{
    if (tags.isEmpty())
        return QStringLiteral("None yet");
    const auto unused = std::count_if(tags.cbegin(), tags.cend(), [](const Tag &t) { return t.usageCount == 0; });
    QString text = QString::number(tags.size()) + (tags.size() == 1 ? QStringLiteral(" tag") : QStringLiteral(" tags"));
    if (unused != 0)
        text += QStringLiteral(" · ") + QString::number(unused) + QStringLiteral(" unused");
    return text;
}

TagsScreenGroups tagsScreenGroups(const QList<Tag> &tags, TagSort sort, const QString &query)
{
    const QList<Tag> matches = sortTags(filterTagsByQuery(tags, query), sort);
    // Judged on the normalised text, so a query that normalises to nothing still counts as no
    // query.
    const bool noQuery = normalizeTagName(query).isEmpty();
    TagsScreenGroups groups;
    groups.reorderable = sort == TagSort::manual && noQuery;
    // A search or the manual order gives one list, with unused tags left among the others.
    // Splitting the manual order would make the shown positions differ from the order that a drag
    // rearranges.
    if (!noQuery || sort == TagSort::manual) {
        groups.main = matches;
        return groups;
    }
    for (const Tag &tag : matches)
        (tag.usageCount == 0 ? groups.unused : groups.main).append(tag);
    return groups;
}

std::optional<QStringList> reorderedTagIds(const QStringList &shown, int from, int to)
{
    if (from < 0 || from >= shown.size())
        return std::nullopt;
    // A drop below the dragged row counts that row, so the position is one too high once the row
    // is lifted out: among 4 rows, from 1 to 3 gives target 2. The clamp brings a drop far past
    // the end to index 3 and a negative one to 0.
    const int target = std::clamp(from < to ? to - 1 : to, 0, int(shown.size()) - 1);
    // Dropping a row on either of its own edges moves nothing: from 1, both 1 and 2 give target 1.
    if (target == from)
        return std::nullopt;
    QStringList ids = shown;
    ids.move(from, target);
    return ids;
}

QString createdTagNotice(const Tag &tag, const QString &query, TagSort sort)
{
    QString text = QStringLiteral("Created ") + quoted(tag.name);
    // The group is named only under the conditions in which tagsScreenGroups fills it.
    if (tag.usageCount == 0 && query.isEmpty() && sort != TagSort::manual)
        text += QStringLiteral(", under Unused");
    return text;
}

std::optional<QString> tagEditorError(const QList<Tag> &tags, const std::optional<QString> &editedId,
                                      const QString &text)
{
    const QString name = normalizeTagName(text);
    if (name.isEmpty())
        return QStringLiteral("Give the tag a name");
    // Measured after normalising and in UTF-16 units, so a character outside the basic plane, such
    // as many emoji, counts as two.
    if (name.size() > kMaximumTagNameLength)
        return QStringLiteral("Keep it under 100 characters");
    const std::optional<Tag> existing = findTagByName(tags, name);
    // Finding the edited tag itself is no clash, so it can be saved under the name it has. The
    // merge hint is for editing only: a tag still being created has nothing to merge.
    if (existing && (!editedId || existing->id != *editedId)) {
        QString message = QStringLiteral("You already have a tag called ") + quoted(existing->name)
                          + QLatin1Char('.');
        if (editedId)
            message += QStringLiteral(" Merge them from the Tags screen.");
        return message;
    }
    return std::nullopt;
}

QString deleteImpactText(const Tag &tag)
{
    const QString name = quoted(tag.name);
    if (!tag.totalUsageCount)
        return QStringLiteral("This removes ") + name
               + QStringLiteral(" from everything it is on, including finished and archived items. "
                                "The items themselves are kept.");
    const qint64 total = *tag.totalUsageCount;
    if (total == 0)
        return QStringLiteral("Nothing is tagged ") + name + QLatin1Char('.');
    QString text = QStringLiteral("This removes ") + name + QStringLiteral(" from ") + QString::number(total)
                   + QLatin1Char(' ') + itemsNoun(total);
    // With usageCount 3 and a total of 5 the text reads "from 5 items, including 2 finished or
    // archived".
    if (tag.usageCount < total)
        text += QStringLiteral(", including ") + QString::number(total - tag.usageCount)
                + QStringLiteral(" finished or archived");
    return text + QStringLiteral(". The items themselves are kept.");
}

QString mergeImpactText(const Tag &tag)
{
    const QString name = quoted(tag.name);
    const QString tail = QStringLiteral(" moves to the tag you pick. ") + name + QStringLiteral(" is then deleted.");
    if (!tag.totalUsageCount)
        return QStringLiteral("Everything tagged ") + name + tail;
    const qint64 total = *tag.totalUsageCount;
    if (total == 0)
        return name + QStringLiteral(" is unused, so nothing moves, it is simply deleted.");
    const qint64 used = tag.usageCount;
    // With a total of 5, a usageCount of 5 gives "(5 items)" and one of 3 gives "(3 visible, plus
    // 2 finished or archived)".
    const QString count = used == total
                              ? QStringLiteral("(") + QString::number(used) + QLatin1Char(' ') + itemsNoun(used)
                                    + QLatin1Char(')')
                              : QStringLiteral("(") + QString::number(used) + QStringLiteral(" visible, plus ")
                                    + QString::number(total - used) + QStringLiteral(" finished or archived)");
    return QStringLiteral("Everything tagged ") + name + QLatin1Char(' ') + count + tail;
}

QString mergeSummaryText(const std::optional<models::MergeTagsResponse> &reply, const QString &targetName)
{
    QString text = QStringLiteral("Merged into ") + quoted(targetName);
    // Without a reply, or with a count of 0, the sentence ends after the target's name.
    if (reply && reply->tag.usageCount != 0)
        text += QStringLiteral(", now ") + QString::number(reply->tag.usageCount) + QLatin1Char(' ')
                + itemsNoun(reply->tag.usageCount);
    return text;
}

QList<Tag> sidebarTags(const QList<Tag> &tags)
{
    QList<Tag> used;
    for (const Tag &tag : tags)
        if (tag.usageCount != 0)
            used.append(tag);
    std::stable_sort(used.begin(), used.end(), byUsage);
    // The check is needed because resize would pad a shorter list with default tags. Cutting after
    // the sort is what keeps the most used ones.
    if (used.size() > kSidebarTagRows)
        used.resize(kSidebarTagRows);
    return used;
}

std::optional<QString> sidebarAllTagsLabel(const QList<Tag> &tags)
{
    const qsizetype shown = sidebarTags(tags).size();
    // With 12 tags of which 5 are used, 5 rows show and the label is "All 12 tags"; with 12 unused
    // ones it is "All tags"; with 3 tags, all used, there is none.
    if (tags.isEmpty() || shown == tags.size())
        return std::nullopt;
    if (shown == 0)
        return QStringLiteral("All tags");
    return QStringLiteral("All ") + QString::number(tags.size()) + QStringLiteral(" tags");
}

} // namespace tags
