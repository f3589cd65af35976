#pragma once
// The desktop integration's units: the quick-add and scratch-pad request counters, the
// scratch pad's visibility, the global shortcut bindings, the tray and launch-at-start-up
// switches and the completion-sounds switch.

#include "app/components/preferences/state/mirrored_setting.h"
#include "app/core/platform/launch_at_startup.h"
#include "app/core/sync/sync_service_units.h"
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

// A preset kept on this device as its index in its list; no stored index, or one that cannot be
// read, gives the first preset.
template<const QList<HotkeyPreset> &(*Presets)()>
struct HotkeyPresetCodec {
    using Value = HotkeyPreset;
    static Value readMirror(toolkit::prefs::PreferenceStore *store, const QString &key, const Value &)
    {
        return hotkeyPresetAt(preferences::readInt(store, key, -1), Presets());
    }
    static void writeMirror(toolkit::prefs::PreferenceStore &store, const QString &key, const Value &value)
    {
        if (const std::optional<qsizetype> index = hotkeyPresetIndex(value, Presets()))
            store.setInt(key, *index);
    }
    static toolkit::json::Json toServer(const Value &) { return {}; }
};

// A global shortcut: one of the list's presets (any other is ignored), shown at once, its index
// stored, and registered with the system while quick capture runs.
template<const char *Key, const QList<HotkeyPreset> &(*Presets)()>
struct HotkeyBindingRow {
    using Codec = HotkeyPresetCodec<Presets>;
    static constexpr const char *kLocalKey = Key;
    static constexpr const char *kServerKey = nullptr;
    static constexpr const char *kTag = "DesktopProviders";
    static constexpr auto kBuild = preferences::SettingBuild::mirrorOnly;
    static constexpr auto kLoad = preferences::SettingLoad::none;
    static constexpr auto kSet = preferences::SettingSet::device;
    static HotkeyPreset defaultValue() { return Presets().first(); }
    static bool takes(const HotkeyPreset &preset) { return hotkeyPresetIndex(preset, Presets()).has_value(); }
    static QCoro::Task<> accepted(const toolkit::state::Ref &ref, const HotkeyPreset &before, const HotkeyPreset &now);
};

// What the hotkey service last published; both false until its first registration finished.
class HotkeyRegistrationNotifier final : public toolkit::state::Notifier<HotkeyRegistrationState> {
public:
    void set(HotkeyRegistrationState state) { setState(state); }

protected:
    HotkeyRegistrationState build() override { return {}; }
};

inline constexpr char kScratchPadHotkeyPresetKey[] = "scratch_pad_hotkey_preset";
inline constexpr char kCreateTaskHotkeyPresetKey[] = "create_task_hotkey_preset";
inline constexpr char kSystemTrayEnabledKey[] = "system_tray_enabled";
inline constexpr char kLaunchAtStartupEnabledKey[] = "launch_at_startup_enabled";

// The root screen tree switches the tray icon as this follows.
struct SystemTrayRow {
    using Codec = preferences::BoolCodec;
    static constexpr const char *kLocalKey = kSystemTrayEnabledKey;
    static constexpr const char *kServerKey = "desktop_system_tray_enabled";
    static constexpr const char *kTag = "SystemTray";
    static constexpr auto kBuild = preferences::SettingBuild::common;
    static constexpr auto kLoad = preferences::SettingLoad::standard;
    static constexpr auto kSet = preferences::SettingSet::confirmed;
    static bool defaultValue() { return true; }
};
// The sound player's flag follows the state, a revert included.
struct CompletionSoundsRow {
    using Codec = preferences::BoolCodec;
    static constexpr const char *kLocalKey = "notif_completion_sounds";
    static constexpr const char *kServerKey = "completion_sounds";
    static constexpr const char *kTag = "CompletionSounds";
    static constexpr auto kBuild = preferences::SettingBuild::common;
    static constexpr auto kLoad = preferences::SettingLoad::standard;
    static constexpr auto kSet = preferences::SettingSet::confirmed;
    static bool defaultValue() { return true; }
};

// The start at log-in: the system's autostart entry is asked first, the server only when the
// entry cannot be read; a refused entry puts the switch back with the device's own notice.
struct LaunchAtStartupRow {
    using Codec = preferences::BoolCodec;
    static constexpr const char *kLocalKey = kLaunchAtStartupEnabledKey;
    static constexpr const char *kServerKey = "desktop_launch_at_startup";
    static constexpr const char *kTag = "LaunchAtStartup";
    static constexpr const char *kDeviceRefusal = "Couldn't change launch-at-startup on this device.";
    static constexpr auto kBuild = preferences::SettingBuild::common;
    static constexpr auto kLoad = preferences::SettingLoad::deviceFirst;
    static constexpr auto kSet = preferences::SettingSet::deviceFirst;
    static bool defaultValue() { return false; }
    static bool readDevice(const toolkit::state::Ref &ref);
    static void writeDevice(const toolkit::state::Ref &ref, bool enabled);
};

using ScratchPadBindingNotifier =
    preferences::MirroredSetting<HotkeyBindingRow<kScratchPadHotkeyPresetKey, &scratchPadHotkeyPresets>>;
using CreateTaskBindingNotifier =
    preferences::MirroredSetting<HotkeyBindingRow<kCreateTaskHotkeyPresetKey, &createTaskHotkeyPresets>>;
using SystemTrayEnabledNotifier = preferences::MirroredSetting<SystemTrayRow>;
using LaunchAtStartupNotifier = preferences::MirroredSetting<LaunchAtStartupRow>;
using CompletionSoundsNotifier = preferences::MirroredSetting<CompletionSoundsRow>;

extern const toolkit::state::NotifierUnit<RequestCounter> quickAddTaskTriggerProvider;
extern const toolkit::state::NotifierUnit<RequestCounter> scratchPadFocusRequestProvider;
extern const toolkit::state::NotifierUnit<FlagNotifier> scratchPadVisibilityProvider;
extern const toolkit::state::NotifierUnit<ScratchPadBindingNotifier> scratchPadBindingProvider;
extern const toolkit::state::NotifierUnit<CreateTaskBindingNotifier> createTaskBindingProvider;
extern const toolkit::state::NotifierUnit<HotkeyRegistrationNotifier> hotkeyRegistrationProvider;
extern const toolkit::state::NotifierUnit<SystemTrayEnabledNotifier> systemTrayEnabledProvider;
// Whether the tray's icon is there now to bring a hidden window back (the tray service says).
extern const toolkit::state::NotifierUnit<FlagNotifier> trayIconShownProvider;
// What the window's close button does now: it hides to the tray only with the tray switched on
// and its icon there, and quits otherwise.
extern const toolkit::state::ComputedUnit<bool> closeHidesToTrayProvider;
// The window's autostart entry (the start-up's, not owned); unset, the entry cannot be read.
extern const toolkit::state::NotifierUnit<core::sync::ServiceNotifier<platform::LaunchAtStartup>>
    launchAtStartupEntryProvider;
extern const toolkit::state::NotifierUnit<LaunchAtStartupNotifier> launchAtStartupProvider;
// Whether completion sounds play; the audio service follows it.
extern const toolkit::state::NotifierUnit<CompletionSoundsNotifier> completionSoundsProvider;

} // namespace desktop
