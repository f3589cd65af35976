// The quit sequence always reaches the window's close, whatever step fails on the way.
#include "app/features/desktop/state/quit_sequence.h"
#include "tests/support/event_loop.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

namespace {

// Runs the quit sequence with recording steps, the first of which throws, and compares the order
// in which everything ran. Hiding the scratch pad comes first, then the steps in list order, then
// the close; a throwing step is logged and skipped over.
TEST(QuitSequence, AFailingFlushStillClosesWindowsReleasesTheRestAndCloses)
{
    toolkit::log::Capture log;
    QStringList ran;
    const auto step = [&ran](const char *name, bool fails = false) {
        // The co_return makes this a coroutine, so the exception surfaces when the step is
        // awaited, not when it is called.
        return desktop::QuitStep{QString::fromLatin1(name), [&ran, name, fails]() -> QCoro::Task<> {
                                     ran << QString::fromLatin1(name);
                                     if (fails)
                                         throw std::runtime_error("disk full");
                                     co_return;
                                 }};
    };
    desktop::QuitSequence sequence;
    sequence.hideScratchPad = [&ran] { ran << QStringLiteral("hide scratch pad"); };
    sequence.steps = {step("flush entity cache", true), step("close secondary windows"), step("dispose audio"),
                      step("dispose quick capture")};
    sequence.closeWindow = [&ran]() -> QCoro::Task<> {
        ran << QStringLiteral("close");
        co_return;
    };
    testing_support::runTask(desktop::runQuitSequence(std::move(sequence)));
    EXPECT_EQ(ran, (QStringList{"hide scratch pad", "flush entity cache", "close secondary windows", "dispose audio",
                                "dispose quick capture", "close"}));
    // The line joins the step's name with the exception's text, so both must survive the catch.
    EXPECT_TRUE(log.contains(QStringLiteral("[Quit] flush entity cache failed (continuing): disk full")));
}

} // namespace
