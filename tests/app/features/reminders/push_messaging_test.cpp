// The push session this desktop never gets: signing in runs one start that ends without one.
#include "app/features/reminders/state/notification_handler.h"
#include "tests/support/event_loop.h"
#include "toolkit/state/state.h"

#include <gtest/gtest.h>

namespace {

using reminders::PushStatus;

// Records each status the push notifier passes on while one start runs to its end, then checks
// that switching off moves the generation on. The listener goes in before setEnabled, or the first
// change would be missed.
TEST(PushMessaging, SigningInStartsOnceAndEndsWithoutASession)
{
    toolkit::state::Container container;
    reminders::PushMessagingService &push = container.notifier(reminders::pushMessagingProvider);
    std::vector<PushStatus> seen;
    const auto watching = container.listen(reminders::pushMessagingProvider,
                                           [&](const PushStatus *, const PushStatus &status) { seen.push_back(status); });
    push.setEnabled(true);
    // The start needs the event loop to finish; compared earlier, the list could still lack its
    // last entry.
    testing_support::processEvents();
    EXPECT_EQ(seen, (std::vector<PushStatus>{PushStatus::pending, PushStatus::none}));
    EXPECT_FALSE(reminders::PushMessagingService::pushActive());
    const int generation = push.generation();
    push.setEnabled(false);
    EXPECT_GT(push.generation(), generation) << "a start still pending would be stale";
    EXPECT_FALSE(push.enabled());
}

} // namespace
