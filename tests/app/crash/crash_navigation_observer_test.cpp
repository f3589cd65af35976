/*
 * Drives a real router with a navigation observer attached and checks the breadcrumbs and
 * transactions that come out. The fixture's two callbacks append to plain vectors, which the tests
 * compare after a few navigations. A breadcrumb appears as each navigation happens, while a
 * transaction arrives only once its screen is left, goes idle or is finished by hand, so the
 * transaction list trails the breadcrumbs by one screen. Time comes from a fake clock, so idle
 * periods pass only when a test advances it.
 */
#include "app/crash/crash_navigation_observer.h"

#include "tests/app/crash/crash_test_support.h"
#include "toolkit/router/motion.h"
#include "toolkit/router/router.h"
#include "toolkit/time/clock.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace crash;
using namespace toolkit::router;

namespace {

QList<Route> routes()
{
    // The id must be a UUID for the detail route to match; kId is one, so its path is reported
    // under the pattern "/tasks/:id".
    const QHash<QString, ParamRule> uuidId{{QStringLiteral("id"), ParamRule::uuid()}};
    const PageBuilder page = [](const RouteState &) { return new QLabel; };
    return {
        Route::page(RoutePattern("/tasks/today"), PageKind::instant, page),
        Route::page(RoutePattern("/tasks/:id", uuidId), PageKind::detail, page),
        Route::page(RoutePattern("/settings"), PageKind::instant, page),
    };
}

class CrashNavigationObserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        router = std::make_unique<Router>(routes(), RouterOptions{.initialLocation = "/tasks/today"});
        observer = std::make_unique<CrashNavigationObserver>(
            [this](Breadcrumb crumb) { breadcrumbs.push_back(std::move(crumb)); },
            [this](CrashTransaction transaction) { transactions.push_back(std::move(transaction)); });
        // The observer joins before any test calls start(), so the initial location is reported
        // too, as a didPush with no "from".
        router->addObserver(observer.get());
        router->resize(300, 200);
        router->show();
    }
    void TearDown() override
    {
        // The router was given a bare pointer, so the observer is taken off it before being
        // destroyed, and the router goes last.
        router->removeObserver(observer.get());
        observer.reset();
        router.reset();
    }

    [[nodiscard]] std::vector<Json> crumbData() const
    {
        std::vector<Json> data;
        for (const Breadcrumb &crumb : breadcrumbs) {
            EXPECT_EQ(crumb.type, QStringLiteral("navigation"));
            EXPECT_EQ(crumb.category, QStringLiteral("navigation"));
            data.push_back(crumb.data);
        }
        return data;
    }
    [[nodiscard]] QStringList transactionNames() const
    {
        QStringList names;
        for (const CrashTransaction &transaction : transactions) {
            EXPECT_EQ(transaction.trace->operation, QStringLiteral("navigation"));
            // A transaction without a name shows up as an empty string, so it would still break a
            // comparison of the list.
            names << transaction.transaction.value_or(QString());
        }
        return names;
    }

    // Declared first, so it is destroyed after the router and observer below that run under it.
    toolkit::time::FakeTime time;
    toolkit::motion::ReducedMotionScope noMotion{true};
    std::vector<Breadcrumb> breadcrumbs;
    std::vector<CrashTransaction> transactions;
    std::unique_ptr<Router> router;
    std::unique_ptr<CrashNavigationObserver> observer;
};

TEST_F(CrashNavigationObserverTest, ReportsRoutesByPatternNeverById)
{
    router->start();
    router->push(QStringLiteral("/tasks/") + crash_test::kId + QStringLiteral("?tab=history"));
    router->pop();
    router->replace(QStringLiteral("/settings"));

    EXPECT_EQ(crumbData(), (std::vector<Json>{
                               Json{{"state", "didPush"}, {"to", "/tasks/today"}},
                               Json{{"state", "didPush"}, {"from", "/tasks/today"}, {"to", "/tasks/:id"}},
                               Json{{"state", "didPop"}, {"from", "/tasks/:id"}, {"to", "/tasks/today"}},
                               Json{{"state", "didReplace"}, {"from", "/tasks/today"}, {"to", "/settings"}},
                           }));
    // Each screen's transaction ends when the next navigation begins.
    EXPECT_EQ(transactionNames(), (QStringList{"/tasks/today", "/tasks/:id", "/tasks/today"}));
    // Nothing follows the last replace, so the "/settings" transaction is still open until it is
    // finished by hand.
    observer->finishTransaction();
    EXPECT_EQ(transactionNames().back(), QStringLiteral("/settings"));
}

TEST_F(CrashNavigationObserverTest, UnnamedRoutesProduceNeitherBreadcrumbsNorTransactions)
{
    router->start();
    router->go(QStringLiteral("/no/such/page/") + crash_test::kId);
    router->go(QStringLiteral("/settings"));

    // The error page has no name: nothing for it, and it is not named as where the user came from.
    EXPECT_EQ(crumbData(), (std::vector<Json>{
                               Json{{"state", "didPush"}, {"to", "/tasks/today"}},
                               Json{{"state", "didReplace"}, {"to", "/settings"}},
                           }));
    // Leaving for the error page still ends the screen's transaction.
    EXPECT_EQ(transactionNames(), (QStringList{"/tasks/today"}));
}

TEST_F(CrashNavigationObserverTest, TransactionEndsAfterTheIdleTimeWhenNothingFollows)
{
    router->start();
    // The fake clock has not moved since start(), so this equals the transaction's start exactly.
    const auto started = time.now();
    time.advance(CrashNavigationObserver::kIdleFinish);
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0].start, started);
    EXPECT_EQ(started.microsecondsUntil(transactions[0].timestamp),
              std::chrono::microseconds(CrashNavigationObserver::kIdleFinish).count());
    // The idle time already closed the transaction; finishing again must not deliver it twice.
    observer->finishTransaction();
    EXPECT_EQ(transactions.size(), 1u);
}

} // namespace
