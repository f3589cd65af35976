// The find bar's state of a screen and the rules by which a task or a note matches.

#include "app/features/projects/state/in_screen_find.h"
#include "toolkit/state/state.h"

#include <gtest/gtest.h>

namespace in_screen_find_test {

using namespace projects;

// Both helpers use the same provider key and container, so an action through find() shows in the
// next state(). That returns a copy, which is why the tests call it again after each step.
class InScreenFind : public ::testing::Test {
protected:
    InScreenFindNotifier &find() { return m_container.notifier(inScreenFindProvider(QStringLiteral("project_p"))); }
    InScreenFindState state() { return m_container.read(inScreenFindProvider(QStringLiteral("project_p"))); }
    // Steps forward until the index is reached, so the index must lie below the count: next()
    // wraps, and at(5, 5) would go round for ever. The count has to be set before the loop, since
    // next() does not move without matches.
    void at(qint64 index, qint64 count)
    {
        find().open();
        find().setMatchCount(count);
        while (state().currentMatchIndex != index)
            find().next();
    }

    toolkit::state::Container m_container;
};

TEST_F(InScreenFind, StepsWrapAndCountsClampTheIndex)
{
    EXPECT_EQ(state(), InScreenFindState{});
    find().next();
    find().previous();
    EXPECT_EQ(state(), InScreenFindState{}) << "without matches nothing moves";

    // With three matches, one step back from 0 lands on 2, and one step forward from there returns
    // to 0.
    at(0, 3);
    find().previous();
    EXPECT_EQ(state().currentMatchIndex, 2);
    find().next();
    EXPECT_EQ(state().currentMatchIndex, 0);

    // The index stands at 4 when the count drops to 2, so it is pulled to the last match, 1. With
    // no matches at all it becomes 0 and not -1.
    at(4, 5);
    find().setMatchCount(2);
    EXPECT_EQ(state().currentMatchIndex, 1);
    EXPECT_EQ(state().matchCount, 2);
    find().setMatchCount(0);
    EXPECT_EQ(state().currentMatchIndex, 0);
    EXPECT_TRUE(state().isOpen) << "no matches keeps the bar and its query";
}

TEST_F(InScreenFind, QueriesRestartAndOpenKeepsWhatIsThere)
{
    at(2, 4);
    find().setQuery(QStringLiteral("plan"));
    EXPECT_EQ(state().currentMatchIndex, 0);
    // Sets the count again after the new query so that next() has matches to step through;
    // otherwise the restart below would prove nothing.
    find().setMatchCount(4);
    find().next();
    find().setQuery(QStringLiteral("plan"));
    EXPECT_EQ(state().currentMatchIndex, 0) << "even the same text starts again";

    // Moves to 1 first, so that an open() which reset the index would be noticed.
    find().next();
    find().open();
    EXPECT_EQ(state().query, "plan");
    EXPECT_EQ(state().currentMatchIndex, 1);
    find().close();
    EXPECT_EQ(state(), InScreenFindState{});
}

TEST(FindMatches, TasksByTitleThenDescriptionAndNotesByTitleThenContent)
{
    models::Task titled;
    titled.title = QStringLiteral("Call [@Ann](person:7) about the Budget");
    models::Task described;
    described.title = QStringLiteral("Quarterly review");
    described.description = QStringLiteral("Bring the **budget** sheet");
    models::Task bare;
    bare.title = QStringLiteral("Quarterly review");

    // The query is trimmed and compared without regard to case.
    EXPECT_EQ(taskMatchesFindQuery(titled, QStringLiteral("  BUDGET ")), TaskMatchKind::title);
    EXPECT_EQ(taskMatchesFindQuery(titled, QStringLiteral("@ann")), TaskMatchKind::title) << "a link reads as @label";
    // The stored text reads "**budget** sheet", which does not contain "budget sheet" as written.
    // The match shows that the search runs over the text without its marks.
    EXPECT_EQ(taskMatchesFindQuery(described, QStringLiteral("budget sheet")), TaskMatchKind::descriptionOnly);
    EXPECT_FALSE(taskMatchesFindQuery(bare, QStringLiteral("budget")));
    EXPECT_FALSE(taskMatchesFindQuery(titled, QStringLiteral("   "))) << "spaces match nothing";

    models::Note note;
    note.title = QStringLiteral("Trip");
    note.content = QStringLiteral("Pack the TENT");
    EXPECT_TRUE(noteMatchesFindQuery(note, QStringLiteral("tent")));
    EXPECT_FALSE(noteMatchesFindQuery(note, QStringLiteral("stove")));

    // The index searched on each keystroke answers as the rules do, in list order.
    titled.id = QStringLiteral("a");
    described.id = QStringLiteral("b");
    bare.id = QStringLiteral("c");
    // The index answers with ids, hence the ids set just above. The third task matches nothing and
    // is left out.
    const FindIndex index = FindIndex::ofTasks({titled, described, bare});
    EXPECT_EQ(index.matching(QStringLiteral("Budget")), (QStringList{"a", "b"}));
    EXPECT_EQ(index.matching(QStringLiteral(" ")), QStringList());
    // A position past the end falls back to the last id, here 7 in a list of two; an empty list
    // has no current match.
    EXPECT_EQ(currentMatchOf({"a", "b"}, 7), "b");
    EXPECT_FALSE(currentMatchOf({}, 0));
}

} // namespace in_screen_find_test
