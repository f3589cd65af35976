/*
 * Drives three small widgets of the sync feature through their real units: the offline indicator,
 * the toasts for dropped offline changes, and the "Sync now" button. Each test fills a container
 * with services or fakes, builds the widget on it, changes the service and reads the widget. The
 * order matters, because a widget takes its first state from what the container holds when it is
 * built. Time is faked for the indicator and the toasts, while the button's spin is watched in
 * real time. The last tests check what is let go, and in which order, when a widget is destroyed.
 */
#include "app/features/sync/ui/offline_indicator.h"
#include "app/features/sync/ui/replay_outcome_toasts.h"
#include "app/features/sync/ui/sync_now_button.h"

#include "app/components/feedback/state/toast_notifier.h"
#include "app/core/sync/offline_indicator_state.h"
#include "app/core/sync/sync_activity.h"
#include "app/core/sync/sync_service_units.h"

#include "tests/support/event_loop.h"
#include "tests/support/release_log.h"

#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include "tests/support/release_log.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using core::sync::ConnectivityService;
using core::sync::Json;
using core::sync::OfflineQueueService;

// A platform that reports Wi-Fi; tests then apply answers of their own.
class WifiSource final : public core::sync::ConnectivitySource {
public:
    std::optional<QStringList> check() override { return QStringList{QStringLiteral("wifi")}; }
    // The callback is dropped, so the platform reports no change by itself and every later answer
    // comes from a test.
    void onChange(OnChange) override {}
};

// ---- offline indicator --------------------------------------------------------------------

// The window's container with the connectivity service in it, as the start-up puts it there.
class OfflineIndicatorTest : public ::testing::Test {
protected:
    OfflineIndicatorTest()
    {
        // The service is started before it goes into the container, so a widget built by a test
        // finds it with its first answer.
        service->start();
        container.notifier(core::sync::connectivityServiceProvider).set(service);
    }

    // Declared first, so the fake clock is in place before the service and the widgets start
    // timers, and goes after them.
    toolkit::time::FakeTime time;
    std::shared_ptr<ConnectivityService> service =
        std::make_shared<ConnectivityService>(std::make_unique<WifiSource>());
    toolkit::state::Container container;
};

TEST_F(OfflineIndicatorTest, ShowsWhileOfflineAndHidesWhenTheConnectionReturns)
{
    sync_ui::OfflineIndicator indicator(container);
    EXPECT_TRUE(indicator.isHidden());
    service->applyPlatformAnswer({QStringLiteral("none")});
    EXPECT_FALSE(indicator.isHidden());
    // Any kind of connection ends the offline state; it need not be the Wi-Fi it began with.
    service->applyPlatformAnswer({QStringLiteral("ethernet")});
    EXPECT_TRUE(indicator.isHidden());
}

TEST_F(OfflineIndicatorTest, NoticesTheEndOfAFailureWindowThatPublishesNothing)
{
    // Counts how often the indicator asks for its words, which shows whether it does work while
    // hidden.
    int asked = 0;
    sync_ui::OfflineIndicator indicator(container, [&] {
        ++asked;
        return QStringLiteral("Offline, not synced yet");
    });
    // A failed request counts as offline for 30 seconds although the platform still reports Wi-Fi.
    service->noteTransportFailure();
    EXPECT_FALSE(indicator.isHidden());
    EXPECT_EQ(indicator.text(), QStringLiteral("Offline, not synced yet"));
    // Taken once the words are on show. The tick at 30 s hides the indicator without asking again,
    // and the ticks of the next 60 s find nothing to show.
    const int askedAtFailure = asked;
    time.advance(29s);
    EXPECT_FALSE(indicator.isHidden());
    time.advance(1s); // the window closes silently; the 30 s tick looks again
    EXPECT_TRUE(indicator.isHidden());
    time.advance(60s);
    EXPECT_TRUE(indicator.isHidden());
    EXPECT_EQ(asked, askedAtFailure) << "the words are asked for only while shown";
}

TEST_F(OfflineIndicatorTest, StartsVisibleWhenAlreadyOffline)
{
    // Offline before the indicator exists, so no change is left to hear of and it must read the
    // state while it is being built.
    service->applyPlatformAnswer({QStringLiteral("none")});
    sync_ui::OfflineIndicator indicator(container);
    EXPECT_FALSE(indicator.isHidden());
    EXPECT_EQ(indicator.accessibleName(), QStringLiteral("Warning: offline, showing saved data"));
}

