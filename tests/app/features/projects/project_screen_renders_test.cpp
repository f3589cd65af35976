// Renders the project and area screens over a real server in the light and the dark theme: a
// project with sections (one folded), its completed block and find marks, at 900 and at 560 px;
// an area with projects and tasks; the empty and not-found pages.

#include "app/components/theme/ui/theme_style.h"
#include "app/features/projects/state/list_view_units.h"
#include "app/features/projects/ui/area_screen.h"
#include "tests/app/features/projects/screens_test_support.h"
#include "tests/support/screen_shots.h"

namespace project_screen_renders_test {

using namespace projects_test;

// Each test fills the server, then calls `render` once per picture with a way to make the screen
// and a test for when it is ready. Reaching the ready state is checked; how the result looks is
// left to the pictures.
class ScreenRenders : public ScreensOnServer {
protected:
    static void SetUpTestSuite() { theme::installThemeStyle(); }

    // The screen made in the themed window, settled once its lists are there; `after` may act on
    // it (open the find) before the shot.
    template<typename Screen>
    void render(const QString &name, QSize size, std::function<Screen *()> make,
                std::function<bool(Screen *)> ready, std::function<void(Screen *)> after = {})
    {
        loadAll();
        (void)completedTasks();
        // Shared by the two lambdas below: the first stores the screen it has just made, the
        // second waits on it and settles it. A screen made for another theme replaces the pointer,
        // so nothing should keep the earlier one.
        Screen *screen = nullptr;
        screen_shots::renderInBothThemes(
            name, size, [&](QWidget *w) { w->layout()->addWidget(screen = make()); },
            [&] {
                // An EXPECT, so a screen that never gets ready fails the test but does not end
                // this step early.
                EXPECT_TRUE(waitUntil([&] {
                    screen->flushRebuild();
                    return ready(screen);
                }));
                // An empty function converts to false, so tests that need no extra step leave
                // `after` out.
                if (after)
                    after(screen);
                // Handling events can bring in work that asks for another rebuild, and a rebuild
                // can queue more events. Several rounds of both let the effects of `after`, such
                // as find marks, reach the widgets before the picture.
                for (int i = 0; i < 4; ++i) {
                    QApplication::processEvents();
                    screen->flushRebuild();
                }
            });
    }

    QString sampleProject()
    {
        const QString site = makeProject("Website relaunch");
        send("PUT", "/projects/" + site, Json{{"color", "#6B9DAE"}});
        const QString design = makeSection(site, "Design");
        const QString build = makeSection(site, "Build");
        const QString later = makeSection(site, "Later");
        // Has no section, so the picture also shows a task that stands outside the three sections.
        makeServerTask("Collect the old pages", Json{{"project_id", text(site)}, {"priority", "medium"}});
        makeServerTask("Pick a palette", Json{{"project_id", text(site)}, {"section_id", text(design)},
                                              {"due_date", "2026-01-20T00:00:00Z"}});
        makeServerTask("Draw the new logo", Json{{"project_id", text(site)}, {"section_id", text(design)},
                                                 {"description", "Three variants for the team"}, {"priority", "high"}});
        makeServerTask("Set up the build", Json{{"project_id", text(site)}, {"section_id", text(build)}});
        makeServerTask("Write the page templates", Json{{"project_id", text(site)}, {"section_id", text(build)}});
        makeServerTask("Translations", Json{{"project_id", text(site)}, {"section_id", text(later)}});
        // Folded once its task is in it, so the picture has a closed section that is not empty.
        send("PUT", "/sections/" + later, Json{{"is_collapsed", true}});
        const models::Task done = makeServerTask("Kick-off meeting", Json{{"project_id", text(site)}});
        send("POST", "/tasks/" + done.id + "/complete");
        // The key is the prefix followed by the project's view key. Without this preference the
        // finished "Kick-off meeting" would stay hidden and the completed block would be missing
        // from the pictures.
        setListPreference("show_completed_" + task_views::projectViewKey(site), true);
        return site;
    }
};

TEST_F(ScreenRenders, AProjectWithSectionsCompletedTasksAndFindMarks)
{
    const QString site = sampleProject();
    const auto make = [&] { return new projects::ProjectScreen(window(), site); };
    const auto ready = [](projects::ProjectScreen *s) { return s->pageState() == "content"; };
    render<projects::ProjectScreen>(QStringLiteral("projects_project_list"), {900, 820}, make, ready);
    // "the" occurs in several titles and also in the description "Three variants for the team", so
    // marks can fall on both kinds of text. The query is set after the find is opened, on the unit
    // that belongs to this project's view key.
    render<projects::ProjectScreen>(QStringLiteral("projects_project_find"), {900, 820}, make, ready,
                                    [&](projects::ProjectScreen *s) {
                                        s->content()->find()->openFind();
                                        window().notifier(projects::inScreenFindProvider(task_views::projectViewKey(site)))
                                            .setQuery(QStringLiteral("the"));
                                    });
    // 560 lies below the 600 pixels at which the header drops its back button, so this picture has
    // the narrow header.
    render<projects::ProjectScreen>(QStringLiteral("projects_project_560"), {560, 820}, make, ready);
}

TEST_F(ScreenRenders, AnAreaWithProjectsAndTasks)
{
    const QString work = makeArea("Work");
    send("PUT", "/areas/" + work, Json{{"color", "#7B77A0"}, {"icon", "59124"}});
    const QString site = makeProject("Website relaunch", work);
    makeProject("Quarterly planning", work);
    // Filed in the project and not in the area. The two tasks after it go straight into the area,
    // so the picture has a project with a task of its own above the area's list.
    makeServerTask("Draw the new logo", Json{{"project_id", text(site)}});
    makeServerTask("Book the team offsite", Json{{"area_id", text(work)}, {"priority", "high"}});
    makeServerTask("Renew the office lease", Json{{"area_id", text(work)}, {"due_date", "2026-02-01T00:00:00Z"}});
    render<projects::AreaScreen>(
        QStringLiteral("projects_area"), {900, 700}, [&] { return new projects::AreaScreen(window(), work); },
        [](projects::AreaScreen *s) { return s->bodyState() == "list"; });
}

TEST_F(ScreenRenders, EmptyAndNotFoundPages)
{
    const QString empty = makeProject("Garden shed");
    const QString bare = makeArea("Hobbies");
    // A project without tasks still reports "content" as its page, because emptiness is a state of
    // the body inside it. The area screen has one state for both, so its empty picture waits for
    // "empty".
    render<projects::ProjectScreen>(
        QStringLiteral("projects_project_empty"), {900, 600},
        [&] { return new projects::ProjectScreen(window(), empty); },
        [](projects::ProjectScreen *s) { return s->pageState() == "content"; });
    render<projects::ProjectScreen>(
        QStringLiteral("projects_project_not_found"), {900, 600},
        [&] { return new projects::ProjectScreen(window(), newId()); },
        [](projects::ProjectScreen *s) { return s->pageState() == "notFound"; });
    render<projects::AreaScreen>(
        QStringLiteral("projects_area_empty"), {900, 600}, [&] { return new projects::AreaScreen(window(), bare); },
        [](projects::AreaScreen *s) { return s->bodyState() == "empty"; });
    render<projects::AreaScreen>(
        QStringLiteral("projects_area_not_found"), {560, 600},
        [&] { return new projects::AreaScreen(window(), newId()); },
        [](projects::AreaScreen *s) { return s->bodyState() == "notFound"; });
}

} // namespace project_screen_renders_test
