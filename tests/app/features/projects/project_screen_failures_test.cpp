// The project and area screens when a list or a write lets them down, against a real server: the
// loading page until the projects have come, the sections' retry that fetches them again in the
// background and where its error stands, and the failure toasts of the default tab and of the
// section header, whose writes are taken back.

#include "app/components/controls/ui/linked_items_tab_control.h"
#include "app/components/controls/ui/list_find_bar.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/structure/ui/page_header.h"
#include "app/core/api/api_error.h"
#include "app/features/projects/state/list_view_units.h"
#include "app/features/projects/ui/area_screen.h"
#include "app/features/projects/ui/content_tab_bar.h"
#include "app/features/projects/ui/project_list_body.h"
#include "app/features/projects/ui/project_screen.h"
#include "app/features/projects/ui/project_section_header.h"
#include "app/features/projects/ui/screen_find.h"
#include "app/features/tasks/state/list_selection.h"
#include "tests/app/features/projects/screens_test_support.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace project_screen_failures_test {

using namespace projects_test;
using feedback::ToastTone;

// The server's sections answer fails while `down` holds; every other call goes through.
QCoro::Task<storage::JsonText> sectionsUnlessDown(storage::ServerCall inner, std::shared_ptr<bool> down,
                                     storage::ServerRequest request)
{
    // Method and exact path must both match, so a write to a section or a read of another list
    // still reaches the server. The flag is looked at for each request, so flipping it acts on the
    // next one without wiring again. As the function is a coroutine, the throw is kept in the
    // returned task and surfaces where that is awaited.
    if (*down && request.method == QLatin1String("GET") && request.path == QLatin1String("/sections"))
        throw api::AppFailureError(
            api::AppFailure(api::FailureKind::server, QStringLiteral("The sections did not come"), true));
    // `inner` is taken by value and so lives in the coroutine's frame until the awaited answer is
    // back, even if the lambda that passed it has gone by then.
    QCoro::Task<storage::JsonText> asking = inner(std::move(request));
    co_return co_await std::move(asking);
}

// Puts a switch between the app's lists and the real server: the window's wiring is replaced by
// one that asks `sectionsUnlessDown` first. A test flips `*m_sectionsDown` and then loads, reloads
// or retries the sections to get a failure or a success at a chosen moment.
class FailuresOnServer : public ScreensOnServer {
protected:
    void SetUp() override
    {
        ScreensOnServer::SetUp();
        // A fatal failure inside the base's SetUp returns from that function alone, so without
        // this check the wiring below would be read from a window that may not have been set up.
        if (HasFatalFailure())
            return;
        const std::shared_ptr<const storage::ListWiring> wiring = window().read(storage::listWiringProvider);
        // The present call is copied before `wire` puts the new one in its place. Looking it up
        // inside the lambda instead would find the lambda itself and never reach the server.
        storage::ServerCall inner = wiring->call;
        // The lambda shares the flag and does not hold the fixture, so a request that runs late
        // still finds a living bool.
        std::shared_ptr<bool> down = m_sectionsDown;
        window().notifier(storage::listWiringProvider)
            .wire([inner, down](storage::ServerRequest request) {
                return sectionsUnlessDown(inner, down, std::move(request));
            },
                  wiring->isOnline);
    }

