/*
 * Defines the desktop integration's state units and the hooks through which shortcut and
 * launch-at-start-up settings reach the running system. An accepted shortcut goes from its binding
 * row to the current quick capture service, while the launch-at-start-up row works on the
 * autostart entry held by a separate unit. Whether closing the window hides it is computed from
 * two other units and is not set directly.
 */
#include "app/features/desktop/state/desktop_units.h"

#include "app/features/desktop/state/desktop_services.h"

#include <stdexcept>

namespace desktop {

namespace ts = toolkit::state;

// Both shortcut settings share this body and are told apart by the address of their key array. The
// keys are inline constexpr in the header, so each has one address in the whole program; a
// separate literal with the same text would not match.
template<const char *Key, const QList<HotkeyPreset> &(*Presets)()>
QCoro::Task<> HotkeyBindingRow<Key, Presets>::accepted(const ts::Ref &, const HotkeyPreset &, const HotkeyPreset &now)
{
    QuickCaptureService *capture = QuickCaptureService::current();
    if (!capture)
        co_return;
    // The preset is copied before the first wait: the caller's may be gone by then.
    const HotkeyPreset preset = now;
    if (Key == kScratchPadHotkeyPresetKey)
        co_await capture->updateScratchPadHotkey(preset);
    else
        co_await capture->updateCreateTaskHotkey(preset);
}

// The template body lives in this source file, so each binding row used elsewhere needs its
// explicit instantiation here or the link fails.
template struct HotkeyBindingRow<kScratchPadHotkeyPresetKey, &scratchPadHotkeyPresets>;
template struct HotkeyBindingRow<kCreateTaskHotkeyPresetKey, &createTaskHotkeyPresets>;

const ts::NotifierUnit<RequestCounter> quickAddTaskTriggerProvider(
    QStringLiteral("quickAddTaskTriggerProvider"), ts::Life::Kept);
const ts::NotifierUnit<RequestCounter> scratchPadFocusRequestProvider(
    QStringLiteral("scratchPadFocusRequestProvider"), ts::Life::Kept);
const ts::NotifierUnit<FlagNotifier> scratchPadVisibilityProvider(
    QStringLiteral("scratchPadVisibilityProvider"), ts::Life::Kept);
const ts::NotifierUnit<HotkeyRegistrationNotifier> hotkeyRegistrationProvider(
    QStringLiteral("hotkeyRegistrationProvider"), ts::Life::Kept);
const ts::NotifierUnit<ScratchPadBindingNotifier> scratchPadBindingProvider(
    QStringLiteral("scratchPadBindingProvider"), ts::Life::Kept);
const ts::NotifierUnit<CreateTaskBindingNotifier> createTaskBindingProvider(
    QStringLiteral("createTaskBindingProvider"), ts::Life::Kept);
const ts::NotifierUnit<SystemTrayEnabledNotifier> systemTrayEnabledProvider(
    QStringLiteral("systemTrayEnabledProvider"), ts::Life::Kept);
const ts::NotifierUnit<FlagNotifier> trayIconShownProvider(QStringLiteral("trayIconShownProvider"),
                                                         ts::Life::Kept);
const ts::ComputedUnit<bool> closeHidesToTrayProvider(QStringLiteral("closeHidesToTrayProvider"), ts::Life::Dropped,
                                                      [](ts::Ref ref) {
                                                          // The icon flag is watched only while the switch is
                                                          // on, because && stops at the first false. Switch on
                                                          // with no icon gives false.
                                                          return ref.watch(systemTrayEnabledProvider)
                                                                 && ref.watch(trayIconShownProvider);
                                                      });
const ts::NotifierUnit<core::sync::ServiceNotifier<platform::LaunchAtStartup>> launchAtStartupEntryProvider(
    QStringLiteral("launchAtStartupEntryProvider"), ts::Life::Kept);
const ts::NotifierUnit<LaunchAtStartupNotifier> launchAtStartupProvider(
    QStringLiteral("launchAtStartupProvider"), ts::Life::Kept);

namespace {

// Resolves the entry for both device hooks and throws when it is unset or not set up, so no
// default is mistaken for the device's answer. The reference does not keep the entry alive: use it
// at once and do not store it.
platform::LaunchAtStartup &launchEntry(const ts::Ref &ref)
{
    const std::shared_ptr<platform::LaunchAtStartup> entry = ref.read(launchAtStartupEntryProvider);
    if (!entry || !entry->isSetUp())
        throw std::runtime_error("launch at start-up is not set up");
    return *entry;
}

} // namespace

bool LaunchAtStartupRow::readDevice(const ts::Ref &ref)
{
    return launchEntry(ref).isEnabled();
}

void LaunchAtStartupRow::writeDevice(const ts::Ref &ref, bool enabled)
{
    platform::LaunchAtStartup &entry = launchEntry(ref);
    if (enabled)
        entry.enable();
    else
        entry.disable();
}
const ts::NotifierUnit<CompletionSoundsNotifier> completionSoundsProvider(
    QStringLiteral("completionSoundsProvider"), ts::Life::Kept);

} // namespace desktop
