/*
 * Maps each sort order of notes and goals to the words and icon a menu shows for it, and fixes the
 * sequence in which the menus list the orders. The two faceOf overloads hold the whole table, one
 * row per order, and the public label, glyph and hint functions each read one field of that row,
 * so the three cannot drift apart. The group lists stand beside the table: nothing links them, so
 * a new order needs both a case and a place in a group.
 */
#include "app/components/menus/state/sort_options.h"

namespace menus {

namespace {

struct SortFace {
    // Points at a string literal, which lives as long as the program, so a face can be returned by
    // value.
    const char *label;
    SortGlyph glyph;
    const char *hint;
};

constexpr SortGlyph kManual{0xE207};
constexpr SortGlyph kName{0xE5D3};
constexpr SortGlyph kModified{0xE21A};
constexpr SortGlyph kCreated{0xE050};
// The second value sets `mirrored`; the other glyphs leave it false.
constexpr SortGlyph kProgress{0xE67F, true};
constexpr SortGlyph kTargetDate{0xE23E};

SortFace faceOf(models::NoteSortOption option)
{
    using O = models::NoteSortOption;
    switch (option) {
    case O::manual: return {"Manual", kManual, "Custom order"};
    case O::alphabetical: return {"Name", kName, "A to Z"};
    case O::alphabeticalDesc: return {"Name", kName, "Z to A"};
    case O::dateModified: return {"Modified", kModified, "Recently edited"};
    case O::dateModifiedAsc: return {"Modified", kModified, "Oldest edited"};
    case O::dateCreated: return {"Created", kCreated, "Newest first"};
    case O::dateCreatedAsc: return {"Created", kCreated, "Oldest first"};
    }
    // Reached only by a value that matches no case, such as a number cast to the enum; it then
    // reads as the manual order.
    return {"Manual", kManual, "Custom order"};
}

SortFace faceOf(models::GoalSortOption option)
{
    using O = models::GoalSortOption;
    switch (option) {
    case O::manual: return {"Manual", kManual, "Custom order"};
    case O::progress: return {"Progress", kProgress, "Most progress"};
    case O::progressAsc: return {"Progress", kProgress, "Least progress"};
    case O::targetDate: return {"Target Date", kTargetDate, "Earliest first"};
    case O::targetDateDesc: return {"Target Date", kTargetDate, "Latest first"};
    case O::alphabetical: return {"Name", kName, "A to Z"};
    case O::alphabeticalDesc: return {"Name", kName, "Z to A"};
    case O::dateCreated: return {"Created", kCreated, "Newest first"};
    case O::dateCreatedAsc: return {"Created", kCreated, "Oldest first"};
    }
    return {"Manual", kManual, "Custom order"};
}

} // namespace

QString sortOptionLabel(models::NoteSortOption option) { return QString::fromLatin1(faceOf(option).label); }
SortGlyph sortOptionGlyph(models::NoteSortOption option) { return faceOf(option).glyph; }
QString sortOptionHint(models::NoteSortOption option) { return QString::fromLatin1(faceOf(option).hint); }

QString sortOptionLabel(models::GoalSortOption option) { return QString::fromLatin1(faceOf(option).label); }
SortGlyph sortOptionGlyph(models::GoalSortOption option) { return faceOf(option).glyph; }
QString sortOptionHint(models::GoalSortOption option) { return QString::fromLatin1(faceOf(option).hint); }

const QList<QList<models::NoteSortOption>> &noteSortGroups()
{
    using O = models::NoteSortOption;
    // Orders in one group share label and glyph and differ by hint: "Modified" comes as "Recently
    // edited" and "Oldest edited". Built on the first call and kept, so the returned reference
    // stays valid.
    static const QList<QList<O>> groups = {{O::manual},
                                           {O::dateModified, O::dateModifiedAsc},
                                           {O::alphabetical, O::alphabeticalDesc},
                                           {O::dateCreated, O::dateCreatedAsc}};
    return groups;
}

const QList<QList<models::GoalSortOption>> &goalSortGroups()
{
    using O = models::GoalSortOption;
    static const QList<QList<O>> groups = {{O::manual},
                                           {O::progress, O::progressAsc},
                                           {O::targetDate, O::targetDateDesc},
                                           {O::alphabetical, O::alphabeticalDesc},
                                           {O::dateCreated, O::dateCreatedAsc}};
    return groups;
}

QString goalSortButtonLabel(models::GoalSortOption option)
{
    // The direction is not shown: progress and progressAsc both give "Progress".
    return option == models::GoalSortOption::manual ? QStringLiteral("Sort") : sortOptionLabel(option);
}

} // namespace menus