    storage::SectionsNotifier &sectionsUnit() { return window().notifier(storage::sectionsProvider); }
    void reloadSections()
    {
        // Runs to its end before returning, so the caller sees the result at once. With the flag
        // set this is a failed reload of a list that may already be there, unlike the failed first
        // load in `openWithoutSections`.
        runTask(sectionsUnit().reload(window().read(storage::sectionRepositoryProvider)->source()));
    }
    // Every list but the sections, which fail.
    projects::ProjectScreen *openWithoutSections(const QString &id)
    {
        *m_sectionsDown = true;
        (void)areas();
        (void)projectList();
        (void)activeTasks();
        (void)noteList();
        (void)sectionsUnit();
        // The failure has to be in before the screen is made, so that its first content is built
        // with an error and no sections. The check for no value tells this apart from a failed
        // reload, which would keep the earlier list.
        EXPECT_TRUE(waitUntil([&] { return window().read(storage::sectionsProvider).hasError(); }));
        EXPECT_FALSE(window().read(storage::sectionsProvider).hasValue()) << "the first load failed";
        host();
        auto *screen = place(new projects::ProjectScreen(window(), id));
        // The page state moves on with a rebuild, so each pass flushes one before looking. The
        // flag is still set when the screen is returned; a test that wants the sections back
        // clears it itself.
        EXPECT_TRUE(waitUntil([&] {
            screen->flushRebuild();
            return screen->pageState() == "content";
        })) << screen->pageState().toStdString();
        settle(screen);
        return screen;
    }
    static interaction::Pressable *retryOf(QWidget *error)
    {
        // A null error gives a null button, so callers can assert on the result without checking
        // the error first.
        return error ? error->findChild<interaction::Pressable *>(QStringLiteral("errorBannerRetry")) : nullptr;
    }
    // The place of a child of the content's column.
    static int placeOf(projects::ProjectContent *content, QWidget *child)
    {
        // The cast relies on the content being laid out in a QVBoxLayout. `indexOf` gives -1 for a
        // widget that is not directly in that layout, which callers must rule out before they
        // compare places.
        return static_cast<QVBoxLayout *>(content->layout())->indexOf(child);
    }

    std::optional<feedback::ToastMessage> toast() { return window().read(feedback::currentToastProvider); }
    void clearToast()
    {
        // Dismisses by the identity of the toast on show and does nothing when there is none. A
        // toast left from an earlier write would otherwise satisfy the next wait at once.
        if (const auto shown = toast())
            window().notifier(feedback::currentToastProvider).dismiss(shown->identity());
    }

    std::shared_ptr<bool> m_sectionsDown = std::make_shared<bool>(false);
};

TEST_F(FailuresOnServer, TheProjectIsLoadingUntilTheProjectsHaveComeThenShownOrNotFound)
{
    // Made on the server, and no project list is asked for before the screens are placed, unlike
    // in the other tests. That is what leaves both screens without an answer at first.
    const QString site = makeProject("Site");
    (void)activeTasks();
    (void)sections();
    host();
    auto *known = place(new projects::ProjectScreen(window(), site));
    auto *unknown = place(new projects::ProjectScreen(window(), newId()));
    // Checked before any wait gives the answer time to arrive; a wait put ahead of this loop could
    // let the loading page pass unseen.
    for (projects::ProjectScreen *screen : {known, unknown})
        EXPECT_EQ(screen->pageState(), "loading") << "the projects have not come yet: no flash of not-found";
    EXPECT_TRUE(waitUntil([&] {
        known->flushRebuild();
        unknown->flushRebuild();
        return known->pageState() != "loading" && unknown->pageState() != "loading";
    }));
    EXPECT_EQ(known->pageState(), "content");
    EXPECT_EQ(unknown->pageState(), "notFound");
}

