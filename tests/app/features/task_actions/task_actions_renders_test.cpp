// The selection bar, the task menus, the subtask prompt, the bulk-delete confirmation, the
// move-to picker and the location chips, light and dark, under build/screens (task_actions_*).

#include "app/components/theme/ui/app_colors.h"
#include "app/core/api/retry_interceptor.h"
#include "app/features/navigation/state/nav_counts.h"
#include "app/features/organize/state/move_destinations.h"
#include "app/features/projects/state/project_units.h"
#include "app/features/task_actions/state/move_targets.h"
#include "app/features/task_actions/ui/selection_action_bar.h"
#include "app/features/task_actions/ui/task_bulk_actions.h"
#include "app/features/task_actions/ui/task_context_menu.h"
#include "app/features/task_actions/ui/task_location_chip.h"
#include "app/features/task_actions/ui/task_row_actions.h"
#include "app/features/tasks/state/list_selection.h"
#include "app/features/tasks/state/project_counts.h"
#include "tests/support/screen_shots.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/motion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace renders_test {

using models::Task;
using toolkit::state::Container;
using toolkit::time::Timestamp;

// The name is read as UTF-8 because one caller passes an emoji; the area helpers below read theirs
// as Latin-1 and suit plain names only.
models::Project sampleProject(const char *id, const char *name, const char *color, bool archived = false)
{
    models::Project p;
    p.id = QString::fromLatin1(id);
    p.name = QString::fromUtf8(name);
    p.color = QString::fromLatin1(color);
    if (archived)
        p.archivedAt = Timestamp::utc(2025, 6, 1);
    return p;
}

// The projects are taken by value and moved in. Leaving them out gives an area with nothing under
// it, like Home in the picker.
models::AreaWithProjects sampleArea(const char *id, const char *name, const char *color,
                                    QList<models::ProjectWithSubprojects> projects = {})
{
    models::AreaWithProjects a;
    a.id = QString::fromLatin1(id);
    a.name = QString::fromLatin1(name);
    a.color = QString::fromLatin1(color);
    a.projects = std::move(projects);
    return a;
}

// Projects inside an area use this type, while standalone ones are plain models::Project.
models::ProjectWithSubprojects inArea(const char *id, const char *name, const char *color)
{
    models::ProjectWithSubprojects p;
    p.id = QString::fromLatin1(id);
    p.name = QString::fromLatin1(name);
    p.color = QString::fromLatin1(color);
    return p;
}

// Every task gets the same id, so a test that puts two of them in one list must replace one. The
// due day is fixed to keep the pictures independent of the current date.
Task sampleTask(const char *title)
{
    Task t;
    t.id = QStringLiteral("0b7f9c1e-1111-4d2a-9a55-3c2f6b0e7d11");
    t.title = QString::fromUtf8(title);
    t.dueDate = Timestamp::utc(2026, 1, 15);
    return t;
}

// Each test gets a fresh fixture, so selections and provider overrides made in one do not reach
// the next. Within a test the container is shared by all its renders.
class TaskActionsRenders : public ::testing::Test {
protected:
    // Runs once, before the first fixture is constructed.
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    // The window handed to build must already have a layout, since the callers add to it without a
    // check. qWait keeps the event loop running for its 150 ms instead of blocking it, so queued
    // events and detached coroutines can make progress.
    void render(const QString &name, QSize size, const std::function<void(QWidget *)> &build)
    {
        screen_shots::renderInBothThemes(QStringLiteral("task_actions_") + name, size, build,
                                         [] { QTest::qWait(150); });
    }
    // Opens a surface from a blank page; it closes with the window.
    void renderOverlay(const QString &name, QSize size,
                       const std::function<QCoro::Task<>(QWidget *, Container &)> &open)
    {
        render(name, size, [&](QWidget *window) {
            window->layout()->addWidget(new QWidget(window));
            // build is an ordinary function and cannot await, so the coroutine is started detached
            // and build returns while the surface is still open.
            toolkit::async::runDetached(open(window, m_container), QStringLiteral("[renders]"));
        });
    }

    // Held as a member so that it applies for the whole test.
    toolkit::motion::ReducedMotionScope m_still{true};
    toolkit::time::FakeTime m_time; // the running action of the processing bar never ends
    // Declared last and therefore destroyed first, while the fake time and the motion scope still
    // exist.
    Container m_container;
};

