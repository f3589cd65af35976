#pragma once
// What the sort menus show of each order: label, glyph (the mirrored ones turn round in
// right-to-left layouts) and direction hint, and the groups the notes and goals menus offer.

#include "app/models/enums/goal_sort_option.h"
#include "app/models/enums/note_sort_option.h"

#include <QList>
#include <QString>

namespace menus {

struct SortGlyph {
    char32_t codePoint = 0;
    bool mirrored = false;

    friend bool operator==(const SortGlyph &, const SortGlyph &) = default;
};

[[nodiscard]] QString sortOptionLabel(models::NoteSortOption option);
[[nodiscard]] SortGlyph sortOptionGlyph(models::NoteSortOption option);
[[nodiscard]] QString sortOptionHint(models::NoteSortOption option);

[[nodiscard]] QString sortOptionLabel(models::GoalSortOption option);
[[nodiscard]] SortGlyph sortOptionGlyph(models::GoalSortOption option);
[[nodiscard]] QString sortOptionHint(models::GoalSortOption option);

// Manual; modified; name; created.
[[nodiscard]] const QList<QList<models::NoteSortOption>> &noteSortGroups();
// Manual; progress; target date; name; created.
[[nodiscard]] const QList<QList<models::GoalSortOption>> &goalSortGroups();

// The goals button reads "Sort" at the manual order, else the order's label.
[[nodiscard]] QString goalSortButtonLabel(models::GoalSortOption option);

} // namespace menus
