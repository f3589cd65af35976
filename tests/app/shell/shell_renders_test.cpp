// The shell as a signed-in person sees it, light and dark, under build/screens: the narrow
// layout with its bar (and in the bar's edit mode), the drawer open, the wide layout with its
// sidebar, the keyboard shortcuts dialog and the account menu; and the window frame round the
// Today view: the detail panel shown and hidden (with its strip), the assistant open, a panel
// mid-close, a narrow window (with the assistant as a sheet) and the start placeholder; and an
// area's and a project's screens as their routes show them.
#include "app/components/title_bar/ui/title_bar_metrics.h"
#include "app/core/platform/window_manager.h"
#include "app/core/storage/list_units.h"
#include "app/features/auth/ui/account_button.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/navigation/state/bottom_bar_config.h"
#include "app/features/navigation/state/destination_units.h"
#include "app/features/navigation/ui/keyboard_shortcuts_dialog.h"
#include "app/features/sidebar/ui/compact_drawer.h"
#include "app/features/sidebar/ui/nav_row_list.h"
#include "app/features/navigation/ui/route_table.h"
#include "app/features/navigation/ui/start_placeholder.h"
#include "app/components/structure/state/sidebar_state.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/panels/state/detail_panel_content.h"
#include "app/features/panels/state/panel_units.h"
#include "app/features/projects/projects_module.h"
#include "app/core/repositories/repository_units.h"
#include "app/features/sidebar/ui/sidebar_footer.h"
#include "app/features/sidebar/ui/sidebar_view.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/updates/ui/update_overlay.h"
#include "app/features/updates/updates_module.h"
#include "app/features/tasks/state/task_list_units.h"
#include "app/shell/app_shell.h"
#include "app/shell/route_frame_host.h"
#include "tests/app/features/updates/update_state_stand_in.h"
#include "tests/app/shell/app_root_test_support.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"
#include "toolkit/router/route_registry.h"
#include "toolkit/time/today.h"

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using D = models::NavDestinationId;

// Base for the picture tests. It seeds the container once per test, and each render then builds a
// fresh router and frame over that same container, once per theme. State kept in the container
// therefore carries over from one picture to the next unless it is set back.
class ShellRenders : public app_root_testing::AppRootTest {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    void SetUp() override
    {
        AppRootTest::SetUp();
        if (HasFatalFailure())
            return;
        // Nothing is mounted here: render() builds the frames later, so the session and the lists
        // are in place before the first one.
        signIn();
        seedLists();
    }

    // A few tasks for the badges and two areas with projects for the drawer.
    void seedLists()
    {
        // Seeds nine tasks: three due today, two with neither date nor project, and four in
        // p-launch without a date. Each group feeds a different count.
        auto &open = m_container.notifier(tasks::tasksProvider);
        ASSERT_TRUE(testing_support::waitUntil([&] { return m_container.read(tasks::tasksProvider).isData(); }));
        const toolkit::time::LocalDate today = toolkit::time::todayLocalDate();
        QList<models::Task> list;
        for (int i = 0; i < 3; ++i) {
            models::Task t;
            t.id = QStringLiteral("today%1").arg(i);
            t.title = t.id;
            t.dueDate = today.toUtcMidnight();
            list.append(t);
        }
        for (int i = 0; i < 2; ++i) {
            models::Task t;
            t.id = QStringLiteral("inbox%1").arg(i);
            t.title = t.id;
            list.append(t);
        }
        for (int i = 0; i < 4; ++i) {
            models::Task t;
            t.id = QStringLiteral("launch%1").arg(i);
            t.title = t.id;
            t.projectId = QStringLiteral("p-launch");
            list.append(t);
        }
        // Replaces the whole list, so nothing from the first load remains beside the seeded tasks.
        open.replaceAll(list);
        // The count is set separately from the list and has to match the three tasks due today
        // above.
        setTodayCount(3);

        // The waits for areas and projects end as soon as loading is over, even with an error,
        // because setList() then supplies the content in either case.
        auto &areas = m_container.notifier(storage::areasWithProjectsProvider);
        (void)testing_support::waitUntil([&] { return !m_container.read(storage::areasWithProjectsProvider).isLoading(); });
        models::AreaWithProjects work;
        work.id = QStringLiteral("a-work");
        work.name = QStringLiteral("Work");
        work.color = QStringLiteral("#3E7CB1");
        models::ProjectWithSubprojects launch;
        launch.id = QStringLiteral("p-launch");
        launch.name = QStringLiteral("Spring launch");
        launch.color = QStringLiteral("#E2725B");
        models::ProjectWithSubprojects hiring;
        hiring.id = QStringLiteral("p-hiring");
        hiring.name = QStringLiteral("Hiring");
        work.projects = {launch, hiring};
        models::AreaWithProjects home;
        home.id = QStringLiteral("a-home");
        home.name = QStringLiteral("Home");
        home.color = QStringLiteral("#5B8C5A");
        models::ProjectWithSubprojects garden;
        garden.id = QStringLiteral("p-garden");
        garden.name = QStringLiteral("Garden");
        home.projects = {garden};
        areas.setList({work, home});

        // The same projects in the project list, which the project screen reads.
        auto &projectList = m_container.notifier(repositories::projectsProvider);
        (void)testing_support::waitUntil([&] { return !m_container.read(repositories::projectsProvider).isLoading(); });
        QList<models::Project> projects;
        // Flattens the two areas into three projects, copying the area's id into each: p-launch
        // and p-hiring get a-work, p-garden gets a-home. Ids must agree between both lists, as the
        // routes below name them.
        for (const models::AreaWithProjects &area : {work, home})
            for (const models::ProjectWithSubprojects &shown : area.projects) {
                models::Project project;
                project.id = shown.id;
                project.name = shown.name;
                project.color = shown.color;
                project.areaId = area.id;
                projects.append(project);
            }
        projectList.setList(projects);
        (void)m_container.notifier(storage::sectionsProvider);
        (void)testing_support::waitUntil([&] { return m_container.read(storage::sectionsProvider).isData(); });
        settle();
    }

