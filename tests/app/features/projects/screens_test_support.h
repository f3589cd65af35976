/*
 * Puts project and area screens into a real shown widget, fed by the server-backed window of the
 * parent fixture. SetUp wires the preferences and a navigator that only writes down its moves, so
 * tests can check navigation in m_moves without a shell. A test calls host before place, or
 * openProject, which does both and waits for the content. Records made on the server afterwards
 * reach the screen through the reload helpers.
 */
#pragma once
// A signed-in window against a real server with the list preferences of the same user, a shown
// host window for a project's or an area's screen, and the moves of the shell's navigator.

#include "app/components/entities/state/entity_navigator.h"
#include "app/components/icons/ui/icons.h"
#include "app/core/repositories/project_repository.h"
#include "app/features/projects/state/in_screen_find.h"
#include "app/features/projects/ui/project_screen.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "tests/app/features/projects/projects_test_support.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

namespace projects_test {

using models::Task;

class ScreensOnServer : public ProjectsOnServer {
protected:
    void SetUp() override
    {
        ProjectsOnServer::SetUp();
        // A fatal assertion in a called function only leaves that function, so it has to be
        // checked here and again after the preferences; otherwise the set-up would go on with a
        // half-built window.
        if (HasFatalFailure())
            return;
        icons::ensureFontsLoaded();
        wireListPreferences();
        if (HasFatalFailure())
            return;
        entities::EntityNavigator navigator;
        // Each move becomes one string, the verb first: pushing "/x" appends "push /x".
        navigator.push = [this](const QString &location) { m_moves.append("push " + location); };
        navigator.go = [this](const QString &location) { m_moves.append("go " + location); };
        navigator.location = [] { return QString(); };
        window().notifier(entities::entityNavigatorProvider).set(std::move(navigator));
    }
    void TearDown() override
    {
        // The host goes first because its screens were built on the window, which must still exist
        // while they are destroyed.
        m_host.reset();
        ProjectsOnServer::TearDown();
    }

    QWidget *host(int width = 900, int height = 700)
    {
        // Replaces any earlier host and deletes the screens placed in it, so pointers from a
        // previous place or openProject are dead after this.
        m_host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_host->resize(width, height);
        m_host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        return m_host.get();
    }
    template<typename Screen>
    Screen *place(Screen *screen)
    {
        // Adding to the layout makes the host the screen's parent and owner, so callers must not
        // delete it. Needs host to have run, since m_host is null until then.
        m_host->layout()->addWidget(screen);
        return screen;
    }
    projects::ProjectScreen *openProject(const QString &id, int width = 900)
    {
        // Loads the lists before the screen exists, so it is built on data already held.
        loadAll();
        host(width);
        auto *screen = place(new projects::ProjectScreen(window(), id));
        EXPECT_TRUE(waitUntil([&] {
            // Pending rebuilds are flushed on each poll, so pageState reflects the latest data; on
            // a timeout the state reached is printed.
            screen->flushRebuild();
            return screen->pageState() == "content";
        })) << screen->pageState().toStdString();
        settle(screen);
        return screen;
    }
    template<typename Screen>
    void settle(Screen *screen)
    {
        // Handling events can ask for a rebuild and a rebuild can post new events, so one pass may
        // not be enough.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            screen->flushRebuild();
        }
    }
    QStringList keysOf(const task_lists::TaskListView *list)
    {
        QStringList keys;
        // Spacing rows are left out, so expected keys name only the rows with content.
        for (const task_lists::ListItem &item : list->items())
            if (item.kind != task_lists::ItemKind::gap && item.kind != task_lists::ItemKind::space)
                keys.append(item.key);
        return keys;
    }
    Task completedTask(const QString &title, const QString &projectId)
    {
        const Task t = makeServerTask(title, Json{{"project_id", text(projectId)}});
        // The task returned was read before this call, so its fields still describe it as not
        // completed; use it for its id and title.
        send("POST", "/tasks/" + t.id + "/complete");
        return t;
    }
    // The lists fetched again, as after a change pulled from the server.
    void reloadProjects()
    {
        runTask(window().notifier(repositories::projectsProvider)
                    .reload(window().read(repositories::projectRepositoryProvider)->projects()));
    }
    void reloadAreas()
    {
        runTask(window().notifier(storage::areasWithProjectsProvider)
                    .reload(window().read(storage::areaRepositoryProvider)->source()));
    }
    std::optional<Json> serverSection(const QString &id)
    {
        for (const Json &section : send("GET", "/sections"))
            if (section["id"] == text(id))
                return section;
        return std::nullopt;
    }
    projects::InScreenFindNotifier &findOf(const QString &key)
    {
        return window().notifier(projects::inScreenFindProvider(key));
    }
    models::InScreenFindState findStateOf(const QString &key)
    {
        return window().read(projects::inScreenFindProvider(key));
    }

    // Declared before m_host, so it is destroyed after it and holds for the whole life of the
    // widgets.
    toolkit::motion::ReducedMotionScope m_still{true};
    std::unique_ptr<QWidget> m_host;
    QStringList m_moves;
};

} // namespace projects_test
