// The root's reactions against a real server: the badge and tooltip at sign-in, sign-out and
// count changes, the tray switch, launch links, and quick add from the tray or a hotkey.

#include "app_root_test_support.h"

#include "app/components/overlay/ui/overlay_stack.h"
#include "app/features/auth/state/google_sign_in.h"
#include "app/core/services/external_link.h"
#include "app/features/quick_add/ui/capture_bar.h"
#include "toolkit/log/log.h"
#include "toolkit/time/today.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using namespace app_root_testing;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

constexpr char kTaskId[] = "0f8fad5b-d9cb-469f-a165-70867728950e";

// ---- badge and tooltip ---------------------------------------------------------------------

TEST_F(AppRootTest, SignedOutACountChangeSendsNoBadge)
{
    mount();
    // The first frame while signed out clears the badge, once.
    EXPECT_EQ(m_host.badges, std::vector<int>{0});
    setTodayCount(3);
    setTodayCount(4);
    EXPECT_EQ(m_host.badges, std::vector<int>{0});
}

TEST_F(AppRootTest, SignInSendsTheCountOnceEvenWhenTheBadgeShowsItAndSignOutClearsIt)
{
    mount();
    setTodayCount(0);
    ASSERT_EQ(m_root->badge().lastApplied(), 0);
    signIn();
    // 0 is what the badge shows already, and still it is sent once.
    EXPECT_EQ(m_host.badges, (std::vector<int>{0, 0}));

    setTodayCount(2);
    EXPECT_EQ(m_host.badges.back(), 2);
    signOut();
    EXPECT_EQ(m_host.badges.back(), 0);

    // The next user starts from their own count, not the last one shown.
    setTodayCount(2); // unchanged while signed out: nothing goes out
    const std::size_t before = m_host.badges.size();
    signIn();
    ASSERT_EQ(m_host.badges.size(), before + 1);
    EXPECT_EQ(m_host.badges.back(), 2);
}

TEST_F(AppRootTest, TooltipShowsQueuedChangesAndTodaysCount)
{
    runTask(m_capture.applyTray(true));
    mount();
    EXPECT_EQ(m_host.tooltips.last(), QStringLiteral("Varnoset"));
    signIn();
    // Two writes waiting, straight into the queue as an offline write would put them.
    m_queue->enqueue(toolkit::json::Json::object(), QStringLiteral("/tasks"), std::nullopt,
                     QStringLiteral("POST"), QStringLiteral("task"));
    m_queue->enqueue(toolkit::json::Json::object(), QStringLiteral("/tasks"), std::nullopt,
                     QStringLiteral("POST"), QStringLiteral("task"));
    setTodayCount(1);
    EXPECT_TRUE(m_host.tooltips.contains(QStringLiteral("Varnoset (syncing 2 changes), 1 due")))
        << m_host.tooltips.join(QStringLiteral(" | ")).toStdString();
}

class OfflineAppRootTest : public AppRootTest {
protected:
    QStringList connectionKinds() const override { return {QStringLiteral("none")}; }
};

TEST_F(OfflineAppRootTest, TooltipOfflineWithNothingQueuedHasNoDuePart)
{
    runTask(m_capture.applyTray(true));
    mount();
    // The icon of the state first, then its tooltip: two calls to the plug-in.
    EXPECT_TRUE(waitUntil([&] { return m_host.tooltips.last() == QStringLiteral("Varnoset (offline)"); }))
        << m_host.tooltips.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(m_host.icons.last(), QStringLiteral("assets/images/logo_offline.ico")) << "the offline icon";
}

TEST_F(AppRootTest, TraySwitchTellsTheCloseHandlerAndRemakesTheIcon)
{
    mount();
    auto &trayEnabled = m_container.notifier(desktop::systemTrayEnabledProvider);
    trayEnabled.set(false);
    settle();
    EXPECT_FALSE(m_tray.iconShown());
    trayEnabled.set(true);
    settle();
    // The icon, its tooltip and its menu are three calls to the plug-in.
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_tray.iconShown(); }));
    settle();
    EXPECT_EQ(m_host.tooltips.last(), QStringLiteral("Varnoset"));
    EXPECT_EQ(m_closeToTray, (std::vector<bool>{false, true}));
}

// ---- launch links --------------------------------------------------------------------------

