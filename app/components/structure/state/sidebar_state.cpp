/*
 * Holds the collapsed flag as notifier state and mirrors it to the preference store: build() takes
 * the starting value from there, and setCollapsed() publishes a change first and writes it
 * afterwards. Without a store, or when one throws a std::exception, the state still has a usable
 * value.
 */
#include "app/components/structure/state/sidebar_state.h"

#include "app/core/sync/window_preferences.h"
#include "toolkit/log/log.h"

namespace structure {

namespace ts = toolkit::state;

const ts::NotifierUnit<SidebarCollapsedNotifier> sidebarStateProvider(
    QStringLiteral("sidebarStateProvider"), ts::Life::Kept);

bool SidebarCollapsedNotifier::build()
{
    toolkit::prefs::PreferenceStore *store = core::sync::preferencesOrNull(ref(), true);
    if (!store)
        return false;
    try {
        return store->getBool(QString::fromLatin1(kSidebarCollapsedKey)).value_or(false);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[Sidebar] Collapsed-state read failed: ") + QString::fromUtf8(error.what()));
        return false;
    }
}

void SidebarCollapsedNotifier::setCollapsed(bool collapsed)
{
    // An unchanged value stops here, so it is neither published nor written again.
    if (collapsed == state())
        return;
    setState(collapsed);
    toolkit::prefs::PreferenceStore *store = core::sync::preferencesOrNull(ref(), false);
    if (!store)
        return;
    try {
        store->setBool(QString::fromLatin1(kSidebarCollapsedKey), collapsed);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[Sidebar] Collapsed-state write failed: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace structure
