#include "app/core/services/external_link.h"

#include "tests/support/event_loop.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace services;
using testing_support::runTask;

namespace {

struct Toast {
    QString text;
    std::chrono::milliseconds duration;
};

// Records what the platform was asked to open and answers as told.
struct FakeLauncher {
    QList<QUrl> opened;
    bool answer = true;
    bool throws = false;
    UrlLauncherOverride install()
    {
        return UrlLauncherOverride([this](const QUrl &url) {
            opened << url;
            if (throws)
                throw std::runtime_error("no handler");
            return answer;
        });
    }
};

} // namespace

TEST(ExternalLink, OnlyWebMailAndPhoneAddressesReachThePlatform)
{
    struct Case {
        const char *url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/help", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:ann@example.com", true},
        {"tel:+15551234", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"smb://host/share", false},
        {"varnoset://tasks/1", false},
        {"https://", false},
        {"mailto:", false},
        {"no scheme at all", false},
        {"", false},
    };
    for (const Case &c : cases) {
        FakeLauncher fake;
        const UrlLauncherOverride installed = fake.install();
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(runTask(launchExternalUrl(url)), c.opened) << c.url;
        EXPECT_EQ(fake.opened.size(), c.opened ? 1 : 0) << c.url;
        EXPECT_EQ(isLaunchableUrl(url), c.opened) << c.url;
    }
}

TEST(ExternalLink, LauncherAnswerAndFailureBecomeTheResult)
{
    FakeLauncher fake;
    const UrlLauncherOverride installed = fake.install();
    const QUrl url(QStringLiteral("https://user:hunter2@example.com/x"));

    fake.answer = false;
    EXPECT_FALSE(runTask(launchExternalUrl(url)));

    toolkit::log::Capture log;
    fake.throws = true;
    EXPECT_FALSE(runTask(launchExternalUrl(url)));
    EXPECT_TRUE(log.contains(QStringLiteral("[ExternalLink] launch failed for https://user@example.com/x: ")));
    EXPECT_TRUE(log.contains(QStringLiteral("no handler")));
    EXPECT_FALSE(log.contains(QStringLiteral("hunter2")));
}

TEST(ExternalLink, OpenShowsAToastOnlyOnFailure)
{
    struct Case {
        const char *name;
        const char *url;
        bool launcherAnswer;
        std::optional<QString> failureText;
        std::optional<QString> expectedToast;
    };
    const Case cases[] = {
        {"opened", "https://example.com", true, std::nullopt, std::nullopt},
        {"platform declined", "https://example.com", false, std::nullopt,
         QStringLiteral("Could not open that link.")},
        {"own text", "https://example.com", false, QStringLiteral("Could not open the help page."),
         QStringLiteral("Could not open the help page.")},
        {"refused scheme", "file:///tmp/x", true, std::nullopt,
         QStringLiteral("Could not open that link.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeLauncher fake;
        fake.answer = c.launcherAnswer;
        const UrlLauncherOverride installed = fake.install();
        std::vector<Toast> toasts;
        const bool ok = runTask(openExternalLink(
            [&](const QString &text, std::chrono::milliseconds d) { toasts.push_back({text, d}); },
            QUrl(QString::fromLatin1(c.url)), c.failureText));
        EXPECT_EQ(ok, !c.expectedToast.has_value());
        if (c.expectedToast) {
            ASSERT_EQ(toasts.size(), 1u);
            EXPECT_EQ(toasts[0].text, *c.expectedToast);
            EXPECT_EQ(toasts[0].duration, std::chrono::milliseconds(4000));
        } else {
            EXPECT_TRUE(toasts.empty());
        }
    }
}
