// The action permissions against a real server: what the list reads, the optimistic change with
// its DELETE for ask and PUT otherwise, a change before the list loaded, one queued offline (it
// counts as saved), a refusal that reloads and offers Retry, the silent refresh of the change key,
// and the page's rows, states and renders.
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/menus/ui/action_permission_row.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/core/sync/collection_refresh.h"
#include "app/features/assistant/assistant_module.h"
#include "app/features/assistant/state/action_permissions.h"
#include "app/features/assistant/ui/action_permissions_page.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QTest>

namespace {

using namespace tasks_test;
using assistant::ActionPermission;
using models::ActionPermissionLevel;
namespace ts = toolkit::state;

// Runs each test against a real server and compares two views of the list. Helpers built on send
// talk to the server directly, past the client, while those built on window() show what the app
// holds. A difference between the two tells a change that is merely displayed from one that was
// saved.
class ActionPermissionsOnServer : public TasksOnServer {
protected:
    static void SetUpTestSuite()
    {
        screen_shots::prepareApplication();
        assistant::registerModule();
    }
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}};
        return options;
    }

    assistant::ActionPermissionsNotifier &permissions()
    {
        return window().notifier(assistant::actionPermissionsProvider);
    }
    // The list once the unit is done loading (watched meanwhile, as a page watches it).
    ts::AsyncValue<QList<ActionPermission>> loaded()
    {
        // The subscription is stored in the fixture and not dropped on return, so the list stays
        // watched for the rest of the test.
        m_watches.push_back(window().listen(assistant::actionPermissionsProvider, [](const auto *, const auto &) {}, true));
        EXPECT_TRUE(waitUntil([&] { return !window().read(assistant::actionPermissionsProvider).isLoading(); }));
        return window().read(assistant::actionPermissionsProvider);
    }
    QList<ActionPermission> held() { return window().read(assistant::actionPermissionsProvider).value(); }
    Json serverList() { return send("GET", QStringLiteral("/users/me/action-permissions")); }
    void store(const char *action, const char *level)
    {
        (void)send("PUT", QStringLiteral("/users/me/action-permissions/") + QLatin1String(action),
                   Json{{"permission", level}});
    }
    // Plans one refusal: the next matching request gets this status and the one after it goes
    // through. The path names a single action, so requests for other actions are answered as
    // usual.
    void refuse(const char *method, const char *action, int status = 422)
    {
        (void)send("POST", "/_test/refuse",
                   Json{{"method", method}, {"path", std::string("/users/me/action-permissions/") + action},
                        {"status", status}, {"reply", Json{{"message", "No"}}}});
    }
    const std::optional<feedback::ToastMessage> &toast()
    {
        return window().notifier(feedback::currentToastProvider).current();
    }
    static QList<ActionPermission> list(std::initializer_list<std::pair<const char *, ActionPermissionLevel>> entries)
    {
        QList<ActionPermission> out;
        for (const auto &[type, level] : entries)
            out.append({QString::fromLatin1(type), level});
        return out;
    }
    // Time for a stray request to reach the server or for a page to come to rest before it is
    // checked or drawn.
    void settle() { pass(std::chrono::milliseconds(400)); }

    toolkit::motion::ReducedMotionScope m_noMotion{true};
    // As a member of the derived class it is destroyed before the members of its bases, m_window
    // among them, so the watches end first.
    std::vector<ts::Subscription> m_watches;
};

// The levels are stored as update, create and read back as create, update, so the order is the
// server's and not that of writing. The later replies are planted through the refusal route with
// status 200, since the server itself would not send such entries.
TEST_F(ActionPermissionsOnServer, TheListReadsWhatTheServerHoldsAndAnUnknownLevelAsks)
{
    store("update_task", "always_deny");
    store("create_task", "always_allow");
    const auto first = loaded();
    ASSERT_TRUE(first.isData());
    EXPECT_EQ(first.value(), list({{"create_task", ActionPermissionLevel::alwaysAllow},
                                   {"update_task", ActionPermissionLevel::alwaysDeny}}))
        << "the server lists them by action type";

    // A word of a later server reads as ask.
    (void)send("POST", "/_test/refuse",
               Json{{"method", "GET"}, {"path", "/users/me/action-permissions"}, {"status", 200},
                    {"reply", Json::array({Json{{"action_type", "delete_task"}, {"permission", "sometimes"}}})}});
    runTask(permissions().reload());
    EXPECT_EQ(held(), list({{"delete_task", ActionPermissionLevel::ask}}));
    EXPECT_EQ(assistant::permissionLevelOf(held(), QStringLiteral("delete_task")), ActionPermissionLevel::ask);

    // One entry that is not text fails the list.
    (void)send("POST", "/_test/refuse",
               Json{{"method", "GET"}, {"path", "/users/me/action-permissions"}, {"status", 200},
                    {"reply", Json::array({Json{{"action_type", "delete_task"}, {"permission", 2}}})}});
    runTask(permissions().reload());
    EXPECT_TRUE(window().read(assistant::actionPermissionsProvider).hasError());
}

