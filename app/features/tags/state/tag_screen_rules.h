#pragma once
// What the tags screen, the tag dialogs and the sidebar's tags section show of a tag list: the
// orders, the subtitle, the groups, a dragged row's new order and the sentences about a delete
// or a merge. Pure functions of their arguments.

#include "app/models/enums/tag_sort.h"
#include "app/models/tag.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tags {

// A sorted copy: usage (most used first, then name), name, recent (newest first) or manual
// (sort order).
[[nodiscard]] QList<models::Tag> sortTags(QList<models::Tag> tags, models::TagSort sort);

// "None yet", "1 tag", "12 tags · 3 unused".
[[nodiscard]] QString tagsScreenSubtitle(const QList<models::Tag> &tags);

struct TagsScreenGroups {
    QList<models::Tag> main;
    QList<models::Tag> unused; // only while grouping: no query and a sort other than manual
    bool reorderable = false;  // manual sort and no query
};
[[nodiscard]] TagsScreenGroups tagsScreenGroups(const QList<models::Tag> &tags, models::TagSort sort,
                                                const QString &query);

// The shown ids once the row at `from` is dropped at `to` (positions as the list reports them:
// below the dragged row counts it); none when nothing moves.
[[nodiscard]] std::optional<QStringList> reorderedTagIds(const QStringList &shown, int from, int to);

// "Created "Work"" and, for an unused tag that lands in the "Unused" group, ", under Unused".
[[nodiscard]] QString createdTagNotice(const models::Tag &tag, const QString &query, models::TagSort sort);

// The editor's refusal of `text`, none when it may be saved. `editedId` is the tag being
// edited (none when creating).
[[nodiscard]] std::optional<QString> tagEditorError(const QList<models::Tag> &tags,
                                                    const std::optional<QString> &editedId,
                                                    const QString &text);

[[nodiscard]] QString deleteImpactText(const models::Tag &tag);
[[nodiscard]] QString mergeImpactText(const models::Tag &tag);
[[nodiscard]] QString mergeSummaryText(const std::optional<models::MergeTagsResponse> &reply,
                                       const QString &targetName);
// More than this many tags in all: the merge dialog has a search field.
inline constexpr qsizetype kMergeSearchAbove = 8;

// The sidebar's tags: the used ones, most used first (ties by name, case ignored), at most 8.
inline constexpr qsizetype kSidebarTagRows = 8;
[[nodiscard]] QList<models::Tag> sidebarTags(const QList<models::Tag> &tags);
// "All N tags" under fewer rows than tags, "All tags" when none is shown; none when all show.
[[nodiscard]] std::optional<QString> sidebarAllTagsLabel(const QList<models::Tag> &tags);

} // namespace tags
