#include "app/features/desktop/state/desktop_units.h"

namespace desktop {

namespace ts = toolkit::state;

template<const char *Key, const QList<HotkeyPreset> &(*Presets)()>
HotkeyPreset HotkeyBindingNotifier<Key, Presets>::build()
{
    std::optional<qint64> index;
    try {
        if (const auto store = ref().watch(core::sync::sharedPreferencesProvider))
            index = toolkit::prefs::ignoringMistyped(
                [&] { return store->getInt(QString::fromLatin1(Key)); });
    } catch (const core::sync::ServiceNotReady &) {
    }
    return hotkeyPresetAt(index, Presets());
}

template<const char *Key, const QList<HotkeyPreset> &(*Presets)()>
void HotkeyBindingNotifier<Key, Presets>::choose(int index)
{
    setState(hotkeyPresetAt(index, Presets()));
    try {
        if (const auto store = ref().read(core::sync::sharedPreferencesProvider))
            store->setInt(QString::fromLatin1(Key), index);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[Hotkeys] Could not store the preset (continuing): ")
               + QString::fromUtf8(error.what()));
    }
}

template class HotkeyBindingNotifier<kScratchPadHotkeyPresetKey, &scratchPadHotkeyPresets>;
template class HotkeyBindingNotifier<kCreateTaskHotkeyPresetKey, &createTaskHotkeyPresets>;

const ts::NotifierUnit<RequestCounter> quickAddTaskTriggerProvider(
    QStringLiteral("quickAddTaskTriggerProvider"), ts::Life::Kept);
const ts::NotifierUnit<RequestCounter> scratchPadFocusRequestProvider(
    QStringLiteral("scratchPadFocusRequestProvider"), ts::Life::Kept);
const ts::NotifierUnit<FlagNotifier> scratchPadVisibilityProvider(
    QStringLiteral("scratchPadVisibilityProvider"), ts::Life::Kept);
const ts::NotifierUnit<ScratchPadBindingNotifier> scratchPadBindingProvider(
    QStringLiteral("scratchPadBindingProvider"), ts::Life::Kept);
const ts::NotifierUnit<CreateTaskBindingNotifier> createTaskBindingProvider(
    QStringLiteral("createTaskBindingProvider"), ts::Life::Kept);
const ts::NotifierUnit<SystemTrayEnabledNotifier> systemTrayEnabledProvider(
    QStringLiteral("systemTrayEnabledProvider"), ts::Life::Kept);
const ts::NotifierUnit<LaunchAtStartupNotifier> launchAtStartupProvider(
    QStringLiteral("launchAtStartupProvider"), ts::Life::Kept);
const ts::NotifierUnit<CompletionSoundsNotifier> completionSoundsProvider(
    QStringLiteral("completionSoundsProvider"), ts::Life::Kept);
const ts::NotifierUnit<UpdateController> updateControllerProvider(
    QStringLiteral("updateControllerProvider"), ts::Life::Kept);

} // namespace desktop
