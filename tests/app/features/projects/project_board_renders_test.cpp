// Renders the project board over a real server in the light and the dark theme: a wide board
// with four columns and a collapsed one, a task drag with its slots, the compact board with its
// page dots, and the add-section row while a name is typed.

#include "app/components/theme/ui/theme_style.h"
#include "app/features/organize/state/drag_session.h"
#include "app/features/task_views/state/task_ordering.h"
#include "app/features/projects/ui/add_section_row.h"
#include "app/features/projects/ui/project_board_body.h"
#include "tests/app/features/projects/screens_test_support.h"
#include "tests/support/screen_shots.h"

#include <QLineEdit>
#include <QPushButton>

namespace project_board_renders_test {

using namespace projects_test;

// Draws the project board in both themes at several sizes and gives each picture a name; the
// pictures are not compared here. render loads the lists, builds the board inside the widget it is
// handed and lets it settle, before and after an optional step that changes its state. sampleBoard
// makes the server data first, because render begins by loading it. One test takes its four shots
// in turn over the same project and window, so a drag started for one shot has to be ended before
// the next.
class BoardRenders : public ScreensOnServer {
protected:
    static void SetUpTestSuite() { theme::installThemeStyle(); }

    void render(const QString &name, QSize size, const QString &projectId,
                std::function<void(projects::ProjectBoardBody *)> after = {})
    {
        loadAll();
        (void)completedTasks();
        // Set by the build callback and used by the settling one, so the second relies on the
        // first having run for the current picture.
        projects::ProjectBoardBody *board = nullptr;
        screen_shots::renderInBothThemes(
            name, size, [&](QWidget *w) { w->layout()->addWidget(board = new projects::ProjectBoardBody(window(), projectId)); },
            [&] {
                // A rebuild can post new events, and handling those can ask for another rebuild. A
                // fixed number of rounds lets the layout come to rest without a loop that might
                // not end.
                for (int i = 0; i < 4; ++i) {
                    QApplication::processEvents();
                    board->flushRebuild();
                }
                // The default argument is an empty function, and calling an empty std::function
                // throws.
                if (after)
                    after(board);
                // Settles once more so that what the optional step changed is laid out before the
                // picture is taken.
                for (int i = 0; i < 4; ++i) {
                    QApplication::processEvents();
                    board->flushRebuild();
                }
            });
    }

    // Returns the new project's id. The tasks cover rows with and without a due date, a
    // description, a duration and a priority, so the cards differ in height and content.
    QString sampleBoard()
    {
        const QString site = makeProject("Website relaunch");
        const QString design = makeSection(site, "Design");
        const QString build = makeSection(site, "Build");
        const QString launch = makeSection(site, "Launch");
        const QString later = makeSection(site, "Later");
        // No section is given, which puts this card under "No Section".
        makeServerTask("Collect the old pages", Json{{"project_id", text(site)}, {"priority", "medium"}});
        makeServerTask("Pick a palette", Json{{"project_id", text(site)}, {"section_id", text(design)},
                                              {"due_date", "2026-01-20T00:00:00Z"}});
        makeServerTask("Draw the new logo", Json{{"project_id", text(site)}, {"section_id", text(design)},
                                                 {"description", "Three variants for the team"}, {"priority", "high"},
                                                 {"duration_minutes", 90}});
        makeServerTask("Set up the build", Json{{"project_id", text(site)}, {"section_id", text(build)}});
        makeServerTask("Write the page templates", Json{{"project_id", text(site)}, {"section_id", text(build)},
                                                        {"duration_minutes", 45}});
        makeServerTask("Announce it", Json{{"project_id", text(site)}, {"section_id", text(launch)}});
        makeServerTask("Translations", Json{{"project_id", text(site)}, {"section_id", text(later)}});
        send("PUT", "/sections/" + later, Json{{"is_collapsed", true}});
        const models::Task done = makeServerTask("Kick-off meeting", Json{{"project_id", text(site)}});
        send("POST", "/tasks/" + done.id + "/complete");
        // Completed tasks are hidden unless the list's preference says otherwise; without this
        // line the finished meeting would be missing from the board.
        setListPreference("show_completed_" + task_views::projectViewKey(site), true);
        return site;
    }
};

TEST_F(BoardRenders, AWideBoardADragTheCompactBoardAndTheAddSectionRow)
{
    const QString site = sampleBoard();
    render(QStringLiteral("projects_board_1400"), {1400, 640}, site);
    // The drag exists only as state: a session is begun for one task and no pointer is moved,
    // which is enough to bring out the slots.
    render(QStringLiteral("projects_board_drag"), {1400, 640}, site, [&](projects::ProjectBoardBody *) {
        const QList<models::Task> tasks = activeTasks();
        for (const models::Task &t : tasks)
            if (t.title == "Set up the build")
                window().notifier(organize::dragSessionProvider)
                    .begin(dragdrop::Payload(organize::DragPayload::ofTask(t)));
    });
    // The id is read from the live session, since the callback that began it does not keep it.
    // With no session open there is nothing to end.
    if (const auto session = window().read(organize::dragSessionProvider))
        window().notifier(organize::dragSessionProvider).end(session->id);
    render(QStringLiteral("projects_board_500"), {500, 640}, site);
    render(QStringLiteral("projects_board_add_section"), {1400, 640}, site, [](projects::ProjectBoardBody *board) {
        board->addSectionRow()->button()->click();
        board->addSectionRow()->field()->setText(QStringLiteral("Follow-up"));
    });
}

} // namespace project_board_renders_test