// Ask is the level of an action without an entry, so choosing it removes the entry instead of
// storing a third level.
TEST_F(ActionPermissionsOnServer, AskDeletesTheEntryAndAnyOtherLevelIsPut)
{
    store("create_task", "always_allow");
    ASSERT_TRUE(loaded().isData());
    runTask(permissions().setPermission(QStringLiteral("delete_task"), ActionPermissionLevel::alwaysDeny));
    EXPECT_EQ(held(), list({{"create_task", ActionPermissionLevel::alwaysAllow},
                            {"delete_task", ActionPermissionLevel::alwaysDeny}}));
    EXPECT_EQ(serverList(), Json::parse(R"([{"action_type": "create_task", "permission": "always_allow"},
                                            {"action_type": "delete_task", "permission": "always_deny"}])"));

    // Ask goes as a DELETE: a refused DELETE is what the client meets.
    refuse("DELETE", "create_task");
    runTask(permissions().setPermission(QStringLiteral("create_task"), ActionPermissionLevel::ask));
    ASSERT_TRUE(toast()) << "the DELETE was sent and refused";
    // The planted refusal is used up by the first attempt, after which the client holds the
    // server's list again. This second DELETE therefore has an entry to remove, and one entry is
    // left on the server.
    runTask(permissions().setPermission(QStringLiteral("create_task"), ActionPermissionLevel::ask));
    EXPECT_EQ(held(), list({{"delete_task", ActionPermissionLevel::alwaysDeny}})) << "no ask entry is kept";
    EXPECT_EQ(serverList().size(), 1);
}

TEST_F(ActionPermissionsOnServer, AChangeBeforeTheListLoadedStartsFromEmpty)
{
    store("update_task", "always_deny");
    (void)permissions(); // the list is on its way
    ASSERT_TRUE(window().read(assistant::actionPermissionsProvider).isLoading());
    // The coroutine runs up to its first wait as soon as it is called, so the new level is in the
    // list on the next line, before runTask sees the request through.
    QCoro::Task<> changing = permissions().setPermission(QStringLiteral("create_task"), ActionPermissionLevel::alwaysAllow);
    EXPECT_EQ(held(), list({{"create_task", ActionPermissionLevel::alwaysAllow}}));
    runTask(std::move(changing));
    // The change must not hide update_task, nor may the list that was still loading wipe out the
    // change; two entries prove that both are there.
    EXPECT_TRUE(waitUntil([&] { return held().size() == 2; })) << "what the server holds, the change among it";
    EXPECT_EQ(held(), list({{"create_task", ActionPermissionLevel::alwaysAllow},
                            {"update_task", ActionPermissionLevel::alwaysDeny}}));
}

TEST_F(ActionPermissionsOnServer, AChangeQueuedOfflineCountsAsSaved)
{
    ASSERT_TRUE(loaded().isData());
    goOffline();
    runTask(permissions().setPermission(QStringLiteral("create_note"), ActionPermissionLevel::alwaysAllow));
    EXPECT_EQ(held(), list({{"create_note", ActionPermissionLevel::alwaysAllow}})) << "the row keeps its level";
    EXPECT_TRUE(window().read(assistant::actionPermissionsProvider).isData()) << "no reload, no error";
    EXPECT_FALSE(toast()) << "nothing failed";
    // The helper reaches the server although the client is offline, so an empty list proves that
    // the write is still waiting in the client's queue.
    EXPECT_TRUE(serverList().empty());
    goOnline();
    replayQueue();
    EXPECT_EQ(serverList(), Json::parse(R"([{"action_type": "create_note", "permission": "always_allow"}])"));
}

TEST_F(ActionPermissionsOnServer, ARefusalReloadsAndRetrySendsAgain)
{
    ASSERT_TRUE(loaded().isData());
    refuse("PUT", "delete_note");
    toolkit::log::Capture log;
    // The new level is shown at once and taken back after the 422 by reading the list again. The
    // server holds no entry, hence the empty list.
    runTask(permissions().setPermission(QStringLiteral("delete_note"), ActionPermissionLevel::alwaysDeny));
    EXPECT_TRUE(held().isEmpty()) << "the server's list again";
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), QStringLiteral("Couldn't save that permission, check your connection and try again."));
    EXPECT_EQ(toast()->action().kind, feedback::ToastActionKind::retry);
    EXPECT_TRUE(log.contains(QStringLiteral("[ActionPermissions] Persisting permission failed: ")));

    // The refusal has been spent, so the same PUT succeeds this time and the level returns to the
    // list.
    toast()->action().callback();
    EXPECT_TRUE(waitUntil([&] { return serverList().size() == 1; }));
    EXPECT_EQ(held(), list({{"delete_note", ActionPermissionLevel::alwaysDeny}}));
}

