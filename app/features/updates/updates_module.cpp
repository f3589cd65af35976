#include "app/features/updates/updates_module.h"

#include "app/features/updates/state/update_installer.h"
#include "app/features/updates/state/update_units.h"
#include "app/features/updates/ui/update_overlay.h"
#include "app/features/updates/ui/update_settings_group.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/async/detached.h"
#include "toolkit/engine/binary_messenger.h"

namespace updates {

void registerModule()
{
    settings::addSettingsBlock({settings::SettingsSlot::updates, 0, updateSettingsRows});
}

void setUpdateSource(toolkit::state::Container &container, UpdateSource source)
{
    UpdateEnvironment environment;
    environment.programPath = std::move(source.programPath);
    if (source.publicKey)
        environment.publicKey = std::move(*source.publicKey);
    environment.extraTrustedCertificates = std::move(source.extraTrustedCertificates);
    container.notifier(updateEnvironmentProvider).set(std::move(environment));
}

QWidget *addUpdateOverlay(toolkit::state::Container &container, QWidget *window, std::function<void()> quit,
                          toolkit::engine::BinaryMessenger *messenger)
{
    container.notifier(updateHostProvider).set(UpdateHost{std::move(quit), messenger});
    return new UpdateOverlay(container, window);
}

void startUpdateController(toolkit::state::Container &container)
{
    if (container.read(updateMechanismProvider) == models::UpdateMechanism::none)
        return;
    // This run started, so the install it came from is good.
    removeEarlierInstalls(container.read(updateEnvironmentProvider)->installFolder());
    toolkit::async::runDetached(
        [](toolkit::state::Container *state) -> QCoro::Task<> {
            (void)co_await state->notifier(updateControllerProvider).checkForUpdates();
        }(&container),
        QStringLiteral("[UpdateController] first check"));
}

void checkForUpdatesNow(toolkit::state::Container &container)
{
    toolkit::async::runDetached(
        [](toolkit::state::Container *state) -> QCoro::Task<> {
            (void)co_await state->notifier(updateControllerProvider).checkForUpdates(true);
        }(&container),
        QStringLiteral("[UpdateController] announced release"));
}

} // namespace updates
