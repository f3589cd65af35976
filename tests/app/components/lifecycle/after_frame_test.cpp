/*
 * Checks work that is tied to the lifetime of a QObject: it is queued against a context and
 * dropped if that context is destroyed before its turn. passFrame gives queued work the chance to
 * run, so each test schedules, optionally destroys the context, then passes a frame. First-show
 * work differs in that it runs inside show() itself.
 */
#include "app/components/lifecycle/ui/after_frame.h"
#include "app/components/lifecycle/ui/first_show.h"

#include "tests/app/components/lifecycle/frames.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using lifecycle_testing::passFrame;

namespace {

TEST(AfterFrame, RunsOnTheNextTurnWhileTheViewExists)
{
    QWidget view;
    int runs = 0;
    lifecycle::afterFrame(&view, [&] { ++runs; });
    EXPECT_EQ(runs, 0) << "deferred, not run in place";
    passFrame();
    EXPECT_EQ(runs, 1);
    passFrame();
    EXPECT_EQ(runs, 1) << "runs once";
}

TEST(AfterFrame, WorkOfAViewRemovedBeforeTheFrameDoesNothing)
{
    auto view = std::make_unique<QWidget>();
    bool touched = false;
    // Kept apart because view.get() is null after the reset; the callback needs the old address.
    QWidget *raw = view.get();
    lifecycle::afterFrame(raw, [&touched, raw] {
        raw->setObjectName(QStringLiteral("measured")); // would touch freed memory
        touched = true;
    });
    view.reset();
    passFrame();
    EXPECT_FALSE(touched);
}

TEST(AfterFrame, MicrotasksOfARemovalRunAfterItAndBeforeFrameWork)
{
    QObject root;
    QStringList order;
    // Scheduled in this order during one removal.
    lifecycle::afterFrame(&root, [&] { order << QStringLiteral("frame"); });
    // Queued second yet expected first: microtasks overtake frame work, but still wait until the
    // current code has finished.
    lifecycle::microtask(&root, [&] { order << QStringLiteral("microtask"); });
    order << QStringLiteral("removed");
    passFrame();
    passFrame();
    EXPECT_EQ(order, (QStringList{"removed", "microtask", "frame"}));
}

TEST(AfterFrame, MicrotaskIsDroppedWhenItsContextGoes)
{
    auto context = std::make_unique<QObject>();
    bool ran = false;
    lifecycle::microtask(context.get(), [&] { ran = true; });
    context.reset();
    passFrame();
    EXPECT_FALSE(ran);
}

} // namespace

namespace {

TEST(FirstShow, RunsOnceOnTheFirstShowOnly)
{
    QWidget view;
    int runs = 0;
    lifecycle::onFirstShow(&view, [&] { ++runs; });
    EXPECT_EQ(runs, 0) << "not at creation";
    view.show();
    EXPECT_EQ(runs, 1);
    view.hide();
    view.show();
    EXPECT_EQ(runs, 1);

    int late = 0;
    // Registered after the show, so there is no first show left to wait for.
    lifecycle::onFirstShow(&view, [&] { ++late; });
    EXPECT_EQ(late, 1) << "a view already shown runs it at once";
}

} // namespace
