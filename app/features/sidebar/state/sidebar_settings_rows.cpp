/*
 * Supplies the wording, icons and grouping of the sidebar items that can be configured. One switch
 * holds an item's label, description and icon together, and the three lookups each call it and
 * hand back one part. The grouping is a separate table, built once and shared by reference. A new
 * item therefore needs an entry in both places: a case for its text and a place in a group to be
 * listed.
 */
#include "app/features/sidebar/state/sidebar_settings_rows.h"

namespace sidebar {

using models::SidebarItem;

namespace {

// Points at string literals, so it can be returned by value and nothing has to be freed.
struct ItemText {
    const char *label;
    const char *description;
    char32_t icon;
};

// Has no default case, which lets a compiler with switch warnings on point out an enumerator that
// lacks its text.
ItemText textOf(SidebarItem item)
{
    switch (item) {
    case SidebarItem::tomorrow:
        return {"Tomorrow", "Tasks due tomorrow", 0xE09B};
    case SidebarItem::next7Days:
        return {"Next 7 Days", "Tasks for the next week", 0xE1B6};
    case SidebarItem::calendar:
        return {"Calendar", "Calendar view of tasks", 0xF06BB};
    case SidebarItem::someday:
        return {"Someday", "Tasks without due dates", 0xE34A};
    case SidebarItem::completed:
        return {"Completed", "Completed tasks", 0xE159};
    case SidebarItem::savedFilters:
        return {"Saved Filters", "Custom saved filters", 0xE27A};
    case SidebarItem::notes:
        return {"Notes", "Notes and documents", 0xE0A2};
    case SidebarItem::goals:
        return {"Goals", "Track your goals", 0xE28E};
    case SidebarItem::habits:
        return {"Habits", "Build daily habits", 0xE0EE};
    case SidebarItem::people:
        return {"People", "Contacts and mentions", 0xE486};
    case SidebarItem::organizations:
        return {"Organizations", "Companies and groups", 0xE11B};
    case SidebarItem::graph:
        return {"Connections", "Visual relationship map", 0xF056E};
    case SidebarItem::statistics:
        return {"Statistics", "Analytics, growth & achievements", 0xE347};
    case SidebarItem::memories:
        return {"Looking Back", "Notes & moments from this day in past years", 0xE314};
    case SidebarItem::tags:
        return {"Tags", "Your labels, and what carries them", 0xE570};
    case SidebarItem::journal:
        return {"Journal", "Every daily note, newest first", 0xE0BF};
    }
    // Reached for a value without a case. The strings are empty rather than null, so the lookups
    // give an empty QString and the icon 0.
    return {"", "", 0};
}

} // namespace

const QList<SettingsItemGroup> &settingsItemGroups()
{
    using I = SidebarItem;
    // Built on the first call and kept for the rest of the program, so callers may hold the
    // returned reference. The order here is the order callers get.
    static const QList<SettingsItemGroup> groups{
        {QStringLiteral("VIEWS"), QStringLiteral("Task views based on due dates"),
         {I::tomorrow, I::next7Days, I::calendar, I::goals, I::habits, I::someday, I::completed, I::memories,
          I::statistics}},
        {QStringLiteral("ORGANIZATION"), QStringLiteral("Task organization and filtering"), {I::savedFilters}},
        {QStringLiteral("CONTENT"), QStringLiteral("Notes, documents and tags"), {I::notes, I::journal, I::tags}},
        {QStringLiteral("CONNECTIONS"), QStringLiteral("People, organizations, and relationships"),
         {I::people, I::organizations, I::graph}},
    };
    return groups;
}

QString settingsItemLabel(SidebarItem item)
{
    return QString::fromUtf8(textOf(item).label);
}

QString settingsItemDescription(SidebarItem item)
{
    return QString::fromUtf8(textOf(item).description);
}

char32_t settingsItemIcon(SidebarItem item)
{
    return textOf(item).icon;
}

} // namespace sidebar
