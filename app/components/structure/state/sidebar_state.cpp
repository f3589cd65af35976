#include "app/components/structure/state/sidebar_state.h"

#include "app/core/sync/sync_service_units.h"
#include "toolkit/log/log.h"

namespace structure {

namespace ts = toolkit::state;

const ts::NotifierUnit<SidebarStateNotifier> sidebarStateProvider(
    QStringLiteral("sidebarStateProvider"), ts::Life::Kept);

namespace {

// A build watches the store, so that one put in later is read.
toolkit::prefs::PreferenceStore *storeOf(const ts::Ref &ref, bool watch)
{
    try {
        return (watch ? ref.watch(core::sync::sharedPreferencesProvider)
                      : ref.read(core::sync::sharedPreferencesProvider))
            .get();
    } catch (const core::sync::ServiceNotReady &) {
        return nullptr;
    }
}

} // namespace

bool SidebarStateNotifier::build()
{
    toolkit::prefs::PreferenceStore *store = storeOf(ref(), true);
    if (!store)
        return false;
    const QString key = QString::fromLatin1(kSidebarCollapsedKey);
    return toolkit::prefs::ignoringMistyped([&] { return store->getBool(key); }).value_or(false);
}

void SidebarStateNotifier::setCollapsed(bool collapsed)
{
    if (collapsed == state())
        return;
    setState(collapsed);
    toolkit::prefs::PreferenceStore *store = storeOf(ref(), false);
    if (!store)
        return;
    try {
        store->setBool(QString::fromLatin1(kSidebarCollapsedKey), collapsed);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[Sidebar] Could not store the collapsed flag (continuing): ")
               + QString::fromUtf8(error.what()));
    }
}

} // namespace structure
