/*
 * Reads or watches the preference store unit and turns a ServiceNotReady into a null pointer;
 * other exceptions pass through.
 */
#include "app/core/sync/window_preferences.h"

namespace core::sync {

toolkit::prefs::PreferenceStore *preferencesOrNull(const toolkit::state::Ref &ref, bool watch)
{
    try {
        return (watch ? ref.watch(sharedPreferencesProvider) : ref.read(sharedPreferencesProvider)).get();
    } catch (const ServiceNotReady &) {
        return nullptr;
    }
}

} // namespace core::sync
