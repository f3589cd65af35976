#include "plugins/launch_links/launch_links_plugin.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

namespace plugins::launch_links {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodChannel;

TEST(LaunchLinksTest, LinkIsTheFirstArgumentOfTheScheme)
{
    EXPECT_EQ(linkFromArguments({"--autostart", "varnoset://tasks/1", "varnoset://tasks/2"}),
              QStringLiteral("varnoset://tasks/1"));
    EXPECT_EQ(linkFromArguments({"VARNOSET://tasks/1"}), QStringLiteral("VARNOSET://tasks/1"));
    EXPECT_TRUE(linkFromArguments({"--autostart", "https://example.org"}).isEmpty());
    EXPECT_TRUE(linkFromArguments({}).isEmpty());
}

TEST(LaunchLinksTest, LogFormLeavesOutQueryAndFragment)
{
    EXPECT_EQ(linkForLog(QStringLiteral("varnoset://tasks/abc")), QStringLiteral("varnoset://tasks/abc"));
    EXPECT_EQ(linkForLog(QStringLiteral("varnoset://oauth/google?code=s3cret&state=x")),
              QStringLiteral("varnoset://oauth/google?…"));
    EXPECT_EQ(linkForLog(QStringLiteral("varnoset://a#token=s3cret")), QStringLiteral("varnoset://a?…"));
}

TEST(LaunchLinksTest, HandOffRoundTripsAndRefusesAnythingElse)
{
    const QStringList arguments{"--autostart", "varnoset://tasks/Tâche ✓"};
    EXPECT_EQ(decodeHandOff(encodeHandOff(arguments)), arguments);
    EXPECT_EQ(decodeHandOff(encodeHandOff({})), QStringList{});
    for (const QByteArray &bad :
         {QByteArray("not json\n"), QByteArray("[]\n"), QByteArray(R"({"arguments": "x"})"),
          QByteArray(R"({"arguments": [1]})"), QByteArray(R"({})"),
          QByteArray(R"({"arguments": [")") + QByteArray(kMaxHandOffBytes, 'a') + "\"]}"})
        EXPECT_EQ(decodeHandOff(bad), std::nullopt) << bad.left(40).toStdString();
}

TEST(LaunchLinksTest, InitialLinkAndLaterLinksReachTheApplication)
{
    toolkit::engine::BinaryMessenger messenger;
    LaunchLinksPlugin plugin(&messenger, {"--autostart", "varnoset://tasks/1"});
    EXPECT_EQ(LaunchLinksPlugin::receiver(), &plugin);
    MethodChannel links(&messenger, QString::fromLatin1(kChannel));
    EXPECT_EQ(runTask(links.invokeMethod(QStringLiteral("getInitialLink"))),
              EncodableValue("varnoset://tasks/1"));

    MethodChannel events(&messenger, QString::fromLatin1(kEventChannel));
    QStringList received;
    events.setMethodCallHandler([&](const toolkit::engine::MethodCall &call,
                                    toolkit::engine::MethodResult result) {
        if (call.method == QLatin1String("onLink"))
            received.push_back(call.arguments.toString());
        result.success();
    });
    plugin.deliver({"--autostart"});
    plugin.deliver({"varnoset://tasks/2"});
    EXPECT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList{"varnoset://tasks/2"});

    LaunchLinksPlugin withoutLink(&messenger, {});
    EXPECT_TRUE(runTask(links.invokeMethod(QStringLiteral("getInitialLink"))).isNull());
}

} // namespace
} // namespace plugins::launch_links