TEST_F(TaskActionsRenders, SelectionBar)
{
    // The selection lives in the container under the list's key. The bar is given the same "inbox"
    // key below, and that is how it finds these two ids.
    auto &selection = m_container.notifier(tasks::listSelectionProvider);
    selection.startSelection(QStringLiteral("inbox"), QStringLiteral("task"), QStringLiteral("a"));
    selection.toggleSelected(QStringLiteral("inbox"), QStringLiteral("b"));
    for (const bool processing : {false, true}) {
        render(processing ? QStringLiteral("selection_bar_processing") : QStringLiteral("selection_bar"),
               QSize(640, 64), [&](QWidget *window) {
                   // Built inside the callback because the actions take the window they will act
                   // in.
                   QList<task_actions::BulkAction> actions =
                       task_actions::taskBulkActions(QStringLiteral("inbox"), window, m_container);
                   // Complete stands for an action that is still running.
                   actions[0].handler = [](QRectF, QStringList) { return api::sleepFor(std::chrono::hours(1)); };
                   auto *bar = new task_actions::SelectionActionBar(m_container, QStringLiteral("inbox"),
                                                                    actions, window);
                   // Four ids against the two selected, so the picture shows a partial selection.
                   bar->setAllIds({"a", "b", "c", "d"});
                   window->layout()->addWidget(bar);
                   if (processing) {
                       // Index 0 has to be the action whose handler was replaced above; another
                       // index would run a real bulk action.
                       toolkit::async::runDetached(bar->runAction(0), QStringLiteral("[renders]"));
                   }
               });
    }
}

TEST_F(TaskActionsRenders, TaskMenus)
{
    // Returns a coroutine function for renderOverlay. The inner lambda captures by value because
    // openMenu has returned, and its parameters are gone, by the time it runs.
    const auto openMenu = [](Task task, bool completedRow) {
        return [task, completedRow](QWidget *window, Container &container) -> QCoro::Task<> {
            task_actions::TaskRowHandle row;
            row.task = task;
            row.completedRow = completedRow;
            row.context = window;
            // Only an open row can start a rename. An empty function is enough, as the picture
            // needs the callback to be present and nobody picks the option.
            if (!completedRow)
                row.startRename = [] {};
            // A rectangle of zero size anchors the menu to the point (40, 40) rather than to a
            // row's area.
            co_await task_actions::taskContextAction(QRect(40, 40, 0, 0), row, container);
        };
    };
    // Made repeating because the Skip option depends on it.
    Task open = sampleTask("Book the train to Lyon");
    open.isRecurring = true;
    renderOverlay(QStringLiteral("task_menu_open"), QSize(420, 640), openMenu(open, false));
    // A completed row is described twice, by completedAt on the task and by completedRow on the
    // handle, and the two must agree.
    Task done = sampleTask("Send the invoice");
    done.completedAt = Timestamp::utc(2026, 1, 15, 9);
    renderOverlay(QStringLiteral("task_menu_completed"), QSize(420, 420), openMenu(done, true));
}

TEST_F(TaskActionsRenders, PromptsAndConfirmation)
{
    // The answer is discarded: the picture needs only the open prompt.
    renderOverlay(QStringLiteral("subtask_prompt"), QSize(620, 360), [](QWidget *window, Container &) -> QCoro::Task<> {
        (void)co_await task_actions::completeWithSubtasksPrompt(window, 2);
    });
    // The batch mixes a repeating task with a plain one, so the confirmation is drawn for both
    // kinds at once.
    Task repeating = sampleTask("Water the plants");
    repeating.isRecurring = true;
    Task plain = sampleTask("Pay rent");
    // sampleTask gave both tasks the same id, and this makes them distinct.
    plain.id = QStringLiteral("0b7f9c1e-2222-4d2a-9a55-3c2f6b0e7d11");
    renderOverlay(QStringLiteral("bulk_delete_confirmation"), QSize(620, 360),
                  [repeating, plain](QWidget *window, Container &container) -> QCoro::Task<> {
                      (void)co_await task_actions::confirmBulkTaskDelete(window, container, {repeating, plain});
                  });
}

