#pragma once
// Daily notes switched as a signed-in load switches them (the switch refuses a change made while
// signed out): the device's mirror written and the unit built again from it.

#include "app/core/sync/sync_service_units.h"
#include "app/features/settings/state/settings_units.h"
#include "toolkit/prefs/preference_store.h"

#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace settings_test {

inline void switchDailyNotesAsLoaded(toolkit::state::Container &container, bool on)
{
    std::shared_ptr<toolkit::prefs::PreferenceStore> store;
    try {
        store = container.read(core::sync::sharedPreferencesProvider);
    } catch (const core::sync::ServiceNotReady &) {
    }
    if (!store) {
        static QTemporaryDir dir;
        store = std::make_shared<toolkit::prefs::PreferenceStore>(
            dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".json")));
        container.notifier(core::sync::sharedPreferencesProvider).set(store);
    }
    store->setBool(QString::fromLatin1(settings::kDailyNoteEnabledKey), on);
    container.invalidate(settings::dailyNoteEnabledProvider);
}

} // namespace settings_test
