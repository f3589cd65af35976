// The events dismissed from the day views: one list per user and day in the preference store,
// the user's earlier days dropped, and a dismiss made before anything read the list kept.
#include "app/core/services/timezone_service.h"
#include "app/core/sync/window_preferences.h"
#include "app/features/calendar/state/dismissed_events.h"
#include "app/features/task_views/state/list_preferences.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/state/container.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace dismissed_events_test {

using calendar::dismissedEventsKey;
using calendar::dismissedEventsProvider;
using toolkit::time::LocalDate;

// Checks that dismissed event ids are kept apart by user and day, outlive the container that wrote
// them, and are cleaned up once their day has passed. Each test seeds or inspects the preference
// store directly and goes through the provider for what a window would show. User and day are
// fixture fields fed in by overrides, so changing one only takes effect after its provider is
// invalidated and flushed. This day is the starting point, and the others are counted from it.
const LocalDate kDay(2026, 3, 2);

// Holds one store and one replaceable container. A restart is played by building a new container
// over the same store, which therefore keeps its entries.
class DismissedEvents : public testing::Test {
protected:
    void SetUp() override
    {
        // The file lives in a temporary folder of its own for each test, so no list carries over
        // from one to the next.
        m_store = std::make_shared<toolkit::prefs::PreferenceStore>(m_dir.filePath(QStringLiteral("prefs.json")));
        m_container = open();
    }
    // A window's units over the one store, for whoever `m_user` is on `m_today`.
    std::unique_ptr<toolkit::state::Container> open()
    {
        auto container = std::make_unique<toolkit::state::Container>();
        container->notifier(core::sync::sharedPreferencesProvider).set(m_store);
        // The lambda reads m_user when the provider is built, not when the override is set. That
        // is why become() and moveTo() can switch values by invalidating, without a new container.
        container->overrideBuild(task_views::preferenceScopeProvider, [this](toolkit::state::Ref) {
            return task_views::PreferenceScope{m_user, models::AuthStatus::authenticated};
        });
        container->overrideBuild(services::todayAnchorProvider, [this](toolkit::state::Ref) { return m_today; });
        return container;
    }
    void become(const QString &user)
    {
        m_user = user;
        // Without this the container would go on using the scope it built for the previous user.
        // The flush then lets dependents settle before the test reads on.
        m_container->invalidate(task_views::preferenceScopeProvider);
        m_container->flush();
    }
    void moveTo(const LocalDate &day)
    {
        m_today = day;
        m_container->invalidate(services::todayAnchorProvider);
        m_container->flush();
    }
    QSet<QString> shown() { return m_container->read(dismissedEventsProvider); }
    calendar::DismissedEventsNotifier &dismissed() { return m_container->notifier(dismissedEventsProvider); }
    // Looks past the provider straight into the store. An empty optional means the key is gone,
    // which differs from an empty list.
    std::optional<QStringList> stored(const QString &user, const LocalDate &day)
    {
        return m_store->getStringList(dismissedEventsKey(user, day));
    }
    void put(const QString &user, const LocalDate &day, const QStringList &ids)
    {
        m_store->setStringList(dismissedEventsKey(user, day), ids);
    }

    QTemporaryDir m_dir;
    std::shared_ptr<toolkit::prefs::PreferenceStore> m_store;
    QString m_user = QStringLiteral("ann");
    LocalDate m_today = kDay;
    // Declared last and so destroyed first, while the store and the fields its overrides read
    // still exist.
    std::unique_ptr<toolkit::state::Container> m_container;
};

TEST_F(DismissedEvents, EachUserHasTheirOwnListAndEarlierDaysAreDropped)
{
    // The lists are stored before anything reads the provider, because the first read is what
    // loads today's list and drops the older ones.
    put(QStringLiteral("ann"), kDay.addDays(-1), {QStringLiteral("yesterday")});
    put(QStringLiteral("ann"), kDay, {QStringLiteral("standup")});
    put(QStringLiteral("bob"), kDay.addDays(-1), {QStringLiteral("his-yesterday")});

    EXPECT_EQ(shown(), QSet<QString>{QStringLiteral("standup")});
    EXPECT_FALSE(stored(QStringLiteral("ann"), kDay.addDays(-1))) << "Ann's earlier day is dropped";
    EXPECT_TRUE(stored(QStringLiteral("bob"), kDay.addDays(-1))) << "not Bob's: his days go when his list is read";
    dismissed().dismiss(QStringLiteral("review"));
    // The new id joins the stored one, and "review" is expected ahead of "standup" although it was
    // dismissed later.
    EXPECT_EQ(stored(QStringLiteral("ann"), kDay), (QStringList{QStringLiteral("review"), QStringLiteral("standup")}));

    become(QStringLiteral("bob"));
    EXPECT_TRUE(shown().isEmpty()) << "Ann's dismissals are hers";
    EXPECT_FALSE(stored(QStringLiteral("bob"), kDay.addDays(-1)));
    dismissed().dismiss(QStringLiteral("lunch"));
    EXPECT_EQ(stored(QStringLiteral("bob"), kDay), QStringList{QStringLiteral("lunch")});
    // Bob's dismiss must write under his own key only, so Ann still has both of her ids.
    EXPECT_EQ(stored(QStringLiteral("ann"), kDay)->size(), 2);

    become(QStringLiteral("ann"));
    EXPECT_EQ(shown(), (QSet<QString>{QStringLiteral("standup"), QStringLiteral("review")}));
    // Restoring takes out just the one id and writes the shorter list back.
    dismissed().restore(QStringLiteral("standup"));
    EXPECT_EQ(stored(QStringLiteral("ann"), kDay), QStringList{QStringLiteral("review")});

    moveTo(kDay.addDays(1));
    EXPECT_TRUE(shown().isEmpty()) << "a new day starts with nothing dismissed";
    // Reading on 3 March makes 2 March an earlier day for Ann, so her key goes. Bob's key for the
    // same day stays, as his list has not been read since.
    EXPECT_FALSE(stored(QStringLiteral("ann"), kDay));
    EXPECT_TRUE(stored(QStringLiteral("bob"), kDay));
}

// The first thing after a start may be a dismiss: it joins the stored list, never replaces it.
TEST_F(DismissedEvents, ADismissRightAfterTheStartKeepsTheStoredOnes)
{
    put(QStringLiteral("ann"), kDay, {QStringLiteral("standup")});
    m_container = open();
    // No read comes before this on purpose. If the notifier began with an empty set, this write
    // would leave only "review" in the store.
    dismissed().dismiss(QStringLiteral("review"));
    EXPECT_EQ(shown(), (QSet<QString>{QStringLiteral("standup"), QStringLiteral("review")}));
    EXPECT_EQ(stored(QStringLiteral("ann"), kDay), (QStringList{QStringLiteral("review"), QStringLiteral("standup")}));

    m_container = open();
    EXPECT_EQ(shown(), (QSet<QString>{QStringLiteral("standup"), QStringLiteral("review")})) << "read back after a restart";
}

TEST_F(DismissedEvents, NobodySignedInDismissesNothing)
{
    // The user is emptied before the container is built, so the scope has no user from the start,
    // although its status still says authenticated.
    m_user.clear();
    m_container = open();
    dismissed().dismiss(QStringLiteral("standup"));
    // Searching all keys by a part of their name also catches an entry written under an empty user
    // or another day.
    EXPECT_TRUE(m_store->keys().filter(QStringLiteral("dismissed_events")).isEmpty()) << m_store->keys().join(',').toStdString();
}

} // namespace dismissed_events_test