    // The real route table's pages inside the frames, at `location`.
    shell::RouteFrameHost *frameAt(QWidget *window, const QString &location)
    {
        // Read anew for every frame, so a module registered between two renders counts from the
        // next one on. With an empty list the table is built without the modules' pages.
        const QList<toolkit::router::Route> registered =
            m_featurePages ? toolkit::router::registeredRoutes() : QList<toolkit::router::Route>();
        auto *router = new toolkit::router::Router(navigation::buildRouteTable(m_container, registered),
                                                   {location});
        // The router is started at its location before the frames are built on it, so they begin
        // on the wanted page.
        router->start();
        followRouter(router);
        // Passing no window manager is what selects the system's frame.
        auto *frames = new shell::RouteFrameHost(m_container, router, m_systemFrame ? nullptr : &m_windows, window);
        // Adding the frames to the window's layout makes them the window's children, so they last
        // no longer than that theme's window.
        window->layout()->addWidget(frames);
        return frames;
    }

    // Builds the frame at the location, lets it come to rest, runs `then` on the live frame and
    // waits again before the picture. `then` runs once for each theme, so it must work when its
    // effect on the container is already there.
    void render(const QString &name, QSize size, const QString &location,
                const std::function<void(shell::RouteFrameHost *)> &then = {})
    {
        // The first callback fills the window, the second brings it into the state to be shown.
        // They share the frame through m_frames.
        screen_shots::renderInBothThemes(
            name, size,
            [&](QWidget *window) { m_frames = frameAt(window, location); },
            [&] {
                settle();
                QTest::qWait(50);
                if (then)
                    then(m_frames);
                settle();
                // Gives transitions started by `then` time to finish, as motion is normally on in
                // this fixture.
                QTest::qWait(450);
            });
        // Edit mode and the open drawer live in the container, not in the frame, and would
        // otherwise show up in the next picture.
        m_container.notifier(navigation::bottomBarEditingProvider).set(false);
        m_container.notifier(navigation::compactDrawerOpenProvider).set(false);
        settle();
    }

    // Declared before m_windows, which takes its address on construction and so must also be
    // destroyed first.
    toolkit::engine::BinaryMessenger m_windowMessenger;
    platform::WindowManager m_windows{&m_windowMessenger};
    // Set anew for each theme and valid only while that theme's window exists.
    shell::RouteFrameHost *m_frames = nullptr;
    // The feature modules' own pages instead of the placeholders.
    bool m_featurePages = false;
    // The system's frame round the window: no title bar of ours.
    bool m_systemFrame = false;
};

