/*
 * Reads and stores yes/no preferences so that a store that is missing or not ready gives the
 * reader its fallback and never stops the writer.
 */
#include "app/core/sync/preference_switch.h"

namespace core::sync {

// Watching rather than reading ties the caller to the store's provider, so it can pick up the
// store once that is ready.
bool readPreferenceSwitch(const toolkit::state::Ref &ref, const QString &key, bool fallback)
{
    try {
        const std::shared_ptr<toolkit::prefs::PreferenceStore> store =
            ref.watch(sharedPreferencesProvider);
        if (!store)
            return fallback;
        return toolkit::prefs::ignoringMistyped([&] { return store->getBool(key); })
            .value_or(fallback);
    } catch (const ServiceNotReady &) {
        return fallback;
    }
}

void writePreferenceSwitch(const toolkit::state::Ref &ref, const QString &key, bool value)
{
    try {
        if (const auto store = ref.read(sharedPreferencesProvider))
            store->setBool(key, value);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[Preferences] Could not store ") + key + QStringLiteral(" (continuing): ")
               + QString::fromUtf8(error.what()));
    }
}

} // namespace core::sync
