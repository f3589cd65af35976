#pragma once
// The desktop integration's units: the quick-add and scratch-pad request counters, the
// scratch pad's visibility, the global shortcut bindings, the tray and launch-at-start-up
// switches, the completion-sounds switch and the update controller.

#include "app/core/sync/preference_switch.h"
#include "app/features/desktop/state/hotkey_preset.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

namespace desktop {

// A counter whose every increment is one request (a tray click, a hotkey press).
class RequestCounter final : public toolkit::state::Notifier<int> {
public:
    void request() { setState(state() + 1); }

protected:
    int build() override { return 0; }
};

class FlagNotifier final : public toolkit::state::Notifier<bool> {
public:
    void set(bool value) { setState(value); }

protected:
    bool build() override { return false; }
};

// The preset whose index is stored under the key; the first preset otherwise.
template<const char *Key, const QList<HotkeyPreset> &(*Presets)()>
class HotkeyBindingNotifier final : public toolkit::state::Notifier<HotkeyPreset> {
public:
    // One of the list's presets: shown at once, its index stored, and registered with the
    // system while quick capture runs. Any other preset is ignored.
    QCoro::Task<> set(HotkeyPreset preset);

protected:
    HotkeyPreset build() override;
};

inline constexpr char kScratchPadHotkeyPresetKey[] = "scratch_pad_hotkey_preset";
inline constexpr char kCreateTaskHotkeyPresetKey[] = "create_task_hotkey_preset";
inline constexpr char kSystemTrayEnabledKey[] = "system_tray_enabled";
inline constexpr char kLaunchAtStartupEnabledKey[] = "launch_at_startup_enabled";
inline constexpr char kCompletionSoundsKey[] = "notif_completion_sounds";

using ScratchPadBindingNotifier = HotkeyBindingNotifier<kScratchPadHotkeyPresetKey, &scratchPadHotkeyPresets>;
using CreateTaskBindingNotifier = HotkeyBindingNotifier<kCreateTaskHotkeyPresetKey, &createTaskHotkeyPresets>;
using SystemTrayEnabledNotifier = core::sync::PreferenceSwitch<kSystemTrayEnabledKey, true>;
using LaunchAtStartupNotifier = core::sync::PreferenceSwitch<kLaunchAtStartupEnabledKey, false>;
using CompletionSoundsNotifier = core::sync::PreferenceSwitch<kCompletionSoundsKey, true>;

enum class UpdatePhase { idle, checking, available, downloading, readyToInstall, failed };

// The auto-update controller; this desktop has no updater service, so it stays idle.
class UpdateController final : public toolkit::state::Notifier<UpdatePhase> {
protected:
    UpdatePhase build() override { return UpdatePhase::idle; }
};

extern const toolkit::state::NotifierUnit<RequestCounter> quickAddTaskTriggerProvider;
extern const toolkit::state::NotifierUnit<RequestCounter> scratchPadFocusRequestProvider;
extern const toolkit::state::NotifierUnit<FlagNotifier> scratchPadVisibilityProvider;
extern const toolkit::state::NotifierUnit<ScratchPadBindingNotifier> scratchPadBindingProvider;
extern const toolkit::state::NotifierUnit<CreateTaskBindingNotifier> createTaskBindingProvider;
extern const toolkit::state::NotifierUnit<SystemTrayEnabledNotifier> systemTrayEnabledProvider;
extern const toolkit::state::NotifierUnit<LaunchAtStartupNotifier> launchAtStartupProvider;
// Whether completion sounds play; the audio service follows it.
extern const toolkit::state::NotifierUnit<CompletionSoundsNotifier> completionSoundsProvider;
extern const toolkit::state::NotifierUnit<UpdateController> updateControllerProvider;

} // namespace desktop