TEST_F(FailuresOnServer, TheSectionsRetryFetchesThemBehindTheShownContent)
{
    const QString site = makeProject("Site");
    const QString design = makeSection(site, "Design");
    // Sixty rows make the list longer than its view, so it can be scrolled. The query "step 1"
    // used below matches Step 1 and Step 10 to 19, which is 11 rows; "Logo" does not match.
    for (int i = 0; i < 60; ++i)
        makeServerTask(QStringLiteral("Step %1").arg(i), Json{{"project_id", text(site)}, {"sort_order", i}});
    makeServerTask("Logo", Json{{"project_id", text(site)}, {"section_id", text(design)}});
    projects::ProjectScreen *screen = openWithoutSections(site);
    projects::ProjectContent *content = screen->content();
    ASSERT_TRUE(content);
    QWidget *error = content->sectionsError();
    ASSERT_TRUE(error) << "the content stands with the error above its body";
    EXPECT_EQ(content->bodyState(), "list") << "a project whose sections failed is never empty";
    // The section exists on the server, but the client has never received it, so there is no
    // header for it yet. Its appearance later is the sign that the retry worked.
    EXPECT_FALSE(content->listBody()->sectionHeader(design));

    const QString key = task_views::projectViewKey(site);
    task_lists::TaskListView *list = content->listBody()->list();
    content->find()->openFind();
    findOf(key).setQuery(QStringLiteral("step 1"));
    settle(screen);
    // Set after the settle, since the find moves the list to its match and would undo an earlier
    // position.
    list->verticalScrollBar()->setValue(500);
    const int scrolled = list->verticalScrollBar()->value();
    // At 0 the later comparison would prove nothing, as a list built anew would stand there too.
    ASSERT_GT(scrolled, 0);
    const models::InScreenFindState found = findStateOf(key);
    ASSERT_EQ(found.matchCount, 11);

    // Still down: the unit keeps its failure and the error stays, with nothing reloaded.
    EXPECT_FALSE(runTask(sectionsUnit().refreshSilently()));
    settle(screen);
    EXPECT_EQ(content->sectionsError(), error);

    *m_sectionsDown = false;
    interaction::Pressable *retry = retryOf(error);
    ASSERT_TRUE(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    // Collects the page state of each pass, not just the last. If a loading page came up in
    // between, two different entries would be left after the duplicates are removed and the
    // comparison with the single "content" would fail.
    QStringList pages;
    EXPECT_TRUE(waitUntil([&] {
        screen->flushRebuild();
        pages.append(screen->pageState());
        return !content->sectionsError() && content->listBody()->sectionHeader(design);
    }));
    pages.removeDuplicates();
    EXPECT_EQ(pages, QStringList{"content"}) << "no loading page in between";
    EXPECT_EQ(screen->content(), content) << "the same content, not a new one";
    EXPECT_EQ(content->listBody()->list(), list);
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(findStateOf(key), found);
    EXPECT_TRUE(content->find()->bar()->isVisible());
}

TEST_F(FailuresOnServer, TheSectionsErrorStandsRightAboveTheBodyAlsoWhileSelecting)
{
    const QString site = makeProject("Site");
    const QString design = makeSection(site, "Design");
    const QString logo = makeServerTask("Logo", Json{{"project_id", text(site)}, {"section_id", text(design)}}).id;
    const QString key = task_views::projectViewKey(site);
    // Both rounds use the same project and window, so the second starts with the failure the first
    // one left. Hence the flag is cleared and the sections fetched again before the screen opens.
    for (const bool selecting : {false, true}) {
        SCOPED_TRACE(selecting ? "selecting" : "not selecting");
        *m_sectionsDown = false;
        EXPECT_TRUE(runTask(sectionsUnit().refreshSilently())) << "the failure of the last round gives way";
        projects::ProjectScreen *screen = openProject(site);
        ASSERT_FALSE(screen->content()->sectionsError());
        projects::ProjectContent *content = screen->content();
        ASSERT_TRUE(content);
        if (selecting) {
            window().notifier(tasks::listSelectionProvider).startSelection(key, QStringLiteral("task"), logo);
            settle(screen);
            ASSERT_FALSE(content->header()->isVisible()) << "the selection bar stands in its place";
        }
        content->find()->openFind();
        settle(screen);

        *m_sectionsDown = true;
        reloadSections(); // a reload that fails, holding the list it had
        settle(screen);
        QWidget *error = content->sectionsError();
        ASSERT_TRUE(error);
        const int findBar = placeOf(content, content->find()->bar());
        // The column holds the body's parent and not the body itself, so the parent is the one to
        // look up.
        const int body = placeOf(content, content->body()->parentWidget());
        // Guards the sums below: with a find bar missing from the column, -1 + 1 would be 0 and an
        // error in first place would pass as standing below it.
        ASSERT_GE(findBar, 0);
        EXPECT_EQ(placeOf(content, error), findBar + 1) << "below the find bar";
        EXPECT_EQ(placeOf(content, error), body - 1) << "right above the body";
        window().notifier(tasks::listSelectionProvider).clearSelection(key);
        // Takes down this round's window with its screen, so `content` and `error` must not be
        // used past this point. The selection is cleared first because it is kept in the window's
        // state under the view key and would carry into a later round.
        m_host.reset();
    }
}

TEST_F(FailuresOnServer, RefusedDefaultTabAndSectionWritesShowTheFailureToastAndAreTakenBack)
{
    const QString home = makeArea("Home");
    const QString site = makeProject("Site", home);
    const QString design = makeSection(site, "Design");
    makeServerTask("Logo", Json{{"project_id", text(site)}, {"section_id", text(design)}});
    loadAll();
    (void)completedTasks();
    host(900, 1200);
    auto *projectScreen = place(new projects::ProjectScreen(window(), site));
    auto *areaScreen = place(new projects::AreaScreen(window(), home));
    ASSERT_TRUE(waitUntil([&] {
        settle(projectScreen);
        settle(areaScreen);
        return projectScreen->pageState() == "content" && areaScreen->bodyState() != "loading";
    }));
    // The list body builds its headers anew as the sections change.
    const auto header = [&] { return projectScreen->content()->listBody()->sectionHeader(design); };
    ASSERT_TRUE(header());
    // Behind the client's back: the project goes with its section, then the area.
    send("DELETE", "/projects/" + site);
    send("DELETE", "/areas/" + home);

    // These three read what the client holds at the moment of the call. The deletes went straight
    // to the server, so the client still has all three entries, its screens still offer the
    // actions, and the server refuses the writes.
    const auto project = [&] { return byId(window().notifier(repositories::projectsProvider).current(), site); };
    const auto area = [&] { return byId(window().notifier(storage::areasWithProjectsProvider).current(), home); };
    const auto section = [&] { return byId(window().notifier(storage::sectionsProvider).current(), design); };
    // One refused write: `act` performs it through the widgets, and `takenBack` tells whether the
    // client's own copy has its old value again, such as "tasks" after trying "notes".
    struct Case {
        const char *name;
        std::function<void()> act;
        std::function<bool()> takenBack;
    };
    const Case cases[] = {
        {"project default tab",
         [&] { projectScreen->content()->tabBar()->control()->inputs().onSetDefault(QStringLiteral("notes")); },
         [&] { return project() && project()->defaultTab == "tasks"; }},
        {"area default tab",
         [&] { areaScreen->tabBar()->control()->inputs().onSetDefault(QStringLiteral("notes")); },
         [&] { return area() && area()->defaultTab == "tasks"; }},
        {"section collapse", [&] { header()->toggleCollapsed(); },
         [&] { return section() && !section()->isCollapsed; }},
        {"section rename",
         [&] {
             // The collapse before this was taken back, which makes the body build its headers
             // anew. Settling first and looking the header up afterwards avoids typing into one
             // that is about to go.
             settle(projectScreen);
             projects::ProjectSectionHeader *shown = header();
             ASSERT_TRUE(shown);
             shown->startRename();
             shown->editor()->setText(QStringLiteral("Brand"));
             QTest::keyClick(shown->editor(), Qt::Key_Return);
         },
         [&] { return section() && section()->name == "Design"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearToast();
        c.act();
        // The toast is awaited before the value is checked, because `takenBack` also holds before
        // the write has changed anything. Seen after the failure, the old value means a write that
        // was undone.
        EXPECT_TRUE(waitUntil([&] { return toast().has_value(); }));
        ASSERT_TRUE(toast());
        EXPECT_EQ(toast()->tone(), ToastTone::error);
        EXPECT_TRUE(waitUntil(c.takenBack));
    }
}

} // namespace project_screen_failures_test
