// The badge service against a stand-in of the host's badge channel that records each call and
// answers when the test says so.

#include "app/features/desktop/state/badge_service.h"

#include "tests/support/event_loop.h"
#include "toolkit/engine/binary_messenger.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

using desktop::BadgeService;
using testing_support::runTask;
using toolkit::engine::BinaryMessenger;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodChannel;
using toolkit::engine::MethodResult;

// Plays the host's end of the channel. A call is recorded first and then held, failed or answered,
// in that order of precedence, so sent lists failed and unanswered calls too.
class HostBadge final {
public:
    explicit HostBadge(BinaryMessenger *messenger)
        : m_channel(messenger, QString::fromLatin1(desktop::kBadgeChannel))
    {
        m_channel.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
            const auto &map = call.arguments.toMap();
            sent.push_back(int(map.at(EncodableValue("count")).toInt()));
            if (holdReplies) {
                // Keeping the result leaves the service waiting for its reply until answerOldest
                // gives it.
                pending.push_back(result);
            } else if (failNext > 0) {
                --failNext;
                result.error(QStringLiteral("icon"), QStringLiteral("cannot draw"));
            } else {
                result.success();
            }
        });
    }

    // Needs at least one held reply, since front() of an empty deque is undefined. The events are
    // run afterwards so that the service has taken in the reply on return.
    void answerOldest()
    {
        pending.front().success();
        pending.pop_front();
        testing_support::processEvents();
    }

    std::vector<int> sent;
    std::deque<MethodResult> pending;
    bool holdReplies = false;
    int failNext = 0;

private:
    MethodChannel m_channel;
};

class BadgeServiceTest : public ::testing::Test {
protected:
    // Starts a send and lets the call reach the host, without waiting for its reply.
    void startSend(int count)
    {
        // The task is kept because its reply may still be held back; waiting for it here would
        // never end.
        m_running.push_back(m_badge.setBadge(count));
        testing_support::processEvents();
    }

    BinaryMessenger m_messenger;
    HostBadge m_host{&m_messenger};
    BadgeService m_badge{&m_messenger};
    std::vector<QCoro::Task<>> m_running;
};

// 12000 is cut to 9999, so the following 9999 equals the count shown and is not sent, and -3
// becomes 0. Three requests give two sends, which shows that the comparison is made after the
// clamping.
TEST_F(BadgeServiceTest, CountsAreClampedToWhatTheBadgeShows)
{
    runTask(m_badge.setBadge(12000));
    runTask(m_badge.setBadge(9999)); // already shown as such
    runTask(m_badge.setBadge(-3));
    EXPECT_EQ(m_host.sent, (std::vector<int>{9999, 0}));
}

TEST_F(BadgeServiceTest, AShownCountIsSentAgainOnlyWhenForced)
{
    runTask(m_badge.setBadge(4));
    runTask(m_badge.setBadge(4));
    EXPECT_EQ(m_host.sent, std::vector<int>{4});
    runTask(m_badge.forceSetBadge(4));
    EXPECT_EQ(m_host.sent, (std::vector<int>{4, 4}));
    EXPECT_EQ(m_badge.lastApplied(), 4);
}

TEST_F(BadgeServiceTest, WhileACountIsOnItsWayOnlyADifferentOneIsSent)
{
    m_host.holdReplies = true;
    startSend(4);
    startSend(4);
    // This returns although the host is holding its replies, so a request for the count in flight
    // does not wait for that reply.
    runTask(m_badge.forceSetBadge(4)); // the same count in flight is not doubled, forced or not
    EXPECT_EQ(m_host.sent, std::vector<int>{4});
    startSend(5);
    EXPECT_EQ(m_host.sent, (std::vector<int>{4, 5}));

    // The last reply to arrive is what the badge shows.
    m_host.answerOldest();
    // The first answer belongs to 4 and the second to 5, in the order sent.
    m_host.answerOldest();
    EXPECT_EQ(m_badge.lastApplied(), 5);
    // -1 stands for no count on its way.
    EXPECT_EQ(m_badge.inFlight(), -1);
}

// A failure leaves lastApplied at -1, as before any send. If 4 were noted as shown, the second
// request would be skipped and the badge would stay wrong.
TEST_F(BadgeServiceTest, AFailedSendIsLoggedAndTheSameCountTriesAgain)
{
    toolkit::log::Capture log;
    m_host.failNext = 1;
    runTask(m_badge.setBadge(4));
    EXPECT_EQ(m_badge.lastApplied(), -1);
    EXPECT_TRUE(log.contains(QStringLiteral("[BadgeService] setBadge(4) failed: ")));
    runTask(m_badge.setBadge(4));
    EXPECT_EQ(m_host.sent, (std::vector<int>{4, 4}));
    EXPECT_EQ(m_badge.lastApplied(), 4);
}

TEST(BadgeServiceWithoutHost, ASendWithNoBadgeChannelIsLoggedNotThrown)
{
    toolkit::log::Capture log;
    // Nobody handles the badge channel on this messenger, so the send fails and the service must
    // take that as any other failure.
    BinaryMessenger messenger;
    BadgeService badge(&messenger);
    runTask(badge.setBadge(2));
    EXPECT_EQ(badge.lastApplied(), -1);
    EXPECT_TRUE(log.contains(QStringLiteral("[BadgeService] setBadge(2) failed: ")));
}

} // namespace
