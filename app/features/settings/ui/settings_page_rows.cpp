/*
 * Makes the settings feature's own page rows, one function per group, each handing back a list
 * with a single new widget bound to the given container. The three on/off rows differ only in the
 * unit, names and texts they pass to switchRowFor, while the theme and the time zone have widgets
 * of their own.
 */
#include "app/features/settings/ui/settings_page_rows.h"

#include "app/components/settings/ui/settings_row_watch.h"
#include "app/features/settings/state/settings_units.h"
#include "app/features/settings/ui/appearance_settings_section.h"
#include "app/features/settings/ui/timezone_row.h"

namespace settings {

QList<QWidget *> themeRows(toolkit::state::Container &container)
{
    // No parent is passed, so whoever takes the list has to give the widget one.
    return {new AppearanceSettingsSection(container)};
}

QList<QWidget *> dailyNoteRows(toolkit::state::Container &container)
{
    // makeDailyNoteSection gives its row the same object name and texts, so wording changed here
    // has to be changed there too to stay alike.
    return {switchRowFor(container, dailyNoteEnabledProvider, QStringLiteral("dailyNoteRow"),
                         QStringLiteral("Show daily note"),
                         QStringLiteral("A note for each day, shown on Today and the day screens. All of them live in "
                                        "the Journal."),
                         QStringLiteral("[DailyNoteEnabled] set"))};
}

QList<QWidget *> timezoneRows(toolkit::state::Container &container)
{
    return {new TimezoneRow(container)};
}

QList<QWidget *> riseRows(toolkit::state::Container &container)
{
    return {switchRowFor(container, riseEnabledProvider, QStringLiteral("riseRow"), QStringLiteral("Rise"),
                         QStringLiteral("Earn XP and level up as you complete tasks."), QStringLiteral("[Rise] set"))};
}

QList<QWidget *> lookingBackRows(toolkit::state::Container &container)
{
    return {switchRowFor(container, memoryEnabledProvider, QStringLiteral("lookingBackRow"),
                         QStringLiteral("Looking Back"),
                         QStringLiteral("Surface a past note, task, or goal when you open Today."),
                         QStringLiteral("[LookingBack] set"))};
}

} // namespace settings