TEST_F(AppRootTest, TaskLinkOpensTheTaskAndBadLinksAreLoggedAndIgnored)
{
    mount();
    signIn();
    m_root->router()->go(QStringLiteral("/tasks/today"));
    toolkit::log::Capture log;
    m_launchLinks.deliver({QStringLiteral("varnoset://tasks/123")});
    m_launchLinks.deliver({QStringLiteral("varnoset://tasks/") + QString::fromLatin1(kTaskId)
                           + QStringLiteral("/extra")});
    settle();
    EXPECT_EQ(log.lines().filter(QStringLiteral("DeepLinkService: ignoring unhandled link")).size(), 2);
    EXPECT_EQ(location(), QStringLiteral("/tasks/today"));

    m_launchLinks.deliver({QStringLiteral("varnoset://tasks/") + QString::fromLatin1(kTaskId)
                           + QLatin1Char('/')});
    ASSERT_TRUE(waitUntil([&] { return location() != QStringLiteral("/tasks/today"); }));
    EXPECT_EQ(location(), QStringLiteral("/tasks/") + QString::fromLatin1(kTaskId));
    // Pushed on top of where the user was.
    EXPECT_EQ(m_root->router()->stack().size(), 2);
}

TEST_F(AppRootTest, TaskLinkWhileSignedOutEndsOnTheSignInPage)
{
    mount();
    m_launchLinks.deliver({QStringLiteral("varnoset://tasks/") + QString::fromLatin1(kTaskId)});
    settle();
    EXPECT_EQ(location(), QStringLiteral("/login"));
}

// Visits the stand-in's consent page as the browser would, up to the link it sends back.
QCoro::Task<QUrl> consent(QUrl address)
{
    static QNetworkAccessManager *network = new QNetworkAccessManager(qApp);
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network->get(request);
    co_await reply;
    reply->deleteLater();
    QUrl link(QString::fromUtf8(reply->rawHeader("Location")));
    co_return link;
}

TEST_F(AppRootTest, GoogleCallbackLinkCompletesTheSignIn)
{
    std::vector<QUrl> opened;
    services::UrlLauncherOverride browser([&opened](const QUrl &url) {
        opened.push_back(url);
        return true;
    });
    mount();
    // As the sign-in screen's block keeps the flow alive.
    const ts::Subscription keep = m_container.listen(
        auth::googleSignInControllerProvider,
        [](const auth::GoogleSignInState *, const auth::GoogleSignInState &) {});
    ASSERT_TRUE(runTask(m_container.notifier(auth::googleSignInControllerProvider).start()));
    ASSERT_EQ(opened.size(), 1u);
    const QUrl link = runTask(consent(opened.back()));
    ASSERT_EQ(link.scheme(), QStringLiteral("varnoset"));

    m_launchLinks.deliver({link.toString()});
    ASSERT_TRUE(waitUntil([&] { return auth::isSignedIn(m_container.read(auth::authStateProvider)); }));
    EXPECT_EQ(m_container.read(auth::authStateProvider).user->email,
              QStringLiteral("google.user@example.test"));
}

TEST_F(AppRootTest, GoogleErrorLinkEndsTheAttempt)
{
    std::vector<QUrl> opened;
    services::UrlLauncherOverride browser([&opened](const QUrl &url) {
        opened.push_back(url);
        return true;
    });
    mount();
    const ts::Subscription keep = m_container.listen(
        auth::googleSignInControllerProvider,
        [](const auth::GoogleSignInState *, const auth::GoogleSignInState &) {});
    ASSERT_TRUE(runTask(m_container.notifier(auth::googleSignInControllerProvider).start()));
    m_launchLinks.deliver({QStringLiteral("varnoset://auth/google/callback?error=access_denied")});
    ASSERT_TRUE(waitUntil([&] {
        return !m_container.notifier(auth::googleSignInControllerProvider).hasPendingAttempt();
    }));
    EXPECT_FALSE(m_container.read(auth::googleSignInControllerProvider).busy);
    EXPECT_FALSE(auth::isSignedIn(m_container.read(auth::authStateProvider)));
}

// ---- quick add -----------------------------------------------------------------------------

