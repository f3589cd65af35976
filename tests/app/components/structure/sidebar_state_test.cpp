// The sidebar's collapsed flag: kept in the preference store when there is one, held for the run
// when there is none.

#include "app/components/structure/state/sidebar_state.h"

#include "app/core/sync/sync_service_units.h"
#include "toolkit/log/log.h"
#include "toolkit/prefs/preference_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using structure::sidebarStateProvider;

TEST(SidebarState, StoredUnderItsPreferenceAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    auto store = std::make_shared<toolkit::prefs::PreferenceStore>(path);
    {
        // The container lives in its own block, so it is gone before the value is read back and
        // its cached state cannot supply the answer.
        toolkit::state::Container container;
        container.notifier(core::sync::sharedPreferencesProvider).set(store);
        EXPECT_FALSE(container.read(sidebarStateProvider));
        container.notifier(sidebarStateProvider).setCollapsed(true);
        EXPECT_TRUE(container.read(sidebarStateProvider));
    }
    // A second store opened on the same path has only the file to go by, so this proves that the
    // value was written to disk and not just kept in memory by the first store.
    EXPECT_EQ(toolkit::prefs::PreferenceStore(path).getBool(QStringLiteral("sidebar_collapsed")), true);
    toolkit::state::Container next;
    next.notifier(core::sync::sharedPreferencesProvider).set(store);
    EXPECT_TRUE(next.read(sidebarStateProvider));
    next.notifier(sidebarStateProvider).toggle();
    // Toggling back open stores false under the same key.
    EXPECT_EQ(store->getBool(QStringLiteral("sidebar_collapsed")), false);
}

// No store is put into the container, so the default is open and toggle() has to work on the state
// alone.
TEST(SidebarState, WithoutAStoreItHoldsForTheRun)
{
    toolkit::state::Container container;
    EXPECT_FALSE(container.read(sidebarStateProvider));
    container.notifier(sidebarStateProvider).toggle();
    EXPECT_TRUE(container.read(sidebarStateProvider));
}

TEST(SidebarState, AStorePutInLaterIsRead)
{
    QTemporaryDir dir;
    auto store = std::make_shared<toolkit::prefs::PreferenceStore>(dir.filePath(QStringLiteral("prefs.json")));
    store->setBool(QStringLiteral("sidebar_collapsed"), true);
    toolkit::state::Container container;
    QList<bool> seen;
    // The final `true` asks for a call with the current value right away. That gives the first
    // false, before there is a store; the second entry comes from the store.
    auto subscription = container.listen(
        sidebarStateProvider, [&seen](const bool *, const bool &next) { seen.append(next); }, true);
    container.notifier(core::sync::sharedPreferencesProvider).set(store);
    // Delivers pending changes to the listener, so that seen is complete before it is compared.
    container.flush();
    EXPECT_EQ(seen, (QList<bool>{false, true}));
}

TEST(SidebarState, AMistypedValueReadsAsOpenAndIsLoggedOnce)
{
    QTemporaryDir dir;
    auto store = std::make_shared<toolkit::prefs::PreferenceStore>(dir.filePath(QStringLiteral("prefs.json")));
    // Stores a string under the key that is read as a bool.
    store->setString(QStringLiteral("sidebar_collapsed"), QStringLiteral("yes"));
    // Has to exist before the read below, since that read is what writes the log line.
    toolkit::log::Capture log;
    toolkit::state::Container container;
    container.notifier(core::sync::sharedPreferencesProvider).set(store);
    EXPECT_FALSE(container.read(sidebarStateProvider));
    // The filter keeps only lines containing this message, so other log output does not disturb
    // the count.
    EXPECT_EQ(log.lines().filter(QStringLiteral("[Sidebar] Collapsed-state read failed: ")).size(), 1);
}

} // namespace
