// A goal page's sub-goals and linked tasks sections: the summary of done sub-goals, the header
// alone without any, and the tasks section's states (nothing while loading, the error, a reply
// that counts none, the rows).

#include "app/features/goals/ui/goal_page_sections.h"
#include "app/features/goals/ui/goal_subgoals_section.h"
#include "app/features/goals/ui/goal_tasks_section.h"
#include "tests/support/screen_shots.h"
#include "toolkit/state/container.h"

#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using models::Goal;

// Qt widgets need a prepared application before the first one is built, so this is done once,
// ahead of all tests in the suite.
class GoalSections : public ::testing::Test {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
};

// The title doubles as the id, so titles must differ within one list. The status stays "active"
// either way, which means a done count can come from completedAt but not from the status.
Goal subgoal(const char *title, bool done)
{
    Goal goal;
    goal.id = QString::fromLatin1(title);
    goal.title = QString::fromLatin1(title);
    goal.goalType = QStringLiteral("binary");
    goal.status = QStringLiteral("active");
    if (done)
        goal.completedAt = toolkit::time::Timestamp::utc(2026, 3, 1);
    return goal;
}

TEST_F(GoalSections, SubgoalsShowHowManyAreDoneAndNothingButTheHeaderWithoutAny)
{
    goals::GoalSubgoalsSection section({}, {});
    // A Qt child counts as visible only when its ancestors are shown. Without this call the checks
    // for hidden parts would pass whatever the section did.
    section.show();
    section.setSubgoals({subgoal("Book the flight", true), subgoal("Pack", false)});
    EXPECT_EQ(section.summary()->text(), "1 of 2 completed");
    EXPECT_EQ(section.rows()->rows().size(), 2);
    EXPECT_TRUE(section.rows()->rows()[0].done);
    section.setSubgoals({});
    EXPECT_FALSE(section.summary()->isVisible());
    EXPECT_FALSE(section.rows()->isVisible()) << "no card and no empty text";
    EXPECT_TRUE(section.isVisible()) << "the header with Add stays";
}

TEST_F(GoalSections, TasksShowNothingWhileLoadingThenTheErrorTheEmptyTextOrTheRows)
{
    toolkit::state::Container container;
    goals::GoalTasksSection section(container, QStringLiteral("g1"), {});
    section.show();
    using Value = toolkit::state::AsyncValue<models::GoalTasksResponse>;
    // Loading hides the whole section, header included, while the later states show the section
    // and switch its parts.
    section.setState(Value::loading());
    EXPECT_FALSE(section.isVisible()) << "nothing while loading";

    section.setState(Value::error(toolkit::state::AsyncError::of(std::make_exception_ptr(std::runtime_error("offline")))));
    ASSERT_NE(section.errorView(), nullptr);
    EXPECT_TRUE(section.errorView()->isVisible());
    EXPECT_FALSE(section.rows()->isVisible());

    models::GoalTasksResponse none;
    models::Task task;
    task.id = QStringLiteral("t1");
    task.title = QStringLiteral("Renew the passport");
    // The reply contradicts itself on purpose: one task in the list but a total of 0. It shows
    // that the total, and not the list's length, decides between the empty text and the rows.
    none.tasks = {task};
    none.progress = {0, 0};
    section.setState(Value::data(none));
    EXPECT_FALSE(section.errorView()->isVisible());
    EXPECT_FALSE(section.rows()->isVisible()) << "tasks but a total of 0: the empty text";
    // The label is found by its object name, so renaming it in the widget breaks this lookup,
    // which would then return null.
    EXPECT_TRUE(section.findChild<QWidget *>(QStringLiteral("goalTasksEmpty"))->isVisible());

    // The same task is kept and just the total goes from 0 to 1, so that change alone brings the
    // rows back.
    models::GoalTasksResponse some = none;
    some.progress = {0, 1};
    section.setState(Value::data(some));
    EXPECT_TRUE(section.rows()->isVisible());
    EXPECT_EQ(section.shownTaskIds(), QStringList{"t1"});
}

} // namespace
