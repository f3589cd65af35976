// Carrying out task drops against a real server: the switch to manual order, the repair of the
// other shown lists, the stored sort and the failure toast; and the section list of a project.

#include "app/components/feedback/state/toast_notifier.h"
#include "app/core/storage/list_units.h"
#include "app/features/organize/state/section_options.h"
#include "app/features/tasks/state/task_list_units.h"
#include "tests/app/features/organize/organize_test_support.h"

namespace organize_test {
namespace {

using models::Task;
using models::TaskSortOption;
using organize::DragPayload;
using organize::DropAction;
using organize::DropCoordinator;
using organize::PositionSite;

// Runs task drops through the DropCoordinator in a signed-in window, then compares the server's
// copies, the stored sort and the toast with what the drop should leave behind. The fixture's
// tasks have a priority order that disagrees with their stored order, so a drop in a
// priority-sorted view has something to repair. Several tests share one drop, a3 to the top, and
// vary the other visible lists or the sort stored before it. The last test follows a project's
// sections from the server to the picker entries.
const QString kView = QStringLiteral("next7days");

class ProjectTaskDrop : public OrganizeOnServer {
protected:
    // Shown by priority: a1 (high), a2 (medium), a3 (low), stored as 3, 1, 2. The other list
    // shows b1 (high) above b2 (low), stored the other way round.
    void SetUp() override
    {
        OrganizeOnServer::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so it must be checked
        // before tasks are made.
        if (HasFatalFailure())
            return;
        // By stored order the first list reads a2, a3, a1 and the other one b2, b1. The five
        // values are distinct, so ordering by the server's copies has no ties.
        a1 = makeServerTask("a1", Json{{"priority", "high"}, {"sort_order", 3}}).id;
        a2 = makeServerTask("a2", Json{{"priority", "medium"}, {"sort_order", 1}}).id;
        a3 = makeServerTask("a3", Json{{"priority", "low"}, {"sort_order", 2}}).id;
        b1 = makeServerTask("b1", Json{{"priority", "high"}, {"sort_order", 5}}).id;
        b2 = makeServerTask("b2", Json{{"priority", "low"}, {"sort_order", 4}}).id;
        (void)activeTasks();
    }

    // a3 dropped at the top of its list.
    void dropA3AtTop(QList<QList<Task>> others)
    {
        // The list as shown before the drop, with a3 still last; the coordinator gets it together
        // with the resolved action.
        const QList<Task> target = shownList({a1, a2, a3});
        QStringList ids{a1, a2, a3};
        const std::optional<DropAction> action = DropCoordinator::resolveTaskDrop(
            DragPayload::ofTask(shown(a3)), PositionSite{kView, 0, ids});
        // Index 0 inside the same list resolves to a reorder, not a move. Asserted because the
        // action is dereferenced below.
        ASSERT_EQ(action, DropAction{DropAction::Reorder{0}});
        // The target list comes first among the visible ones. The lambda captures its own copy, so
        // later changes to the tasks do not alter what was on screen at the drop.
        QList<QList<Task>> visible{target};
        visible.append(others);
        runTask(coordinator().applyProjectTaskDrop(*action, shown(a3), kView, target,
                                                   [visible] { return visible; }));
    }

    std::optional<feedback::ToastMessage> toast()
    {
        return window().read(feedback::currentToastProvider);
    }

