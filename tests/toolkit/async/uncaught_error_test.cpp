/*
 * Checks the path of an error nobody awaits: runDetached() logs it, then passes its details to the
 * one installed handler. The tests also cover chaining handlers through the previous one, and a
 * handler that itself throws. The handler is shared state, so each test has to leave it empty.
 */
#include "toolkit/async/uncaught_error.h"

#include "tests/support/event_loop.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace toolkit::async;

namespace {

class UncaughtErrorTest : public ::testing::Test {
protected:
    // The handlers capture a test's locals by reference, so one left installed would outlive them
    // and also break the next test's expectation of none.
    void TearDown() override { (void)setUncaughtErrorHandler({}); }
};

QCoro::Task<> failing()
{
    throw std::runtime_error("disk full");
    // Never reached, but it makes the function a coroutine, so the exception lands in the task
    // instead of leaving the call.
    co_return;
}

TEST_F(UncaughtErrorTest, DetachedFailureIsLoggedThenHandedOverWithWhatWasThrown)
{
    std::vector<ErrorDetails> seen;
    toolkit::log::Capture log;
    (void)setUncaughtErrorHandler([&](const ErrorDetails &details) {
        // Logged first, so the report's breadcrumbs hold the line.
        EXPECT_TRUE(log.contains(QStringLiteral("[Test] save failed (ignored): disk full")));
        seen.push_back(details);
    });
    runDetached(failing(), QStringLiteral("[Test] save"));
    // Checked without running the event loop: the coroutine throws before its first suspension, so
    // the handler has already run.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].error, QStringLiteral("disk full"));
    EXPECT_FALSE(seen[0].stack.isEmpty());
    ASSERT_TRUE(seen[0].exception);
    // Rethrowing shows that the original type survives, not only its text.
    EXPECT_THROW(std::rethrow_exception(seen[0].exception), std::runtime_error);
}

TEST_F(UncaughtErrorTest, SettingAHandlerGivesBackTheOneBeforeIt)
{
    QStringList calls;
    EXPECT_FALSE(setUncaughtErrorHandler([&](const ErrorDetails &d) { calls << "first: " + d.error; }));
    const UncaughtErrorHandler kept = uncaughtErrorHandler();
    // The earlier handler is captured by value, because installing this one replaces it; calling
    // the copy passes the report on.
    const UncaughtErrorHandler replaced = setUncaughtErrorHandler([&, kept](const ErrorDetails &d) {
        calls << "filter: " + d.error;
        kept(d);
    });
    ASSERT_TRUE(replaced);
    reportUncaughtError({QStringLiteral("x"), {}, nullptr});
    EXPECT_EQ(calls, (QStringList{"filter: x", "first: x"}));
}

TEST_F(UncaughtErrorTest, AThrowingHandlerIsLoggedAndGoesNoFurther)
{
    toolkit::log::Capture log;
    (void)setUncaughtErrorHandler([](const ErrorDetails &) { throw std::logic_error("handler bug"); });
    EXPECT_NO_THROW(reportUncaughtError({QStringLiteral("x"), {}, nullptr}));
    EXPECT_TRUE(log.contains(QStringLiteral("[Async] uncaught-error handler failed (ignored): handler bug")));
    // Without a handler a report goes nowhere.
    (void)setUncaughtErrorHandler({});
    EXPECT_NO_THROW(reportUncaughtError({QStringLiteral("y"), {}, nullptr}));
}

} // namespace