TEST_F(OfflineIndicatorTest, AsksForItsWordsAgainAtEveryLookWhileOffline)
{
    // The words read this variable by reference. Changing it tells the indicator nothing; the new
    // number appears at its next look, 30 seconds on.
    int minutes = 0;
    service->applyPlatformAnswer({QStringLiteral("none")});
    sync_ui::OfflineIndicator indicator(container, [&] {
        return QStringLiteral("Last synced %1 min ago").arg(minutes);
    });
    minutes = 1;
    time.advance(30s);
    EXPECT_EQ(indicator.text(), QStringLiteral("Last synced 1 min ago"));
}

TEST(OfflineIndicator, StaysHiddenUntilTheStartUpPutsTheServiceIn)
{
    toolkit::time::FakeTime time;
    toolkit::state::Container container;
    // Built on a container without the service, as it is during start-up. It has to bear that and
    // notice the service later.
    sync_ui::OfflineIndicator indicator(container);
    EXPECT_TRUE(indicator.isHidden());
    auto service = std::make_shared<ConnectivityService>(std::make_unique<WifiSource>());
    service->start();
    service->applyPlatformAnswer({QStringLiteral("none")});
    container.notifier(core::sync::connectivityServiceProvider).set(service);
    // Lets the new service reach the indicator, which then shows the offline state the service
    // already has.
    container.flush();
    EXPECT_FALSE(indicator.isHidden());
}

// ---- replay-outcome toasts -----------------------------------------------------------------

// Stands in for the sync activity unit: the test says when a sync runs and sees the requests.
class FakeSyncActivity final : public core::sync::SyncActivityNotifier {
public:
    // Records the request and starts nothing, so a sync begins only when a test calls set().
    void requestSync(bool calendar) override { requests.push_back(calendar); }
    void set(bool syncing) { setState(syncing); }

    // Read by build() when the provider is first used, so a test sets it before making its widget.
    bool syncingAtStart = false;
    std::vector<bool> requests; // the calendar flag of each request

protected:
    bool build() override { return syncingAtStart; }
};

// Works with a real queue on a store in a temporary directory, so outcomes travel the queue's own
// streams. The sync activity alone is a fake.
class ReplayOutcomeToastsTest : public ::testing::Test {
protected:
    ReplayOutcomeToastsTest()
    {
        store = toolkit::prefs::PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        queue = std::make_shared<OfflineQueueService>(*store);
        container.notifier(core::sync::offlineQueueServiceProvider).set(queue);
        // The lambda shares the fake with the fixture, so the unit the widgets use is the object
        // the test controls.
        container.overrideBuild(core::sync::syncActivityProvider, [fake = sync] { return fake; });
    }
    void drop(const QString &method, const QString &endpoint, const QString &message,
              std::optional<int> status)
    {
        // A change must be in the queue before it can be dropped, since the drop goes by the id
        // that enqueue() returns.
        const QString id = queue->enqueue(Json::object(), endpoint, std::nullopt, method,
                                          QStringLiteral("x"));
        queue->dropWithOutcome(id, message, status);
    }
    std::optional<feedback::ToastMessage> shown()
    {
        return container.read(feedback::currentToastProvider);
    }

    toolkit::time::FakeTime time;
    QTemporaryDir dir;
    // Declared before the queue and the container, so both are gone before the store they work on.
    std::unique_ptr<toolkit::prefs::PreferenceStore> store;
    std::shared_ptr<OfflineQueueService> queue;
    toolkit::state::Container container;
    QWidget root;
    std::shared_ptr<FakeSyncActivity> sync = std::make_shared<FakeSyncActivity>();
};

