// The delete confirmations' words for what an area, a project or a section holds.

#include "app/features/projects/state/confirmation_text.h"

#include <gtest/gtest.h>

namespace confirmation_text_test {

using namespace projects;

// The counts go in as notes, projects, tasks, but the sentence names projects first, then tasks,
// then notes: {1, 2, 5} reads "2 projects, 5 tasks and 1 note".
TEST(ConfirmationText, AreaMessagesFollowWhatTheAreaHolds)
{
    // All counts have the same type, so swapped ones would still compile. The fields keep the
    // order of the function's parameters.
    struct Case {
        qint64 notes, projects, tasks;
        const char *message;
    };
    // The verbs depend on the total and not on the number of kinds: one project alone "moves" and
    // "stays", while three tasks, or one project and one task, "move" and "stay". A count of zero
    // is left out, and with nothing counted a general sentence takes the place of the list.
    const Case cases[] = {
        {0, 0, 0,
         "Nothing inside is deleted. Anything filed in this area moves out of it and stays in your workspace. "
         "The area itself cannot be brought back."},
        {0, 1, 0,
         "Nothing inside is deleted. Its 1 project moves out of the area and stays in your workspace. The area "
         "itself cannot be brought back."},
        {0, 1, 1,
         "Nothing inside is deleted. Its 1 project and 1 task move out of the area and stay in your workspace. "
         "The area itself cannot be brought back."},
        {0, 0, 3,
         "Nothing inside is deleted. Its 3 tasks move out of the area and stay in your workspace. The area "
         "itself cannot be brought back."},
        {1, 2, 5,
         "Nothing inside is deleted. Its 2 projects, 5 tasks and 1 note move out of the area and stay in your "
         "workspace. The area itself cannot be brought back."},
    };
    for (const Case &c : cases) {
        const ConfirmationText text = areaDeleteMessage(c.notes, c.projects, c.tasks);
        EXPECT_EQ(text.title, "Delete area?");
        EXPECT_EQ(text.message, c.message) << c.notes << " " << c.projects << " " << c.tasks;
    }
}

TEST(ConfirmationText, ProjectMessagesSayWhatGoesAndWhatStays)
{
    struct Case {
        qint64 notes, sections, subProjects, tasks;
        const char *message;
    };
    // What is deleted and what is kept are two separate sentences, each left out when its counts
    // are zero. In the kept one every part has its own verb: {2, 0, 0, 1} gives "1 task moves"
    // beside "2 notes stay". One section alone "is deleted", but with one sub-project beside it
    // they "are".
    const Case cases[] = {
        {0, 0, 0, 0,
         "Any sections go with it. Nothing else is deleted: its tasks move to Inbox and its notes stay in Notes. "
         "This cannot be undone."},
        {0, 1, 0, 0, "Its 1 section is deleted with it. This cannot be undone."},
        {0, 1, 1, 0, "Its 1 sub-project and 1 section are deleted with it. This cannot be undone."},
        {1, 3, 2, 5,
         "Its 2 sub-projects and 3 sections are deleted with it. Its 5 tasks move to Inbox and 1 note stays in "
         "Notes. This cannot be undone."},
        {2, 0, 0, 1, "Its 1 task moves to Inbox and 2 notes stay in Notes. This cannot be undone."},
    };
    for (const Case &c : cases) {
        const ConfirmationText text = describeProjectDeletion(c.notes, c.sections, c.subProjects, c.tasks);
        EXPECT_EQ(text.title, "Delete project?");
        EXPECT_EQ(text.message, c.message);
    }
}

TEST(ConfirmationText, SectionMessageAndTheJoins)
{
    // Compares title and message together; the plural case below needs only the message, as its
    // verbs are what changes.
    EXPECT_EQ(sectionDeleteText(1),
              (ConfirmationText{"Delete section?", "Its 1 task is kept and moves out of the section. You can undo "
                                                   "this straight after."}));
    EXPECT_EQ(sectionDeleteText(4).message,
              "Its 4 tasks are kept and move out of the section. You can undo this straight after.");

    EXPECT_EQ(joinWithAnd({}), "");
    // Empty parts are dropped before joining, so a single remaining part gets neither a comma nor
    // an "and".
    EXPECT_EQ(joinWithAnd({"", "a", ""}), "a");
    EXPECT_EQ(joinWithAnd({"a", "b", "c"}), "a, b and c");
    // True when the counts add up to exactly one: {0, 1, 0} does, while {1, 1} adds up to two and
    // {0, 0} to nothing.
    EXPECT_TRUE(isSingleCount({0, 1, 0}));
    EXPECT_FALSE(isSingleCount({0, 2, 0}));
    EXPECT_FALSE(isSingleCount({1, 1}));
    EXPECT_FALSE(isSingleCount({0, 0}));
}

} // namespace confirmation_text_test
