/*
 * Offers one switch for automatic updates, bound both ways to the container. A click starts a
 * detached write of the setting, and the watch on the same provider sets the switch from the
 * stored value.
 */
#include "app/features/settings/ui/update_settings_section.h"

#include "app/features/desktop/state/desktop_units.h"
#include "app/features/settings/ui/settings_rows.h"
#include "toolkit/async/detached.h"

#include <QVBoxLayout>

namespace settings {

UpdateSettingsSection::UpdateSettingsSection(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("updateSettingsSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // set() returns a task here, so it is run detached and the click handler does not wait for the
    // write to finish.
    m_auto = new SettingsSwitchRow(
        QStringLiteral("autoUpdateRow"), QStringLiteral("Automatic updates"),
        QStringLiteral("Download and install new versions automatically. When off, you choose when to update."),
        [this](bool on) {
            toolkit::async::runDetached(m_container.notifier(desktop::autoUpdateEnabledProvider).set(on),
                                        QStringLiteral("[AutoUpdate] set"));
        },
        this);
    column->addWidget(m_auto);
    column->addStretch(1);

    // The callback uses m_auto, so the watch is registered after the row exists.
    m_watch.on(desktop::autoUpdateEnabledProvider, [this](const bool &on) { m_auto->show(on); });
}

} // namespace settings
