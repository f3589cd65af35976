/*
 * Filters the menu's groups by the query and flattens the result into panel rows.
 * filterSlashGroups numbers the remaining items across groups, and slashPanelRows carries those
 * numbers into the item rows, so a highlight index means the same in both.
 */
#include "app/components/editor_overlays/state/slash_menu_groups.h"

#include <algorithm>

namespace editor_overlays {

bool slashItemMatches(const SlashMenuItem &item, const QString &query)
{
    const QString wanted = query.trimmed().toLower();
    if (wanted.isEmpty())
        return true;
    if (item.name.contains(wanted, Qt::CaseInsensitive))
        return true;
    return std::any_of(item.keywords.begin(), item.keywords.end(),
                       [&](const QString &keyword) { return keyword.contains(wanted, Qt::CaseInsensitive); });
}

QList<ShownSlashGroup> filterSlashGroups(const QList<SlashMenuGroup> &groups, const QString &query)
{
    QList<ShownSlashGroup> out;
    int before = 0;
    for (const SlashMenuGroup &group : groups) {
        ShownSlashGroup shown{group.title, {}, before};
        for (const SlashMenuItem &item : group.items) {
            if (slashItemMatches(item, query))
                shown.items.append(item);
        }
        // Skipping here leaves the running count alone: matches of 3, 0 and 2 give two groups with
        // firstIndex 0 and 3.
        if (shown.items.isEmpty())
            continue;
        // Counted before the move below, which may leave the list empty.
        before += int(shown.items.size());
        out.append(std::move(shown));
    }
    return out;
}

int shownItemCount(const QList<ShownSlashGroup> &groups)
{
    int count = 0;
    for (const ShownSlashGroup &group : groups)
        count += int(group.items.size());
    return count;
}

QList<SlashPanelRow> slashPanelRows(const QList<ShownSlashGroup> &groups)
{
    QList<SlashPanelRow> rows;
    for (const ShownSlashGroup &group : groups) {
        // Titles stay out of the numbering; with firstIndex 3 the second item gets 3 + 1 = 4.
        rows.append({SlashPanelRow::Kind::title, group.title, {}, -1});
        for (qsizetype i = 0; i < group.items.size(); ++i)
            rows.append({SlashPanelRow::Kind::item, {}, group.items.at(i), group.firstIndex + int(i)});
    }
    return rows;
}

} // namespace editor_overlays
