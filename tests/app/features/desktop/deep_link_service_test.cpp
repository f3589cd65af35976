// Launch links: which links are taken and what they carry, and the start against the real
// launch-link plug-in (the initial link, then links that later starts hand over).

#include "app/features/desktop/state/deep_link_service.h"

#include "plugins/launch_links/launch_links_plugin.h"
#include "tests/support/event_loop.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace desktop;
using testing_support::runTask;

// Used where a whole link is built; the table below writes the same id out, so the two must be
// changed together.
constexpr char kId[] = "0f8fad5b-d9cb-469f-a165-70867728950e";

// A task link needs a full UUID and nothing behind it but an optional slash; the case of the id is
// kept as written. A callback needs both code and state, and its values are percent-decoded, s%2F1
// giving s/1. Only the sign-in callback turns an error into a link; the calendar one gives
// nothing.
TEST(DeepLinkParse, EachKindAndWhatItCarries)
{
    const QString id = QString::fromLatin1(kId);
    struct Case {
        const char *link;
        // No value means that the link is not handled.
        std::optional<LaunchLink> expected;
    };
    const Case cases[] = {
        {"varnoset://tasks/0f8fad5b-d9cb-469f-a165-70867728950e", TaskLink{id}},
        {"varnoset://tasks/0f8fad5b-d9cb-469f-a165-70867728950e/", TaskLink{id}},
        {"varnoset://tasks/0F8FAD5B-D9CB-469F-A165-70867728950E", TaskLink{id.toUpper()}},
        {"varnoset://tasks/123", std::nullopt},
        {"varnoset://tasks/0f8fad5b-d9cb-469f-a165-70867728950e/more", std::nullopt},
        {"varnoset://tasks/", std::nullopt},
        {"varnoset://projects/0f8fad5b-d9cb-469f-a165-70867728950e", std::nullopt},
        {"https://tasks/0f8fad5b-d9cb-469f-a165-70867728950e", std::nullopt},
        {"varnoset://auth/google/callback?code=c1&state=s1", SignInCallbackLink{"c1", "s1"}},
        {"varnoset://auth/google/callback/?code=c1&state=s%2F1", SignInCallbackLink{"c1", "s/1"}},
        {"varnoset://auth/google/callback?error=access_denied", SignInErrorLink{"access_denied"}},
        {"varnoset://auth/google/callback?code=c1", std::nullopt},
        {"varnoset://calendar/google/callback?code=c2&state=s2", CalendarCallbackLink{"c2", "s2"}},
        {"varnoset://calendar/google/callback?code=c2", std::nullopt},
        {"varnoset://calendar/google/callback?error=access_denied", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DeepLinkService::parseLink(QUrl(QString::fromLatin1(c.link))), c.expected)
            << c.link;
}

// One link fails for its id and the other for its extra segment; both take the same way out, a log
// line and no call of the handler.
TEST(DeepLinkParse, UnhandledLinksAreLoggedAndNeverReachTheHandler)
{
    toolkit::log::Capture log;
    int handled = 0;
    const DeepLinkService::Handler handler = [&handled](const LaunchLink &) { ++handled; };
    DeepLinkService::handle(QUrl(QStringLiteral("varnoset://tasks/123")), handler);
    DeepLinkService::handle(QUrl(QStringLiteral("varnoset://tasks/a/b")), handler);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(log.lines().filter(QStringLiteral("DeepLinkService: ignoring unhandled link")).size(), 2);
}

class DeepLinkStartTest : public ::testing::Test {
protected:
    void startWith(QStringList arguments)
    {
        // The plug-in must exist before the start, because the start asks it for the initial link,
        // which it finds among these arguments.
        m_plugin = std::make_unique<plugins::launch_links::LaunchLinksPlugin>(&m_messenger,
                                                                              arguments);
        runTask(m_service.start([this](const LaunchLink &link) { m_links.push_back(link); }));
    }

    // Declared first since the plug-in and the service both hold its address; members are
    // destroyed in reverse, so it goes last.
    toolkit::engine::BinaryMessenger m_messenger;
    std::unique_ptr<plugins::launch_links::LaunchLinksPlugin> m_plugin;
    DeepLinkService m_service{&m_messenger};
    std::vector<LaunchLink> m_links;
};

TEST_F(DeepLinkStartTest, TheInitialLinkAndLaterOnesReachTheHandlerOnce)
{
    const QString task = QStringLiteral("varnoset://tasks/") + QString::fromLatin1(kId);
    // The argument that is no link is passed over, so the task link is found although it comes
    // second.
    startWith({QStringLiteral("--autostart"), task});
    ASSERT_EQ(m_links.size(), 1u);
    EXPECT_EQ(m_links[0], LaunchLink(TaskLink{QString::fromLatin1(kId)}));

    // Stands for a later start of the program handing its link to the running one. It arrives
    // through the event loop, hence the wait.
    m_plugin->deliver({QStringLiteral("varnoset://auth/google/callback?error=access_denied")});
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_links.size() == 2; }));
    EXPECT_EQ(m_links[1], LaunchLink(SignInErrorLink{QStringLiteral("access_denied")}));

    // A second start does not ask for the initial link again.
    runTask(m_service.start([this](const LaunchLink &link) { m_links.push_back(link); }));
    // Gives a wrongly repeated initial link the chance to arrive before the count is checked;
    // without it the test could pass too early.
    testing_support::processEvents();
    EXPECT_EQ(m_links.size(), 2u);
}

// The service counts as started even though asking for the initial link failed, so a missing
// plug-in does not fail the start.
TEST_F(DeepLinkStartTest, WithoutAPlugInTheFailureIsLoggedAndNothingIsHandled)
{
    toolkit::log::Capture log;
    runTask(m_service.start([this](const LaunchLink &link) { m_links.push_back(link); }));
    EXPECT_TRUE(m_service.isStarted());
    EXPECT_TRUE(m_links.empty());
    EXPECT_TRUE(log.contains(QStringLiteral("DeepLinkService: initial link failed: ")));
}

} // namespace