TEST_F(ReplayOutcomeToastsTest, EachOutcomeBecomesAnErrorToastWithItsWords)
{
    struct Case {
        QString method, endpoint, message;
        std::optional<int> status;
        QString text;
        std::chrono::milliseconds duration;
        // How many syncs the outcome must ask for.
        int syncs;
    };
    // The verb follows the method, with PUT and PATCH both "update". The noun is the first part of
    // the path, without query and plural s: "/tasks/7?x=1" gives "task". "/s/1" keeps its s, as
    // nothing would be left, and "/" falls back to "item". The conflict alone asks for a sync,
    // because the newer version has to be fetched before the user can try again.
    const Case cases[] = {
        {"POST", "/habits", "conflict", 409,
         "Couldn't create habit, the saved version is newer than your edit. Refreshing so you can "
         "try again.",
         6s, 1},
        {"PUT", "/tasks/7?x=1", "server rejected (404)", 404,
         "Couldn't update task, server rejected (404)", 6s, 0},
        {"PATCH", "/notes/3", "server rejected (422)", 422,
         "Couldn't update note, server rejected (422)", 6s, 0},
        {"DELETE", "/s/1", "gave up after 3 retries", std::nullopt,
         "Couldn't delete s, gave up after 3 retries", 6s, 0},
        {"POST", "/", "it couldn't be saved for offline sync", std::nullopt,
         "Couldn't create item, it couldn't be saved for offline sync", 6s, 0},
    };
    sync_ui::ReplayOutcomeToasts toasts(&root, container);
    // Listening begins with the first turn of the event loop; an outcome dropped before that would
    // not be shown yet.
    testing_support::processEvents();
    ASSERT_TRUE(toasts.isListening());
    for (const Case &c : cases) {
        // The fake is shared by all rows, so the conflict's request must not count for the next
        // one.
        sync->requests.clear();
        drop(c.method, c.endpoint, c.message, c.status);
        const auto toast = shown();
        ASSERT_TRUE(toast.has_value()) << c.endpoint.toStdString();
        EXPECT_EQ(toast->message(), c.text) << c.endpoint.toStdString();
        EXPECT_EQ(toast->tone(), feedback::ToastTone::error);
        EXPECT_EQ(toast->duration(), c.duration) << c.endpoint.toStdString();
        // Round brackets make this a count and a value: 1 gives one request without the calendar,
        // 0 gives an empty list.
        EXPECT_EQ(sync->requests, std::vector<bool>(c.syncs, false)) << c.endpoint.toStdString();
    }
}

TEST_F(ReplayOutcomeToastsTest, StartUpOutcomesWaitForTheFirstFrameAndStopWithTheRoot)
{
    // Spoils the stored queue, so the next service to open it has to discard it. That happens
    // before anyone listens, and the notice must wait for its listener.
    store->setString(QStringLiteral("offline_queue"), QStringLiteral("not json"));
    auto reopened = std::make_shared<OfflineQueueService>(*store); // discards the unreadable file
    // Replaces the fixture's queue before the toasts are built, so they listen to the one that has
    // something to report.
    container.notifier(core::sync::offlineQueueServiceProvider).set(reopened);
    auto *rootWidget = new QWidget;
    // Owned by rootWidget and deleted with it, so it needs no variable.
    new sync_ui::ReplayOutcomeToasts(rootWidget, container);
    EXPECT_FALSE(shown().has_value()); // not before the first frame
    testing_support::processEvents();
    ASSERT_TRUE(shown().has_value());
    EXPECT_EQ(shown()->message(),
              QStringLiteral("Pending offline changes could not be restored and were discarded. "
                             "Recent edits made while offline may be lost."));
    EXPECT_EQ(shown()->duration(), 8s);

    // Cleared, so that a toast found at the end could only be a new one.
    container.notifier(feedback::currentToastProvider).dismiss(shown()->identity());
    // Takes the toasts down too. The queue lives on and drops another change, which now has nobody
    // to announce it.
    delete rootWidget;
    const QString id = reopened->enqueue(nullptr, QStringLiteral("/tasks/1"), std::nullopt,
                                         QStringLiteral("DELETE"), QStringLiteral("delete_tasks"));
    reopened->dropWithOutcome(id, QStringLiteral("server rejected (404)"), 404);
    EXPECT_FALSE(shown().has_value());
}

// ---- "Sync now" -----------------------------------------------------------------------------


class SyncNowButtonTest : public ::testing::Test {
protected:
    SyncNowButtonTest()
    {
        container.overrideBuild(core::sync::syncActivityProvider, [fake = sync] { return fake; });
    }

    std::shared_ptr<FakeSyncActivity> sync = std::make_shared<FakeSyncActivity>();
    toolkit::state::Container container;
};

TEST_F(SyncNowButtonTest, PressingAsksForASyncWithTheCalendar)
{
    sync_ui::SyncNowButton button(container);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Sync now"));
    EXPECT_TRUE(button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton);
    sync->set(true);
    // The second press is recorded although a sync is running, so the button neither blocks it nor
    // merges it with the first.
    QTest::mouseClick(&button, Qt::LeftButton); // always enabled, also mid-sync
    EXPECT_EQ(sync->requests, (std::vector<bool>{true, true}));
}

