// The lists derived from the goal list: which goals each holds and in what order, the nine sorts
// of the active goals.

#include "app/features/goals/state/goal_lists.h"

#include <gtest/gtest.h>

namespace {

using models::Goal;
using models::GoalSortOption;
using toolkit::time::Timestamp;

// A fixed time handed to every sort, so the results do not depend on the day the tests run.
const Timestamp kSortNow = Timestamp::utc(2026, 3, 10, 12);

// An open, active, top-level goal with no target or dates. Creation and update times are the same
// for all, so a test has to set whichever value its order should depend on.
Goal goal(const char *id, const char *title, qint64 sortOrder = 0)
{
    Goal made;
    made.id = QString::fromLatin1(id);
    made.title = QString::fromLatin1(title);
    made.goalType = QStringLiteral("numeric");
    made.status = QStringLiteral("active");
    made.sortOrder = sortOrder;
    made.createdAt = Timestamp::utc(2026, 1, 1);
    made.updatedAt = made.createdAt;
    return made;
}

QStringList idsOf(const QList<Goal> &goals)
{
    QStringList ids;
    for (const Goal &held : goals)
        ids.append(held.id);
    return ids;
}

// One set of goals goes through every list, so each goal shows both where it belongs and where it
// is left out.
TEST(GoalLists, EachListHoldsItsGoalsInItsOrder)
{
    Goal active = goal("active", "Active", 2);
    Goal abandoned = goal("abandoned", "Abandoned");
    abandoned.status = QStringLiteral("abandoned");
    abandoned.updatedAt = Timestamp::utc(2026, 2, 5);
    Goal done = goal("done", "Done");
    done.completedAt = Timestamp::utc(2026, 2, 1);
    Goal archivedDone = goal("archivedDone", "Archived done");
    archivedDone.completedAt = Timestamp::utc(2026, 2, 9);
    // Completed and archived at once: archiving wins, so it appears among the archived goals and
    // not among the completed ones.
    archivedDone.archivedAt = Timestamp::utc(2026, 2, 10);
    Goal archived = goal("archived", "Archived");
    archived.archivedAt = Timestamp::utc(2026, 2, 20);
    Goal child = goal("child", "Child", 1);
    child.parentGoalId = QStringLiteral("active");
    Goal doneChild = goal("doneChild", "Done child", 0);
    doneChild.parentGoalId = QStringLiteral("active");
    doneChild.completedAt = Timestamp::utc(2026, 1, 20);
    Goal archivedChild = goal("archivedChild", "Archived child");
    archivedChild.parentGoalId = QStringLiteral("active");
    archivedChild.archivedAt = Timestamp::utc(2026, 1, 21);
    const QList<Goal> all{active, abandoned, done, archivedDone, archived, child, doneChild, archivedChild};

    const QList<Goal> sorted = goals::sortedActiveGoals(all, GoalSortOption::manual, kSortNow);
    // The active list drops abandoned, completed and archived goals but keeps subgoals. Manual
    // order goes by position, so the child at 1 comes before its parent at 2.
    EXPECT_EQ(idsOf(sorted), (QStringList{"child", "active"}));
    EXPECT_EQ(idsOf(goals::topLevelGoals(sorted)), QStringList{"active"});
    // Newest first. The abandoned goal has no completion date and counts by its last update: 5
    // February, then 1 February, then 20 January.
    EXPECT_EQ(idsOf(goals::completedGoals(all)), (QStringList{"abandoned", "done", "doneChild"}));
    // Ordered by the archive date, newest first: 20 February, 10 February, 21 January. The
    // completion date of archivedDone, 9 February, plays no part.
    EXPECT_EQ(idsOf(goals::archivedGoals(all)), (QStringList{"archived", "archivedDone", "archivedChild"}));
    // A completed subgoal stays with its parent and an archived one does not. The order is by
    // position, 0 before 1, not by completion.
    EXPECT_EQ(idsOf(goals::subgoalsOf(all, QStringLiteral("active"))), (QStringList{"doneChild", "child"}));
    EXPECT_TRUE(goals::subgoalsOf(all, QStringLiteral("done")).isEmpty());
}

// Position, progress, title and creation date each give a different order, so a sort that used the
// wrong field would fail. With targets of 10, progress is 50% for apple, 90% for banana, 10% for
// cherry and 30% for date.
TEST(GoalLists, TheNineSortsOrderTheActiveGoals)
{
    Goal apple = goal("apple", "apple", 3);
    apple.currentValue = 5;
    apple.targetValue = 10;
    apple.targetDate = Timestamp::utc(2026, 6, 1);
    apple.createdAt = Timestamp::utc(2026, 1, 3);
    // The capital letter matters: comparing letters by their codes would put "Banana" and "Date"
    // before "apple", so the alphabetical rows also show that case is ignored.
    Goal banana = goal("banana", "Banana", 1);
    banana.currentValue = 9;
    banana.targetValue = 10;
    banana.createdAt = Timestamp::utc(2026, 1, 1);
    Goal cherry = goal("cherry", "cherry", 2);
    cherry.currentValue = 1;
    cherry.targetValue = 10;
    cherry.targetDate = Timestamp::utc(2026, 4, 1);
    cherry.createdAt = Timestamp::utc(2026, 1, 2);
    Goal date = goal("date", "Date", 4);
    date.currentValue = 3;
    date.targetValue = 10;
    date.createdAt = Timestamp::utc(2026, 1, 4);
    const QList<Goal> all{apple, banana, cherry, date};
    // Seven of the sorts have one exact order. The two by target date follow separately, because
    // two of the goals have no date.
    const struct {
        GoalSortOption option;
        QStringList order;
    } cases[] = {
        {GoalSortOption::manual, {"banana", "cherry", "apple", "date"}},
        {GoalSortOption::progress, {"banana", "apple", "date", "cherry"}},
        {GoalSortOption::progressAsc, {"cherry", "date", "apple", "banana"}},
        {GoalSortOption::alphabetical, {"apple", "banana", "cherry", "date"}},
        {GoalSortOption::alphabeticalDesc, {"date", "cherry", "banana", "apple"}},
        {GoalSortOption::dateCreated, {"date", "apple", "cherry", "banana"}},
        {GoalSortOption::dateCreatedAsc, {"banana", "cherry", "apple", "date"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(models::enumNameText(c.option).toStdString());
        EXPECT_EQ(idsOf(goals::sortedActiveGoals(all, c.option, kSortNow)), c.order);
    }
    // Undated goals come after every dated one both ways, in either order among themselves.
    for (const auto &[option, dated] :
         {std::pair{GoalSortOption::targetDate, QStringList{"cherry", "apple"}},
          std::pair{GoalSortOption::targetDateDesc, QStringList{"apple", "cherry"}}}) {
        const QStringList order = idsOf(goals::sortedActiveGoals(all, option, kSortNow));
        EXPECT_EQ(order.mid(0, 2), dated);
        // Compared as a set, so the undated goals may come in either order.
        EXPECT_EQ(QSet<QString>(order.begin() + 2, order.end()), (QSet<QString>{"banana", "date"}));
    }
}

} // namespace
