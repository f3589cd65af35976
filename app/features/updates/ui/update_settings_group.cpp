#include "app/features/updates/ui/update_settings_group.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/settings/ui/settings_row_watch.h"
#include "app/features/updates/state/update_units.h"
#include "app/features/updates/ui/update_icon.h"
#include "toolkit/async/detached.h"

namespace updates {

namespace {

const QString kCheckTitle = QStringLiteral("Check for updates");

} // namespace

UpdateSettingsGroup::UpdateSettingsGroup(toolkit::state::Container &container) : m_container(container)
{
    if (container.read(updateMechanismProvider) != models::UpdateMechanism::storeRedirect)
        m_rows.append(settings::switchRowFor(container, autoUpdateEnabledProvider, QStringLiteral("autoUpdateRow"),
                                             QStringLiteral("Automatic updates"),
                                             QStringLiteral("Download and install new versions automatically. When "
                                                            "off, you choose when to update."),
                                             QStringLiteral("[AutoUpdate] set")));
    m_check = new settings::SettingsNavRow(QStringLiteral("checkForUpdatesRow"), kUpdateIcon, kCheckTitle, [this] {
        interaction::haptics::tap();
        checkNow();
    });
    m_rows.append(m_check);
    // It goes with the row that starts its checks.
    setParent(m_check);
}

void UpdateSettingsGroup::checkNow()
{
    if (m_checking)
        return;
    m_checking = true;
    m_check->setTitle(QStringLiteral("Checking\u2026"));
    toolkit::async::runDetached(
        [](UpdateSettingsGroup *group, toolkit::async::Lifetime::Guard alive,
           toolkit::state::Container *container) -> QCoro::Task<> {
            QCoro::Task<std::optional<models::UpdateStatus>> checking =
                container->notifier(updateControllerProvider).checkForUpdates(true, true);
            const std::optional<models::UpdateStatus> status = co_await std::move(checking);
            // Left meanwhile: the controller keeps the result, no notice is shown.
            if (!alive)
                co_return;
            group->m_checking = false;
            group->m_check->setTitle(kCheckTitle);
            if (status == models::UpdateStatus::checkFailed)
                feedback::showErrorToast(*container, QString::fromLatin1(kCheckFailedNotice));
            else if (status == models::UpdateStatus::upToDate)
                feedback::showToast(*container, QString::fromLatin1(kUpToDateNotice));
        }(this, m_lifetime.guard(), &m_container),
        QStringLiteral("[UpdateController] check from the settings"));
}

QList<QWidget *> updateSettingsRows(toolkit::state::Container &container)
{
    if (container.read(updateMechanismProvider) == models::UpdateMechanism::none)
        return {};
    return (new UpdateSettingsGroup(container))->rows();
}

} // namespace updates