TEST_F(ShellRenders, NarrowWithItsBar)
{
    render(QStringLiteral("shell_narrow"), {420, 760}, QStringLiteral("/tasks/today"));
    render(QStringLiteral("shell_narrow_edit_mode"), {420, 760}, QStringLiteral("/tasks/today"),
           [&](shell::RouteFrameHost *) {
               // Stills the edit mode for its picture. The setting outlasts the render, so it is
               // switched back by hand below.
               toolkit::motion::setReducedMotion(true);
               m_container.notifier(navigation::bottomBarEditingProvider).set(true);
           });
    toolkit::motion::setReducedMotion(false);
    // The project's own screen under the drawer.
    projects::registerModule();
    // Takes effect from the next render. The two pictures above are made without the modules'
    // pages.
    m_featurePages = true;
    render(QStringLiteral("shell_drawer_open"), {420, 760}, QStringLiteral("/projects/p-launch"),
           [&](shell::RouteFrameHost *) {
               m_container.notifier(navigation::compactDrawerOpenProvider).set(true);
           });
    // Further down: the areas with their projects' counts and progress rings.
    render(QStringLiteral("shell_drawer_areas"), {420, 760}, QStringLiteral("/projects/p-launch"),
           [&](shell::RouteFrameHost *frames) {
               m_container.notifier(navigation::compactDrawerOpenProvider).set(true);
               // The drawer has to be open and laid out before its list has an end to scroll to.
               settle();
               sidebar::NavRowList *list = frames->appShell()->drawer()->list();
               list->scrollToBottom();
           });
}

TEST_F(ShellRenders, WideWithTheSidebarAndItsDialogs)
{
    render(QStringLiteral("shell_wide"), {1000, 680}, QStringLiteral("/tasks/inbox"));
    render(QStringLiteral("shell_shortcuts_dialog"), {1000, 720}, QStringLiteral("/tasks/inbox"),
           [&](shell::RouteFrameHost *frames) {
               navigation::showKeyboardShortcuts(frames->appShell(), m_container);
           });
    // The same dialog at three widths, each scrolled to its end. The width goes into the name, as
    // in shell_shortcuts_dialog_end_560, so the pictures do not overwrite each other.
    for (const int width : {560, 1000, 1280})
        render(QStringLiteral("shell_shortcuts_dialog_end_%1").arg(width), {width, 720}, QStringLiteral("/tasks/inbox"),
               [&](shell::RouteFrameHost *frames) {
                   navigation::showKeyboardShortcuts(frames->appShell(), m_container);
                   // The scroll bar's maximum is known only after the dialog has been laid out.
                   // Without this pass the value could stay at the top.
                   settle();
                   auto *scroll = frames->window()->findChild<QWidget *>(QStringLiteral("keyboardShortcuts"))
                                      ->findChild<QScrollArea *>();
                   scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
               });
    render(QStringLiteral("shell_account_menu"), {1000, 680}, QStringLiteral("/tasks/inbox"),
           [&](shell::RouteFrameHost *frames) {
               // Opens the menu with a real click on the button in the sidebar's footer, which
               // needs a width at which the sidebar is shown.
               QTest::mouseClick(frames->appShell()->sidebarView()->footer()->accountButton(), Qt::LeftButton);
           });
}

// ---- the window frame round the Today view --------------------------------------------------

class FrameRenders : public ShellRenders {
protected:
    void SetUp() override
    {
        task_lists::registerModule();
        m_featurePages = true;
        ShellRenders::SetUp();
        if (HasFatalFailure())
            return;
        // The deleter does nothing because m_prefs stays the owner. A normal shared pointer would
        // delete the store a second time.
        m_container.notifier(core::sync::sharedPreferencesProvider)
            .set(std::shared_ptr<toolkit::prefs::PreferenceStore>(m_prefs.get(), [](auto *) {}));
        // Switched on for all frame pictures. Whether the assistant is open is a separate choice
        // in each Look.
        m_container.notifier(assistant::aiEnabledProvider).set(true);
    }

    // One picture's wishes. The tests fill it by position, so {size, true, false, true, id} means
    // collapsed sidebar, assistant closed, detail shown, with that task. Moving a field changes
    // those tests without a compile error where the types still fit.
    struct Look {
        QSize size;
        bool collapsed = false;
        bool assistantOpen = false;
        bool detailShown = true;
        QString taskInPanel;
        QString location = QStringLiteral("/tasks/today");
        // Runs last, right before the shot.
        std::function<void()> last;
    };

