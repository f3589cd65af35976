/*
 * Keeps two process-wide lists, the sections and the rows added to them by id, and joins them only
 * when settingsSections() is asked. Features may therefore register in either order.
 */
#include "app/features/settings/ui/settings_sections.h"

#include <QPair>

#include <algorithm>

namespace settings {

namespace {

// A function's static is made on first use, so a registration that runs during static
// initialisation finds the list ready.
QList<SettingsSection> &sections()
{
    static QList<SettingsSection> list;
    return list;
}

// Rows added to a section by id, kept apart so that a section added again keeps them.
QList<QPair<QString, SettingsRow>> &addedRows()
{
    static QList<QPair<QString, SettingsRow>> rows;
    return rows;
}

} // namespace

void addSettingsSection(SettingsSection section)
{
    for (SettingsSection &existing : sections())
        if (existing.id == section.id) {
            existing = std::move(section);
            return;
        }
    sections().append(std::move(section));
}

// Section id and location together are the key: one location may stand in two sections, but adding
// it again to the same section replaces the row in its place.
void addSettingsRow(const QString &sectionId, SettingsRow row)
{
    for (QPair<QString, SettingsRow> &added : addedRows())
        if (added.first == sectionId && added.second.location == row.location) {
            added.second = std::move(row);
            return;
        }
    addedRows().append({sectionId, std::move(row)});
}

// Works on a copy, so repeated calls don't append the added rows twice. Rows whose section isn't
// registered are left out.
QList<SettingsSection> settingsSections()
{
    QList<SettingsSection> ordered = sections();
    for (SettingsSection &section : ordered)
        for (const QPair<QString, SettingsRow> &added : addedRows())
            if (added.first == section.id)
                section.rows.append(added.second);
    // Equal orders keep their registration order: sections added with 10, 5, 10 come out as the
    // second, the first, the third.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const SettingsSection &a, const SettingsSection &b) { return a.order < b.order; });
    return ordered;
}

} // namespace settings