    QString a1, a2, a3, b1, b2;
};

TEST_F(ProjectTaskDrop, APositionedDropInAPrioritySortedListMakesTheViewManual)
{
    ASSERT_EQ(storedSort(kView), std::nullopt); // priority by default
    dropA3AtTop({shownList({b1, b2})});

    // a1 and a2 follow in the order shown. Moving a3 within the old stored order would have given
    // a3, a2, a1.
    EXPECT_EQ(byServerOrder({a1, a2, a3}), QStringList({a3, a1, a2}));
    // The other list keeps the order it showed, now stored.
    EXPECT_EQ(byServerOrder({b1, b2}), QStringList({b1, b2}));
    EXPECT_EQ(storedSort(kView), TaskSortOption::manual);
    // The server keeps the sort under a key that ends in the view's name.
    EXPECT_EQ(serverPreferences()["sidebar_config"]["list_task_sort_next7days"], "manual");
    EXPECT_FALSE(toast());
}

TEST_F(ProjectTaskDrop, TheSortIsStoredAsManualEvenWhenTheRepairFails)
{
    // A list the server refuses to reorder: an id it does not know.
    Task bogus;
    bogus.id = QStringLiteral("not-a-uuid");
    bogus.title = QStringLiteral("bogus");
    bogus.sortOrder = 9;
    // Added to the window's own list only; the server has never seen this task.
    active().append(bogus);
    // The refused list comes before the good one, so the b1, b2 repair happens only if the
    // coordinator goes on after a failure.
    dropA3AtTop({{shown(bogus.id), shown(b2)}, shownList({b1, b2})});

    EXPECT_EQ(byServerOrder({a1, a2, a3}), QStringList({a3, a1, a2}));
    EXPECT_EQ(byServerOrder({b1, b2}), QStringList({b1, b2})); // later lists are still tried
    EXPECT_EQ(storedSort(kView), TaskSortOption::manual);
    const std::optional<feedback::ToastMessage> shownToast = toast();
    ASSERT_TRUE(shownToast);
    // The failure is still reported, although the sort and the other lists went through.
    EXPECT_EQ(shownToast->tone(), feedback::ToastTone::error);
}

TEST_F(ProjectTaskDrop, AReorderInAManualListLeavesTheOtherListsAlone)
{
    // With the view already manual there is no switch, and so no reason to store the order of
    // other lists.
    runTask(organize::setTaskSort(window(), kView, TaskSortOption::manual));
    const qint64 b1Version = serverCopy(b1).version;
    dropA3AtTop({shownList({b1, b2})});

    EXPECT_EQ(byServerOrder({a1, a2, a3}), QStringList({a3, a1, a2}));
    // An unchanged version shows that b1 was not written at all; the order alone could not tell.
    EXPECT_EQ(serverCopy(b1).version, b1Version);
    EXPECT_EQ(byServerOrder({b1, b2}), QStringList({b2, b1}));
}

TEST_F(ProjectTaskDrop, AMoveWithoutAListKeyChangesNoSort)
{
    const Json project = send("POST", "/projects",
                              Json{{"id", text(newId())}, {"name", "Garden"}, {"color", nullptr},
                                   {"area_id", nullptr}, {"parent_project_id", nullptr}});
    const QString projectId = QString::fromStdString(project["id"].get<std::string>());
    const DropAction action{DropAction::Move{organize::DropTarget::Project{projectId}}};
    // No list key and an empty function for the visible lists: a move to a project has to manage
    // without both.
    runTask(coordinator().applyProjectTaskDrop(action, shown(a1), std::nullopt, {}));

    EXPECT_EQ(serverCopy(a1).projectId, projectId);
    EXPECT_EQ(storedSort(kView), std::nullopt);
    EXPECT_FALSE(toast());
}

TEST_F(ProjectTaskDrop, AFailedMoveShowsAToastAndPutsTheTaskBack)
{
    // A task the server refuses to move: an id it does not take.
    Task bogus;
    bogus.id = QStringLiteral("not-a-uuid");
    bogus.title = QStringLiteral("bogus");
    // A project to start from, so that moving to the Inbox is a real change and its undoing can be
    // seen.
    bogus.projectId = newId();
    active().append(bogus);
    const DropAction action{DropAction::Move{organize::DropTarget::Inbox{}}};
    runTask(coordinator().applyProjectTaskDrop(action, shown(bogus.id), std::nullopt, {}));

    // The move was refused, so the shown task must have its old project again.
    EXPECT_EQ(shown(bogus.id).projectId, bogus.projectId);
    const std::optional<feedback::ToastMessage> shownToast = toast();
    ASSERT_TRUE(shownToast);
    EXPECT_EQ(shownToast->tone(), feedback::ToastTone::error);
}

// Uses the signed-in window without the five tasks of the drop tests.
class ProjectSections : public OrganizeOnServer {};

TEST_F(ProjectSections, FollowTheSectionListInSortOrder)
{
    const auto makeProject = [this](const char *name) {
        return QString::fromStdString(
            send("POST", "/projects",
                 Json{{"id", text(newId())}, {"name", name}, {"color", nullptr},
                      {"area_id", nullptr}, {"parent_project_id", nullptr}})["id"]
                .get<std::string>());
    };
    const QString project = makeProject("Home");
    const QString other = makeProject("Work");
    QStringList ids;
    for (const char *name : {"First", "Second", "Third"}) {
        ids.push_back(newId());
        send("POST", "/sections",
             Json{{"id", text(ids.back())}, {"name", name}, {"project_id", text(project)}});
    }
    // A section of another project, which must not turn up in the list read below.
    send("POST", "/sections",
         Json{{"id", text(newId())}, {"name", "Elsewhere"}, {"project_id", text(other)}});
    // Turns the creation order First, Second, Third into Third, First, Second, so the two cannot
    // be confused. It is done before anything listens, so the first load must already bring the
    // new order.
    send("POST", "/sections/reorder",
         Json{{"project_id", text(project)},
              {"section_ids", Json::array({text(ids[2]), text(ids[0]), text(ids[1])})}});

    const auto unit = organize::projectSectionsProvider(project);
    // The listener does nothing; what counts is the subscription, held until the end of the test.
    toolkit::state::Subscription held = window().listen(unit, [](auto, auto) {});
    ASSERT_TRUE(waitUntil([&] { return window().read(unit).isData(); }));
    const toolkit::state::AsyncValue<QList<models::Section>> sections = window().read(unit);
    QStringList names;
    for (const models::Section &s : sections.value())
        names.push_back(s.name);
    EXPECT_EQ(names, QStringList({"Third", "First", "Second"}));
    const auto options = organize::sectionOptionsFor(project, sections, QString());
    // The three sections of this project and "No section" in front of them.
    ASSERT_EQ(options.size(), 4);
    EXPECT_EQ(options[0].label, QStringLiteral("No section"));
}

} // namespace
} // namespace organize_test
