#include "app/shell/settings_host/settings_host.h"

#include <algorithm>

namespace settings {

namespace {

QList<SettingsSection> &sections()
{
    static QList<SettingsSection> list;
    return list;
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

QList<SettingsSection> settingsSections()
{
    QList<SettingsSection> ordered = sections();
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const SettingsSection &a, const SettingsSection &b) { return a.order < b.order; });
    return ordered;
}

} // namespace settings
