// The task detail in light and dark under build/screens/task_detail: the panel, the page wide and
// compact, the subtasks, the version history and a preview with each comparison status, and
// the gone notices.

#include "app/features/task_detail/ui/detail_panel_task.h"
#include "app/core/repositories/task_repository.h"
#include "app/features/task_detail/ui/task_detail_page.h"
#include "app/features/task_detail/ui/version_history_sheet.h"
#include "tests/app/features/task_detail/detail_fixture.h"
#include "tests/app/features/task_detail/version_store.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/motion.h"

#include <QDir>

namespace task_detail_test {
namespace {

using task_detail::DetailPanelTask;
using task_detail::TaskDetailPage;

// Draws the task detail's views from data on a real server and stores the pictures in both themes.
// A test first sends its tasks, subtasks or versions, then calls render with a size and a function
// that puts one view into the given widget; render waits for the view's requests before the
// picture is taken. The assertions written here guard the stored versions that the pictures depend
// on, not the look of the pictures.
class DetailRenders : public DetailOnServer {
protected:
    // This hides the base class's static function of the same name, so the base set-up has to be
    // called by hand. The folder is made once, before any picture is written; mkpath also succeeds
    // when it already exists.
    static void SetUpTestSuite()
    {
        DetailOnServer::SetUpTestSuite();
        QDir().mkpath(screen_shots::screensDir() + QStringLiteral("/task_detail"));
    }
    // Views built in the callback take the given widget as parent, which owns and deletes them.
    void render(const QString &name, QSize size, const std::function<void(QWidget *)> &build)
    {
        screen_shots::renderInBothThemes(QStringLiteral("task_detail/") + name, size, build, [this] {
            // Until the requests the views made have been answered and shown.
            for (int round = 0; round < 3; ++round) {
                waitUntil([&] {
                    settle(1);
                    return api::requestsInFlight() == 0;
                });
                settle(20);
            }
        });
    }
    // Fills as many of the detail's fields as one task can show here. The order matters, as the
    // project names the area, the task names the project and the last request names both tag and
    // task. The returned record dates from before the tag was attached, so use it for its id.
    Task richTask()
    {
        const QString area = tasks_test::newId();
        const QString project = tasks_test::newId();
        send("POST", "/areas", Json{{"id", text(area)}, {"name", "Home"}, {"color", "#7A8560"}});
        send("POST", "/projects", Json{{"id", text(project)}, {"name", "Garden makeover"}, {"color", "#E2725B"},
                                       {"area_id", text(area)}});
        const QString tag = tasks_test::newId();
        send("POST", "/tags", Json{{"id", text(tag)}, {"name", "outdoors"}});
        // The deadline is one day before the due date, so a mix-up of the two would show in the
        // picture. The description has two lines, and the recurrence is weekly with an end after
        // five.
        const Task task = makeServerTask(
            "Plant the spring bulbs along the fence",
            Json{{"project_id", text(project)}, {"priority", "high"},
                 {"description", "Tulips by the gate\nDaffodils under the apple tree"},
                 {"due_date", "2026-01-15T00:00:00.000Z"}, {"deadline", "2026-01-14T00:00:00.000Z"},
                 {"recurrence", {{"frequency", "weekly"}, {"interval", 1}, {"schedule_type", "fixed"}, {"end_count", 5}}}});
        send("PUT", "/tags/task/" + task.id, Json{{"tag_ids", {text(tag)}}});
        return task;
    }
    // Lives as long as the fixture, so motion is reduced during every render and a picture does
    // not catch a view halfway through an animation.
    toolkit::motion::ReducedMotionScope m_still{true};
};

TEST_F(DetailRenders, PanelAndPage)
{
    const Task task = richTask();
    const Task parent = makeServerTask("Move house");
    makeServerTask("Book the van", Json{{"parent_id", text(parent.id)}});
    const Task done = makeServerTask("Pack the kitchen", Json{{"parent_id", text(parent.id)}});
    makeServerTask("Label boxes", Json{{"parent_id", text(parent.id)}});
    // Completed before the two lists are read below, so they load with one of the three subtasks
    // done and the pictures show both kinds.
    send("POST", "/tasks/" + done.id + "/complete");
    (void)activeTasks();
    (void)completedTasks();
    render(QStringLiteral("panel"), QSize(400, 760), [&](QWidget *w) {
        w->layout()->addWidget(new DetailPanelTask(window(), task.id, w));
    });
    render(QStringLiteral("panel_subtasks"), QSize(400, 620), [&](QWidget *w) {
        w->layout()->addWidget(new DetailPanelTask(window(), parent.id, w));
    });
    render(QStringLiteral("page_wide"), QSize(1000, 720), [&](QWidget *w) {
        w->layout()->addWidget(new TaskDetailPage(window(), task.id, w));
    });
    // The same page and task as above at 420 instead of 1000 wide; the size is all that differs.
    render(QStringLiteral("page_compact"), QSize(420, 900), [&](QWidget *w) {
        w->layout()->addWidget(new TaskDetailPage(window(), task.id, w));
    });
    render(QStringLiteral("page_subtasks"), QSize(1000, 620), [&](QWidget *w) {
        w->layout()->addWidget(new TaskDetailPage(window(), parent.id, w));
    });
}

TEST_F(DetailRenders, GoneNotices)
{
    // A fresh id that is never sent to the server, so neither the lists nor a request can find a
    // task for it.
    const QString missing = tasks_test::newId();
    render(QStringLiteral("panel_gone"), QSize(400, 500), [&](QWidget *w) {
        w->layout()->addWidget(new DetailPanelTask(window(), missing, w));
    });
    render(QStringLiteral("page_gone"), QSize(800, 560), [&](QWidget *w) {
        w->layout()->addWidget(new TaskDetailPage(window(), missing, w));
    });
}

TEST_F(DetailRenders, VersionHistoryAndPreview)
{
    // Builds the text of a stored document from its blocks, in the form description_delta is sent
    // in.
    const auto doc = [](std::initializer_list<Json> blocks) {
        return Json{{"document", Json{{"type", "page"}, {"children", Json(blocks)}}}}.dump();
    };
    const auto paragraph = [](const char *text) {
        // Json::array is spelled out so that delta stays a list even though it holds a single
        // insert.
        return Json{{"type", "paragraph"}, {"data", Json{{"delta", Json::array({Json{{"insert", text}}})}}}};
    };
    const Task task = makeServerTask("Write the report",
                                     Json{{"description_delta", doc({paragraph("Intro"), paragraph("Numbers"),
                                                                     paragraph("Outlook")})},
                                          {"priority", "medium"}, {"due_date", "2026-02-02T00:00:00.000Z"}});
    // Without this the save below would be merged into the version made by the create, and the
    // history would have one entry instead of two.
    ASSERT_TRUE(endEditingSession(server()));
    send("PUT", "/tasks/" + task.id,
         Json{{"title", "Write the quarterly report"},
              {"description_delta", doc({paragraph("Intro"), paragraph("New numbers")})},
              {"expected_version", task.version}});
    (void)runTask(active().refreshSilently());
    render(QStringLiteral("version_history"), QSize(720, 720), [&](QWidget *w) {
        w->layout()->addWidget(new QWidget(w));
        toolkit::async::runDetached(
            [](QWidget *w, toolkit::state::Container &c, QString id) -> QCoro::Task<> {
                (void)co_await task_detail::showVersionHistory(w, c, task_detail::VersionEntityType::task, id);
            }(w, window(), task.id),
            QStringLiteral("[renders]"));
    });
    // The oldest version against the current content: unchanged, modified and removed blocks,
    // and a changed title.
    const QList<models::EntityVersion> versions =
        runTask(window().read(repositories::taskRepositoryProvider)->getTaskVersions(task.id)).versions;
    // The list is newest first, so index 1 below is the version made by the create and index 0 the
    // one made by the edit.
    ASSERT_EQ(versions.size(), 2);
    render(QStringLiteral("version_preview"), QSize(720, 820), [&](QWidget *w) {
        w->layout()->addWidget(new task_detail::VersionPreviewSheet(window(), task_detail::VersionEntityType::task,
                                                                   task.id, versions[1], {}, {}, w));
    });
    // The newest against a longer current content: positions the version lacks.
    ASSERT_TRUE(endEditingSession(server()));
    // The first save raised the version by one, hence the + 1. The session was ended again so that
    // this save does not change the version at index 0, which is compared with it next.
    send("PUT", "/tasks/" + task.id,
         Json{{"description_delta", doc({paragraph("Intro"), paragraph("New numbers"), paragraph("Appendix"),
                                         paragraph("Sources")})},
              {"expected_version", task.version + 1}});
    (void)runTask(active().refreshSilently());
    // That version has two blocks and the current content four, so the third and fourth positions
    // exist on one side only.
    render(QStringLiteral("version_preview_removed"), QSize(720, 640), [&](QWidget *w) {
        w->layout()->addWidget(new task_detail::VersionPreviewSheet(window(), task_detail::VersionEntityType::task,
                                                                   task.id, versions[0], {}, {}, w));
    });
}

} // namespace
} // namespace task_detail_test