// A second change of one action waits for the first to be answered, so the server ends with the
// last choice.
TEST_F(ActionPermissionsOnServer, TwoQuickChangesOfOneActionGoOutInTurn)
{
    ASSERT_TRUE(loaded().isData());
    const QString path = QStringLiteral("/users/me/action-permissions/update_note");
    // hold stops a matching request at the server until release, and caught tells whether it has
    // arrived. The two names keep the PUT and the DELETE apart.
    hold("first", "PUT", path);
    hold("second", "DELETE", path);
    QCoro::Task<> first = permissions().setPermission(QStringLiteral("update_note"), ActionPermissionLevel::alwaysAllow);
    EXPECT_TRUE(waitUntil([&] { return caught("first"); }));
    QCoro::Task<> second = permissions().setPermission(QStringLiteral("update_note"), ActionPermissionLevel::ask);
    EXPECT_TRUE(held().isEmpty()) << "shown at once";
    // Real time for a DELETE sent too early to arrive; without the wait the next check would pass
    // before anything could be caught.
    QTest::qWait(300); // a request in flight holds the test clock still
    EXPECT_FALSE(caught("second")) << "not sent while the first is on its way";
    release("first");
    runTask(std::move(first));
    EXPECT_TRUE(waitUntil([&] { return caught("second"); }));
    release("second");
    runTask(std::move(second));
    EXPECT_TRUE(serverList().empty());
    EXPECT_TRUE(held().isEmpty());
}

// The action type is one segment of the path: a "/" or ".." in it names no other route.
TEST_F(ActionPermissionsOnServer, TheActionTypeStaysOneSegmentOfThePath)
{
    ASSERT_TRUE(loaded().isData());
    const Json privacyBefore = send("GET", QStringLiteral("/users/me/privacy-settings"));
    // Put into the path unescaped, this would resolve to /users/me/privacy-settings. Those
    // settings are read before and after, because the error toast alone would not show that they
    // were left alone.
    runTask(permissions().setPermission(QStringLiteral("../privacy-settings"), ActionPermissionLevel::alwaysAllow));
    ASSERT_TRUE(toast()) << "the server found no such action";
    EXPECT_TRUE(held().isEmpty());
    EXPECT_EQ(send("GET", QStringLiteral("/users/me/privacy-settings")), privacyBefore);
    EXPECT_TRUE(serverList().empty());
}

// The write goes past the client, which keeps its empty list until the change key
// action_permissions is turned into collections and these are fetched again. The test calls that
// refresh itself and needs no page for it.
TEST_F(ActionPermissionsOnServer, AChangeElsewhereReachesTheListSilently)
{
    ASSERT_TRUE(loaded().isData());
    store("save_to_memory", "always_deny"); // another device, or a remembered answer in chat
    const core::sync::ContainerAccess access = [this] { return m_window.get(); };
    EXPECT_TRUE(runTask(core::sync::allSucceeded(
        core::sync::refreshCollections(access, core::sync::collectionsForKeys({QStringLiteral("action_permissions")})))));
    EXPECT_EQ(held(), list({{"save_to_memory", ActionPermissionLevel::alwaysDeny}}));
}

// Opens a row's menu and picks the entry with this label.
void pick(menus::ActionPermissionRow *row, const QString &label)
{
    QTest::mouseClick(row->menu(), Qt::LeftButton);
    QApplication::processEvents();
    overlay::Surface *surface = row->menu()->menu();
    // An ASSERT in a helper leaves the helper and not the test, so the caller goes on after a
    // failure here.
    ASSERT_NE(surface, nullptr);
    for (auto *entry : surface->findChildren<QAbstractButton *>())
        if (entry->text() == label) {
            entry->click();
            QApplication::processEvents();
            // Leaving here keeps a found entry from reaching the failure below, which is meant for
            // a label that no entry has.
            return;
        }
    ADD_FAILURE() << "no entry " << label.toStdString();
}