TEST_F(SyncNowButtonTest, TurnsWhileSyncingAndComesBackToRest)
{
    // Sets motion to allowed, whatever the machine's own setting is; with reduced motion the
    // button would not turn.
    toolkit::motion::ReducedMotionScope moving(false);
    sync_ui::SyncNowButton button(container);
    EXPECT_FALSE(button.isSpinning());
    sync->set(true);
    EXPECT_TRUE(button.isSpinning());
    // The spin runs on real time here, so the test waits for the first step rather than expecting
    // an angle at once.
    EXPECT_TRUE(testing_support::waitUntil([&] { return button.angle() > 0; }, 2s));
    sync->set(false);
    EXPECT_FALSE(button.isSpinning());
    // The icon goes back to exactly 0 and does not stop at the angle it had reached.
    EXPECT_EQ(button.angle(), 0.0);
}

TEST_F(SyncNowButtonTest, SpinsAtOnceWhenASyncIsAlreadyRunningAndNeverWithReducedMotion)
{
    toolkit::motion::ReducedMotionScope moving(false);
    // Set before the button is made, so there is no change from idle to running for it to hear; it
    // must start from the state it reads.
    sync->syncingAtStart = true;
    {
        sync_ui::SyncNowButton button(container);
        EXPECT_TRUE(button.isSpinning());
    }
    // The inner scope has destroyed the button, and the flush clears the unit nobody watches any
    // more. The next button therefore runs build() again and picks up the new syncingAtStart.
    container.flush();
    EXPECT_FALSE(container.exists(core::sync::syncActivityProvider)) << "its last watcher went";
    toolkit::motion::ReducedMotionScope still(true);
    sync->syncingAtStart = false;
    sync_ui::SyncNowButton button(container);
    EXPECT_FALSE(button.isSpinning());
    // The sync does run, but with reduced motion neither the spin nor the angle may show it.
    sync->set(true);
    EXPECT_FALSE(button.isSpinning());
    EXPECT_EQ(button.angle(), 0.0);
}

TEST(SyncNowButton, RestsWhenThereIsNoSyncServiceToAsk)
{
    class NoService final : public core::sync::SyncActivityNotifier {
    protected:
        // Reading the unit fails, as when there is no service behind it. The button has to catch
        // this both when it is built and when it is pressed.
        bool build() override { throw std::runtime_error("no sync service"); }
    };
    toolkit::state::Container container;
    container.overrideBuild(core::sync::syncActivityProvider,
                            [] { return std::make_shared<NoService>(); });
    sync_ui::SyncNowButton button(container);
    EXPECT_FALSE(button.isSpinning());
    QTest::mouseClick(&button, Qt::LeftButton); // asks nobody, and does not throw
}

// ---- lifecycle rows ---------------------------------------------------------------------------

TEST_F(ReplayOutcomeToastsTest, TheNoticesCancelBothStreamsWhenTheyGoOnlyOnceListening)
{
    // The true round covers notices that have subscribed, the false round notices deleted while
    // their first frame is still to come.
    for (const bool listening : {true, false}) {
        SCOPED_TRACE(listening ? "after the first frame" : "before it");
        // Made before the widget, so that it records everything the widget lets go.
        release_log::ReleaseLog log;
        auto *rootWidget = new QWidget;
        new sync_ui::ReplayOutcomeToasts(rootWidget, container);
        if (listening)
            testing_support::processEvents();
        delete rootWidget;
        // Without a turn of the event loop no stream was subscribed to, so there is nothing to
        // cancel and the list must be empty.
        const QStringList streams = listening ? QStringList{"outcome stream", "discard stream"} : QStringList{};
        EXPECT_TRUE(log.follows({QStringLiteral("offline-change notices"), streams, {}, false}));
        // The queue outlives the widget in both rounds. A subscription left behind, or a late
        // start of listening, would show a toast here.
        drop("DELETE", "/tasks/1", "server rejected (404)", 404);
        EXPECT_FALSE(shown().has_value());
    }
}

TEST_F(SyncNowButtonTest, LeavesTheSyncActivityThenItsSpin)
{
    toolkit::motion::ReducedMotionScope moving(false);
    release_log::ReleaseLog log;
    {
        sync_ui::SyncNowButton button(container);
        // Started so that the button is destroyed in the middle of a spin, when both its listener
        // and its animation are live.
        sync->set(true);
        ASSERT_TRUE(button.isSpinning());
    }
    EXPECT_TRUE(log.follows({QStringLiteral("Sync now"), {"in-progress listener"}, {}, true}));
    // The unit is cleared at the flush, not in the button's destructor, so it is checked after
    // this.
    container.flush();
    EXPECT_FALSE(container.exists(core::sync::syncActivityProvider)) << "its watcher went";
}

} // namespace
