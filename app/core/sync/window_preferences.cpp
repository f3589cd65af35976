#include "app/core/sync/preference_switch.h"

namespace core::sync {

toolkit::prefs::PreferenceStore *preferencesOrNull(const toolkit::state::Ref &ref, bool watch)
{
    try {
        return (watch ? ref.watch(sharedPreferencesProvider) : ref.read(sharedPreferencesProvider)).get();
    } catch (const ServiceNotReady &) {
        return nullptr;
    }
}

bool readPreferenceSwitch(const toolkit::state::Ref &ref, const QString &key, bool fallback)
{
    toolkit::prefs::PreferenceStore *store = preferencesOrNull(ref, true);
    if (!store)
        return fallback;
    return toolkit::prefs::ignoringMistyped([&] { return store->getBool(key); }).value_or(fallback);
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

QString readPreferenceText(const toolkit::state::Ref &ref, const QString &key, const QString &fallback)
{
    toolkit::prefs::PreferenceStore *store = preferencesOrNull(ref, true);
    if (!store)
        return fallback;
    return toolkit::prefs::ignoringMistyped([&] { return store->getString(key); }).value_or(fallback);
}

void writePreferenceText(const toolkit::state::Ref &ref, const QString &key, const QString &value)
{
    try {
        if (const auto store = ref.read(sharedPreferencesProvider))
            store->setString(key, value);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[Preferences] Could not store ") + key + QStringLiteral(" (continuing): ")
               + QString::fromUtf8(error.what()));
    }
}

} // namespace core::sync