    // The same state before each theme's frame is built: the units outlive the frames.
    void renderFrame(const QString &name, const Look &look)
    {
        screen_shots::renderInBothThemes(
            name, look.size,
            [&](QWidget *window) {
                m_container.notifier(structure::sidebarStateProvider).setCollapsed(look.collapsed);
                // The width is given ahead of the frame, so the first layout already decides for
                // the final window size.
                m_container.notifier(panels::windowWidthProvider).set(look.size.width());
                m_container.notifier(panels::aiPanelProvider).setOpen(look.assistantOpen);
                m_container.notifier(panels::detailPanelVisibleProvider).set(look.detailShown);
                // The panel's content is cleared when no task is named. Otherwise the task of an
                // earlier picture would still be shown.
                auto &content = m_container.notifier(panels::detailPanelContentProvider);
                if (look.taskInPanel.isEmpty())
                    content.clear();
                else
                    content.showTask(look.taskInPanel);
                m_frames = frameAt(window, look.location);
            },
            [&] {
                // Several passes, because panels, sidebar and page answer each other's changes
                // before the layout rests.
                for (int i = 0; i < 4; ++i)
                    settle();
                QTest::qWait(100);
                settle();
                // Nothing settles after this, so a step can leave the frame in the middle of a
                // motion for the picture.
                if (look.last)
                    look.last();
            });
    }

    toolkit::motion::ReducedMotionScope m_still{true};
};

TEST_F(FrameRenders, At1280TheDetailPanelNeedsTheSidebarsRoom)
{
    // The defaults ask for the detail panel beside an expanded sidebar. The next picture asks for
    // the same panel with the sidebar collapsed, which shows how the room at this width is shared
    // out.
    renderFrame(QStringLiteral("shell_frame_1280"), {{1280, 760}});
    renderFrame(QStringLiteral("shell_frame_1280_detail_shown"),
                {{1280, 760}, true, false, true, QStringLiteral("today1")});
    renderFrame(QStringLiteral("shell_frame_1280_detail_hidden_strip"), {{1280, 760}, true, false, false});
}

TEST_F(FrameRenders, At1920)
{
    // At this width the sidebar stays expanded in all the pictures, so only the panels differ.
    renderFrame(QStringLiteral("shell_frame_1920_detail_shown"), {{1920, 900}, false, false, true});
    renderFrame(QStringLiteral("shell_frame_1920_detail_hidden_strip"), {{1920, 900}, false, false, false});
    renderFrame(QStringLiteral("shell_frame_1920_assistant_open"),
                {{1920, 900}, false, true, true, QStringLiteral("today0")});
    // Asks for assistant and detail panel together, as the picture before does, but with 320 px
    // less width.
    renderFrame(QStringLiteral("shell_frame_1600_assistant_open_strip"), {{1600, 900}, false, true, true});
}

TEST_F(FrameRenders, TheScratchPadOverToday)
{
    Look look{{1280, 760}, false, false, false};
    // The pad is opened on the finished frame, so it comes up over a page that is already laid
    // out.
    look.last = [&] {
        m_container.notifier(desktop::scratchPadVisibilityProvider).set(true);
        for (int i = 0; i < 4; ++i)
            settle();
        QTest::qWait(300);
        settle();
    };
    renderFrame(QStringLiteral("scratch_pad/panel_over_today"), look);
    // The pad's visibility belongs to the container and is put back once both themes are done. In
    // the second theme it is therefore already on when the frame is built.
    m_container.notifier(desktop::scratchPadVisibilityProvider).set(false);
    settle();
}

TEST_F(FrameRenders, APanelMidClose)
{
    Look closing{{1920, 900}, false, false, true, QStringLiteral("today2")};
    closing.last = [&] {
        // Lifts the fixture's reduced motion for this step alone. The scope puts the former
        // setting back when the lambda returns.
        toolkit::motion::ReducedMotionScope motion(false);
        m_container.notifier(panels::detailPanelVisibleProvider).set(false);
        // Passes the change on at once, so the 90 ms that follow are spent in the closing motion
        // itself. renderFrame() shows the panel again before the second theme.
        m_container.flush();
        QTest::qWait(90);
    };
    renderFrame(QStringLiteral("shell_frame_1920_detail_mid_close"), closing);
}

TEST_F(FrameRenders, TheAreaAndProjectScreens)
{
    // Has to come before the renders, since each frame takes its routes from the registry when it
    // is built.
    projects::registerModule();
    // The ids in the locations are those seeded by seedLists(). The empty braces leave the panel
    // without a task and only make room for the location after it.
    renderFrame(QStringLiteral("shell_frame_project"), {{1280, 760}, true, false, false, {}, QStringLiteral("/projects/p-launch")});
    renderFrame(QStringLiteral("shell_frame_area"), {{1280, 760}, true, false, false, {}, QStringLiteral("/areas/a-work")});
    renderFrame(QStringLiteral("shell_frame_560_project"), {{560, 820}, false, false, true, {}, QStringLiteral("/projects/p-launch")});
}

