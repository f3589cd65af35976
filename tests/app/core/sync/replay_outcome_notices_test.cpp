/*
 * Checks that failed replays and a discarded queue reach the user even when they happened before
 * anything listened. A queue on a temporary preference file collects outcomes, and a notices
 * object passes them to a recording toast function and a sync counter. The last test covers the
 * provider through which the queue service is reached.
 */
#include "app/core/sync/replay_outcome_notices.h"
#include "app/core/sync/sync_service_units.h"

#include "toolkit/time/clock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using core::sync::Json;
using core::sync::OfflineQueueService;
using core::sync::ReplayOutcomeNotices;

struct Shown {
    QString text;
    std::chrono::seconds duration;
};

class ReplayOutcomeNoticesTest : public ::testing::Test {
protected:
    std::unique_ptr<toolkit::prefs::PreferenceStore> openStore()
    {
        return toolkit::prefs::PreferenceStore::open(m_dir.filePath(QStringLiteral("prefs.json")));
    }
    // The returned function writes into this fixture, so whatever holds it must not outlive the
    // test.
    ReplayOutcomeNotices::ShowErrorToast recorder()
    {
        return [this](const QString &text, std::chrono::seconds d) { shown.push_back({text, d}); };
    }

    toolkit::time::FakeTime m_time;
    QTemporaryDir m_dir;
    std::vector<Shown> shown;
    int syncRequests = 0;
};

TEST_F(ReplayOutcomeNoticesTest, WhatHappenedBeforeTheRootListenedIsShownOnceItDoes)
{
    // The temporary store is gone at the end of this statement. The store opened next reads the
    // damaged text from the file, as a new start of the program would.
    openStore()->setString(QStringLiteral("offline_queue"), QStringLiteral("not json"));
    auto store = openStore();
    OfflineQueueService queue(*store);
    const QString id = queue.enqueue(Json{{"expected_version", 2}}, QStringLiteral("/habits/1"),
                                     std::nullopt, QStringLiteral("PUT"),
                                     QStringLiteral("update_habits"));
    queue.dropWithOutcome(id, QStringLiteral("conflict (server-side version is newer)"), 409);

    {
        // Both notices are delivered inside the constructor, with no event loop turn. The dropped
        // operation comes first and the discarded queue second, although the damaged text was
        // there earlier.
        ReplayOutcomeNotices notices(queue, recorder(), [this] { ++syncRequests; });
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].text, QStringLiteral("Couldn't update habit, the saved version is newer "
                                                "than your edit. Refreshing so you can try again."));
        EXPECT_EQ(shown[0].duration, 6s);
        EXPECT_EQ(shown[1].text,
                  QStringLiteral("Pending offline changes could not be restored and were "
                                 "discarded. Recent edits made while offline may be lost."));
        EXPECT_EQ(shown[1].duration, 8s);
        // Only the 409 conflict asks for a sync. The discarded queue does not.
        EXPECT_EQ(syncRequests, 1);
    }

    // Gone from the screen: later outcomes wait for the next listener instead.
    const QString other = queue.enqueue(nullptr, QStringLiteral("/tasks/1"), std::nullopt,
                                        QStringLiteral("DELETE"), QStringLiteral("delete_tasks"));
    queue.dropWithOutcome(other, QStringLiteral("server rejected (404)"), 404);
    EXPECT_EQ(shown.size(), 2u);
    ReplayOutcomeNotices again(queue, recorder(), [this] { ++syncRequests; });
    // The new listener gets just the outcome that waited. The two notices shown before are not
    // repeated.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].text, QStringLiteral("Couldn't delete task, server rejected (404)"));
    EXPECT_EQ(syncRequests, 1);
}

TEST_F(ReplayOutcomeNoticesTest, ServiceUnitsFailUntilTheStartUpSetsThem)
{
    toolkit::state::Container container;
    // Reading too early throws instead of returning a null service.
    EXPECT_THROW((void)container.read(core::sync::offlineQueueServiceProvider),
                 core::sync::ServiceNotReady);
    auto store = openStore();
    auto queue = std::make_shared<OfflineQueueService>(*store);
    container.notifier(core::sync::offlineQueueServiceProvider).set(queue);
    EXPECT_EQ(container.read(core::sync::offlineQueueServiceProvider), queue);
}

} // namespace
