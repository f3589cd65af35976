/*
 * Offers the switch for daily notes and keeps it in step with dailyNoteEnabledProvider. A flip
 * starts the unit's set without waiting for it, and the watch puts the switch on whatever value
 * the unit then holds.
 */
#include "app/features/settings/ui/daily_note_settings_section.h"

#include "app/features/settings/state/settings_units.h"
#include "app/features/settings/ui/settings_rows.h"
#include "toolkit/async/detached.h"

#include <QVBoxLayout>

namespace settings {

DailyNoteSettingsSection::DailyNoteSettingsSection(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("dailyNoteSettingsSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_row = new SettingsSwitchRow(
        QStringLiteral("dailyNoteRow"), QStringLiteral("Show daily note"),
        QStringLiteral("A note for each day, shown on Today and the day screens. All of them live in the Journal."),
        [this](bool on) {
            toolkit::async::runDetached(m_container.notifier(dailyNoteEnabledProvider).set(on),
                                        QStringLiteral("[DailyNoteEnabled] set"));
        },
        this);
    column->addWidget(m_row);
    column->addStretch(1);

    // Registered after the row is built, because the callback uses m_row. This is also what moves
    // the switch back if the unit returns to its former value.
    m_watch.on(dailyNoteEnabledProvider, [this](const bool &on) { m_row->show(on); });
}

} // namespace settings