class QuickAddTest : public AppRootTest {
protected:
    quick_add_ui::CaptureBar *composer() const
    {
        return m_root->window()->findChild<quick_add_ui::CaptureBar *>();
    }
    int openComposers() const
    {
        return int(m_root->window()->findChildren<quick_add_ui::CaptureBar *>().size());
    }
    // The tray's "Quick Add Task", as the tray plug-in reports a click.
    void raiseFromTray()
    {
        m_capture.quickAddTask();
        settle();
    }
    // The server's copy of the task with this title.
    toolkit::json::Json serverTask(const QString &title)
    {
        api::HttpClient client(api::apiClientOptions(server().baseUrlText()));
        api::RequestOptions options;
        options.headers.set(QStringLiteral("Authorization"),
                            QStringLiteral("Bearer ") + m_account.accessToken);
        const toolkit::json::Json reply = runTask(client.get(QStringLiteral("/tasks"), std::move(options))).body();
        const toolkit::json::Json list = reply.is_array() ? reply : reply.value("tasks", toolkit::json::Json::array());
        for (const toolkit::json::Json &task : list)
            if (task.value("title", std::string()) == title.toStdString())
                return task;
        return nullptr;
    }
};

TEST_F(QuickAddTest, EachLocationPresetsTheComposerAndEnterCreatesTheTask)
{
    mount();
    signIn();
    const toolkit::time::LocalDate tomorrow = toolkit::time::todayLocalDate().addDays(1);
    m_root->router()->go(QStringLiteral("/tasks/next7days"));
    raiseFromTray();
    ASSERT_TRUE(waitUntil([&] { return composer() != nullptr; }));
    EXPECT_EQ(composer()->placement().date, quick_add::LocalDateTime(tomorrow));
    EXPECT_FALSE(composer()->placement().projectId);

    QWidget *edit = composer()->titleField();
    QTest::keyClicks(edit, QStringLiteral("Water the plants"));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !serverTask(QStringLiteral("Water the plants")).is_null(); }));
    const toolkit::json::Json created = serverTask(QStringLiteral("Water the plants"));
    EXPECT_EQ(QString::fromStdString(created.value("due_date", std::string())).left(10),
              tomorrow.toKey());
    EXPECT_FALSE(created.value("has_due_time", true));
    ASSERT_TRUE(waitUntil([&] { return composer() == nullptr; }));

    // "/areas/" names no area: nothing is preset.
    m_root->router()->go(QStringLiteral("/areas/"));
    raiseFromTray();
    ASSERT_TRUE(waitUntil([&] { return composer() != nullptr; }));
    EXPECT_FALSE(composer()->placement().date);
    EXPECT_FALSE(composer()->placement().areaId);
}

TEST_F(QuickAddTest, EscapeClosesWithoutCreating)
{
    mount();
    signIn();
    m_root->router()->go(QStringLiteral("/tasks/today"));
    raiseFromTray();
    ASSERT_TRUE(waitUntil([&] { return composer() != nullptr; }));
    QTest::keyClicks(composer()->titleField(), QStringLiteral("Never mind"));
    QTest::keyClick(composer()->titleField(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return composer() == nullptr; }));
    EXPECT_TRUE(serverTask(QStringLiteral("Never mind")).is_null());
}

TEST_F(QuickAddTest, ARaiseWhileSignedOutNeverOpensLater)
{
    mount();
    // The trigger raised directly, as a hotkey would before the window knew of a sign-out.
    m_container.notifier(desktop::quickAddTaskTriggerProvider).request();
    raiseFromTray(); // signed out: the tray's action does not raise it at all
    EXPECT_EQ(m_container.read(desktop::quickAddTaskTriggerProvider), 1);
    signIn();
    m_root->router()->go(QStringLiteral("/tasks/today"));
    settle();
    EXPECT_EQ(openComposers(), 0);

    raiseFromTray();
    ASSERT_TRUE(waitUntil([&] { return composer() != nullptr; }));
}

TEST_F(QuickAddTest, TwoRaisesInQuickSuccessionOpenOneComposer)
{
    mount();
    signIn();
    m_root->router()->go(QStringLiteral("/tasks/today"));
    m_capture.quickAddTask();
    m_capture.showMainWindowThen(); // the create-task hotkey
    settle();
    ASSERT_TRUE(waitUntil([&] { return composer() != nullptr; }));
    settle();
    EXPECT_EQ(openComposers(), 1);
}

} // namespace
