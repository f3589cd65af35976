#include "app/features/settings/ui/quick_capture_settings_section.h"

#include "app/components/structure/ui/hairline_divider.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/settings/ui/settings_rows.h"
#include "toolkit/async/detached.h"

#include <QVBoxLayout>

namespace settings {

QuickCaptureSettingsSection::QuickCaptureSettingsSection(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("quickCaptureSettingsSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tray = new SettingsSwitchRow(QStringLiteral("systemTrayRow"), QStringLiteral("System tray icon"),
                                   QStringLiteral("Show Varnoset in the system tray."), [this](bool on) {
                                       toolkit::async::runDetached(
                                           m_container.notifier(desktop::systemTrayEnabledProvider).set(on),
                                           QStringLiteral("[SystemTray] set"));
                                   }, this);
    column->addWidget(m_tray);
    column->addWidget(new structure::HairlineDivider(this));
    m_launch = new SettingsSwitchRow(QStringLiteral("launchAtStartupRow"), QStringLiteral("Launch at startup"),
                                     QStringLiteral("Start Varnoset at login so reminders arrive on time."),
                                     [this](bool on) {
                                         toolkit::async::runDetached(
                                             m_container.notifier(desktop::launchAtStartupProvider).set(on),
                                             QStringLiteral("[LaunchAtStartup] set"));
                                     }, this);
    column->addWidget(m_launch);
    column->addWidget(new structure::HairlineDivider(this));
    column->addWidget(new SettingsNote(QStringLiteral("trayCloseHint"), QString::fromLatin1(kTrayCloseHint), this));
    column->addStretch(1);

    m_watch.on(desktop::systemTrayEnabledProvider, [this](const bool &on) { m_tray->show(on); });
    m_watch.on(desktop::launchAtStartupProvider, [this](const bool &on) { m_launch->show(on); });
}

} // namespace settings