TEST_F(ActionPermissionsOnServer, ThePageShowsTheCatalogueWithTheStoredLevels)
{
    store("update_task", "always_deny");
    store("get_tasks", "always_allow"); // outside the catalogue
    auto host = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(host.get());
    auto *page = new assistant::ActionPermissionsPage(window(), host.get());
    // Checked before the event loop has run for the page, while its list is still on the way.
    EXPECT_EQ(page->shown(), assistant::ActionPermissionsPage::Shown::loading);
    layout->addWidget(page);
    host->resize(1280, 900);
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    EXPECT_TRUE(waitUntil([&] { return page->shown() == assistant::ActionPermissionsPage::Shown::data; }));
    EXPECT_EQ(page->rows().size(), 17);
    EXPECT_EQ(page->row(QStringLiteral("get_tasks")), nullptr);
    EXPECT_EQ(held().size(), 2) << "the entry outside the catalogue stays in the list";
    EXPECT_EQ(page->row(QStringLiteral("update_task"))->menu()->level(), ActionPermissionLevel::alwaysDeny);
    EXPECT_EQ(page->row(QStringLiteral("create_task"))->menu()->level(), ActionPermissionLevel::ask);
    EXPECT_EQ(page->column()->width(), 720) << "at most 720 px, centred";
    // With a host 1280 px wide the column starts at (1280 - 720) / 2 = 280.
    EXPECT_EQ(page->column()->mapTo(host.get(), QPoint(0, 0)).x(), (host->width() - 720) / 2);

    // The level a row shows already: nothing is sent.
    hold("same", "DELETE", QStringLiteral("/users/me/action-permissions/create_task"));
    pick(page->row(QStringLiteral("create_task")), QStringLiteral("Ask each time"));
    settle();
    EXPECT_FALSE(caught("same"));
    release("same");

    pick(page->row(QStringLiteral("create_task")), QStringLiteral("Always allow"));
    EXPECT_EQ(page->row(QStringLiteral("create_task"))->menu()->level(), ActionPermissionLevel::alwaysAllow);
    // The two entries stored at the start, get_tasks outside the catalogue included, and now
    // create_task.
    EXPECT_TRUE(waitUntil([&] { return serverList().size() == 3; }));

    // While the list loads again the page shows its loading rows; a failed load its words.
    hold("reload", "GET", QStringLiteral("/users/me/action-permissions"));
    // Held at the server, the reload cannot finish, which gives the loading state a moment in
    // which it can be checked.
    QCoro::Task<> reloading = permissions().reload();
    EXPECT_EQ(page->shown(), assistant::ActionPermissionsPage::Shown::loading);
    release("reload");
    runTask(std::move(reloading));
    EXPECT_EQ(page->shown(), assistant::ActionPermissionsPage::Shown::data);
    (void)send("POST", "/_test/refuse",
               Json{{"method", "GET"}, {"path", "/users/me/action-permissions"}, {"status", 422}});
    runTask(permissions().reload());
    EXPECT_EQ(page->shown(), assistant::ActionPermissionsPage::Shown::error);
}

TEST_F(ActionPermissionsOnServer, RendersLoadingFailedAndLoaded)
{
    store("update_task", "always_deny");
    store("create_note", "always_allow");
    // The page is created inside the builder, so each theme gets a page of its own on the same
    // window state. What the server answers has to be arranged before the call.
    const auto render = [&](const char *name, const std::function<void()> &settleShot) {
        screen_shots::renderInBothThemes(
            QStringLiteral("assistant/action_permissions_") + QLatin1String(name), QSize(1000, 900),
            [&](QWidget *w) { w->layout()->addWidget(new assistant::ActionPermissionsPage(window(), w)); },
            settleShot);
    };
    render("loaded", [&] { settle(); });
    // Each page that opens on a failed list asks again: one refusal for each theme's page.
    window().invalidate(assistant::actionPermissionsProvider);
    for (int i = 0; i < 2; ++i)
        (void)send("POST", "/_test/refuse",
                   Json{{"method", "GET"}, {"path", "/users/me/action-permissions"}, {"status", 422}});
    render("failed", [&] { settle(); });
    // The read waits at the server: the loading rows, once their delay has passed.
    window().invalidate(assistant::actionPermissionsProvider);
    hold("loading", "GET", QStringLiteral("/users/me/action-permissions"));
    render("loading", [&] {
        // Eight steps of 50 ms move the test clock on by 400 ms by hand, since it stands still
        // while a request is in flight. Events are processed after each step so that timers and
        // repaints due by then can run.
        for (int i = 0; i < 8; ++i) {
            m_time.advance(std::chrono::milliseconds(50));
            QApplication::processEvents();
        }
    });
    // Lets the held read finish before the test ends, so that no request is left waiting at the
    // server.
    release("loading");
    EXPECT_TRUE(waitUntil([&] { return !window().read(assistant::actionPermissionsProvider).isLoading(); }));
}

} // namespace