// The values the picker shows are put into the container before it opens, so the picture does not
// depend on loading anything.
TEST_F(TaskActionsRenders, MoveToPicker)
{
    using Areas = toolkit::state::AsyncValue<QList<models::AreaWithProjects>>;
    // This provider holds an AsyncValue, so the list is wrapped as already loaded data; the
    // standalone provider below takes a bare list.
    m_container.overrideValue(organize::destinationAreasProvider,
                              Areas::data({sampleArea("w", "Work", "#3E7CB1",
                                                      {inArea("web", "Website relaunch", "#E2725B"),
                                                       inArea("tax", "Taxes 2025", "#7A8560")}),
                                           sampleArea("h", "Home", "#B48EAD")}));
    m_container.overrideValue(organize::standaloneProjectsProvider,
                              QList<models::Project>{sampleProject("trip", "Trip to Lisbon", "#D08770")});
    m_container.overrideValue(navigation::inboxCountProvider, 4);
    // Keyed by project id. "tax" has no entry, the case that buildMoveOptions counts as 0.
    m_container.overrideValue(tasks::projectTaskCountsProvider, models::CountsByKey{{{"web", 7}, {"trip", 2}}});
    renderOverlay(QStringLiteral("move_to_picker"), QSize(720, 640), [](QWidget *window, Container &container) -> QCoro::Task<> {
        (void)co_await task_actions::showMoveToMenu(window, container);
    });
}

TEST_F(TaskActionsRenders, LocationChips)
{
    // "p2" is archived and appears only among the tiles; "p3" tests a name that is a single emoji.
    const QList<models::Project> projects{sampleProject("p1", "Website relaunch", "#E2725B"),
                                          sampleProject("p2", "Old blog", "#5E81AC", true),
                                          sampleProject("p3", "🌱", "#7A8560")};
    const QList<models::AreaWithProjects> areas{sampleArea("a1", "Work", "#3E7CB1")};
    render(QStringLiteral("location_chips"), QSize(560, 300), [&](QWidget *window) {
        auto *chips = new QHBoxLayout;
        chips->setSpacing(8);
        // In order: a project, an area, the inbox, the emoji name, and a project missing from the
        // list, which with no area falls back to Inbox.
        const QList<std::pair<std::optional<QString>, std::optional<QString>>> places{
            {QStringLiteral("p1"), {}}, {{}, QStringLiteral("a1")}, {{}, {}}, {QStringLiteral("p3"), {}},
            {QStringLiteral("gone"), {}}};
        for (const auto &[project, area] : places) {
            auto *chip = new task_actions::TaskLocationChip(m_container, project, area, window, false);
            // The places are handed over directly from the lists above.
            chip->showPlaces(projects, areas);
            chips->addWidget(chip);
        }
        chips->addStretch(1);
        auto *tiles = new QVBoxLayout;
        tiles->setSpacing(4);
        // Read from the window inside the callback, so the color follows the theme being drawn.
        const QColor fallback = theme::appColorsOf(window).textMuted;
        // One entry for each kind of place: inbox, area, project, archived project and unknown
        // project. The last has a loaded area as well, yet the detail rule still gives "Unknown
        // project" where a chip would say "Work".
        const QList<std::pair<std::optional<QString>, std::optional<QString>>> detail{
            {{}, {}}, {{}, QStringLiteral("a1")}, {QStringLiteral("p1"), QStringLiteral("a1")},
            {QStringLiteral("p2"), {}}, {QStringLiteral("gone"), QStringLiteral("a1")}};
        for (const auto &[project, area] : detail) {
            // The title does not matter here; the tile finds its place from the two ids set next.
            Task task = sampleTask("t");
            task.projectId = project;
            task.areaId = area;
            auto *tile = new task_actions::TaskLocationTile(m_container, task, fallback, {}, window, false);
            tile->showPlaces(projects, areas);
            tiles->addWidget(tile);
        }
        // The chip and tile layouts were created without a parent. Adding them to this column
        // gives them an owner and moves their widgets into the box.
        auto *box = new QWidget(window);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(16);
        column->addLayout(chips);
        column->addLayout(tiles);
        // Takes up the spare height so that the chips and tiles stay together at the top.
        column->addStretch(1);
        window->layout()->addWidget(box);
    });
}

} // namespace renders_test
