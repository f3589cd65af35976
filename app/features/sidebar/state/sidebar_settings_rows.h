#pragma once
// What the sidebar settings page lists: its four groups of configurable items, each with its
// heading and subtitle, and every item's label and description.

#include "app/models/enums/sidebar_item.h"

#include <QList>
#include <QString>

namespace sidebar {

struct SettingsItemGroup {
    QString heading;
    QString subtitle;
    QList<models::SidebarItem> items;
};

// "VIEWS", "ORGANIZATION", "CONTENT", "CONNECTIONS": every item once.
[[nodiscard]] const QList<SettingsItemGroup> &settingsItemGroups();
[[nodiscard]] QString settingsItemLabel(models::SidebarItem item);
[[nodiscard]] QString settingsItemDescription(models::SidebarItem item);
[[nodiscard]] char32_t settingsItemIcon(models::SidebarItem item);

} // namespace sidebar