TEST_F(FrameRenders, ANarrowWindowAndTheStartPlaceholder)
{
    renderFrame(QStringLiteral("shell_frame_560"), {{560, 820}});
    // The assistant does not fit beside the page: it comes up as a sheet.
    renderFrame(QStringLiteral("shell_frame_560_assistant_sheet"), {{560, 820}, false, true, true});
    Look starting{{1280, 760}};
    starting.location = QStringLiteral("/");
    // Waits 100 ms beyond the spinner's delay, so the picture is taken after the moment the
    // spinner is due.
    starting.last = [] { QTest::qWait(navigation::StartPlaceholder::kSpinnerDelayMs + 100); };
    renderFrame(QStringLiteral("shell_frame_start_placeholder"), starting);
}

TEST_F(FrameRenders, WithoutOurTitleBarTheCollapsedSidebarsButtonFloats)
{
    // Read when the frame is built, so it must be set before renderFrame().
    m_systemFrame = true;
    renderFrame(QStringLiteral("shell_frame_system_frame_collapsed"), {{1000, 680}, true, false, false});
}

// ---- updates over the window ---------------------------------------------------------------

class UpdateRenders : public ShellRenders {
protected:
    void SetUp() override
    {
        task_lists::registerModule();
        m_featurePages = true;
        ShellRenders::SetUp();
        if (HasFatalFailure())
            return;
        m_updates = updates_test::standInUpdates(m_container);
    }

    updates_test::ShownUpdates *m_updates = nullptr;
};

TEST_F(UpdateRenders, TheBannerByPhaseAndTheForcedUpdateScreen)
{
    using models::UpdatePhase;
    // The 0.426 is a fraction of the download, neither empty nor full, so the progress shows as
    // partly done.
    updates::UpdateState downloading = updates_test::phaseState(UpdatePhase::downloading);
    downloading.progress = 0.426;
    updates::UpdateState failed = updates_test::phaseState(UpdatePhase::available);
    // A failed download is no phase of its own: the update stays available and carries the
    // message.
    failed.message = QString::fromLatin1(updates::kBackgroundDownloadFailed);
    const updates::UpdateState forced = updates_test::phaseState(UpdatePhase::forced);
    // Each row names a picture, its window size and the state to show. withProgress() yields a new
    // state, so `forced` itself serves unchanged in the rows around it.
    const struct {
        const char *name;
        QSize size;
        updates::UpdateState state;
    } looks[] = {
        {"banner_available", {1000, 680}, updates_test::phaseState(UpdatePhase::available)},
        {"banner_failed_download", {1000, 680}, failed},
        {"banner_downloading", {1000, 680}, downloading},
        {"banner_ready", {1280, 760}, updates_test::phaseState(UpdatePhase::readyToInstall)},
        {"forced", {1000, 680}, forced},
        {"forced_downloading", {1000, 680}, forced.withProgress(0.426, UpdatePhase::downloading)},
        // Narrow last: the bottom bar's room stays with the units after its frame has gone.
        {"forced_560", {560, 820}, forced},
        {"banner_available_560", {560, 820}, updates_test::phaseState(UpdatePhase::available)},
    };
    for (const auto &look : looks) {
        // Adds the picture's name to a failed check, which would otherwise not tell which row it
        // came from.
        SCOPED_TRACE(look.name);
        render(QStringLiteral("updates/%1").arg(QString::fromLatin1(look.name)), look.size, QStringLiteral("/tasks/today"),
               [&](shell::RouteFrameHost *frames) {
                   m_updates->show(updates::UpdateState{});
                   // addUpdateOverlay() returns a more general pointer. The unchecked cast relies
                   // on it creating an UpdateOverlay, and shown() below needs that type.
                   auto *overlay = static_cast<updates::UpdateOverlay *>(
                       updates::addUpdateOverlay(m_container, frames->window(), {}, nullptr));
                   m_updates->show(look.state);
                   settle();
                   // Checked in both themes: each state in the table must bring up something, so a
                   // picture of the bare page counts as a failure.
                   EXPECT_NE(overlay->shown(), updates::UpdateOverlay::Shown::nothing);
               });
    }
}

} // namespace
