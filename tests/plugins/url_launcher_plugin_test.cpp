/*
 * Sends links to the launcher plugin over its method channel, with a lambda as the opener that
 * records each URL instead of opening it. Every table row goes to launch and then to canLaunch, so
 * both methods have to give the same verdict on a link. A second plugin on the same messenger
 * covers an opener that refuses.
 */
#include "plugins/url_launcher/url_launcher_plugin.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <QList>

namespace plugins::url_launcher {
namespace {

using testing_support::runTask;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;

TEST(UrlLauncherPluginTest, OpensOnlyWebMailAndPhoneLinks)
{
    toolkit::engine::BinaryMessenger messenger;
    QList<QUrl> opened;
    UrlLauncherPlugin plugin(&messenger, [&](const QUrl &url) {
        opened.push_back(url);
        return true;
    });
    toolkit::engine::MethodChannel caller(&messenger, QString::fromLatin1(kChannel));
    auto launch = [&](const char *url) {
        return runTask(caller.invokeMethod(
                           QStringLiteral("launch"),
                           EncodableMap{{EncodableValue("url"), EncodableValue(url)}}))
            .toBool();
    };
    struct Case {
        const char *url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/help", true},
        {"HTTP://example.org", true},
        {"mailto:support@example.org", true},
        {"tel:+15550100", true},
        {"file:///usr/bin/xterm", false},
        {"varnoset://tasks/1", false},
        {"javascript:alert(1)", false},
        {"/etc/passwd", false},
        {"https://", false},
        {"", false},
    };
    for (const Case &c : cases) {
        // Emptied per row, so the expected 1 or 0 counts this row's launch alone.
        opened.clear();
        EXPECT_EQ(launch(c.url), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.url;
        EXPECT_EQ(runTask(caller.invokeMethod(
                              QStringLiteral("canLaunch"),
                              EncodableMap{{EncodableValue("url"), EncodableValue(c.url)}}))
                      .toBool(),
                  c.opens)
            << c.url;
    }
    // A launch the desktop refuses reports false.
    UrlLauncherPlugin refusing(&messenger, [](const QUrl &) { return false; });
    // The caller is unchanged but now reaches the newer plugin, whose handler has replaced the
    // first one on this channel.
    EXPECT_FALSE(launch("https://example.org"));
}

} // namespace
} // namespace plugins::url_launcher
