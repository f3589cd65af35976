// A filter by tags on a real server follows the tag map wherever it changes: a tag set on and
// taken off a task, a tag deleted, another device's tags brought by a refresh; a note by its own
// tags, never a task's of the same id.

#include "app/features/filters/state/filter_evaluation.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/tasks/state/task_list_units.h"
#include "tests/app/features/tags/tags_test_support.h"

namespace {

using namespace tags_test;
using models::TaggableEntityType;

// Evaluates tag filters through the window's result units while the tags behind them change in
// different ways. The test tags tasks and a note on the server, loads both lists and the tag map,
// then alters tags through the window's mutations or directly on the server. The same two criteria
// are read again after each step, so a result that fails to follow the map shows up as a stale
// title.
class FilterTagsOnServer : public TagsOnServer {
protected:
    void loadLists()
    {
        (void)window().notifier(tasks::tasksProvider);
        (void)window().notifier(notes::notesProvider);
        EXPECT_TRUE(waitUntil([&] {
            return window().read(tasks::tasksProvider).isData() && window().read(notes::notesProvider).isData();
        }));
    }
    // Titles are sorted so that comparisons do not depend on the order in which the results unit
    // lists tasks.
    QStringList matchingTasks(const models::FilterCriteria &criteria)
    {
        QStringList titles;
        for (const models::Task &task : window().read(filters::filterResultsTasksProvider(criteria)))
            titles.append(task.title);
        titles.sort();
        return titles;
    }
    QStringList matchingNotes(const models::FilterCriteria &criteria)
    {
        QStringList titles;
        for (const models::Note &note : window().read(filters::filterResultsNotesProvider(criteria)))
            titles.append(note.title);
        return titles;
    }
};

TEST_F(FilterTagsOnServer, TheResultsFollowEveryChangeOfTheTagMap)
{
    const QString work = makeServerTag("Work");
    const QString home = makeServerTag("Home");
    const QString one = makeServerTask("One").id;
    const QString two = makeServerTask("Two").id;
    const QString note = newId();
    (void)send("POST", "/notes", Json{{"id", text(note)}, {"title", "Plan"}});
    // Tagged on the server before the window loads anything, so the first results can come only
    // from what was read.
    tagOnServer(one, {work});
    (void)send("PUT", "/tags/note/" + note, Json{{"tag_ids", Json::array({text(home)})}});
    loadLists();
    (void)tagList();
    // The lists and the tag map load separately; both must have arrived before a filter by tags
    // can be judged.
    settleEntityTags();

    models::FilterCriteria byWork;
    byWork.tagIds = {work};
    models::FilterCriteria byEither;
    byEither.tagIds = {work, home};
    EXPECT_EQ(matchingTasks(byWork), QStringList{"One"}) << "read from the server";
    EXPECT_EQ(matchingNotes(byEither), QStringList{"Plan"});
    EXPECT_TRUE(matchingNotes(byWork).isEmpty()) << "a task's tag is not a note's";

    // The second task gets both tags. It keeps the home tag later, when the work tag is deleted.
    runTask(tagMutations().assignTagsToEntity(TaggableEntityType::task, two, {home, work}));
    EXPECT_EQ(matchingTasks(byWork), (QStringList{"One", "Two"})) << "set on a task";

    // An empty list replaces the whole set, so this removes the one tag the first task had.
    runTask(tagMutations().assignTagsToEntity(TaggableEntityType::task, one, {}));
    EXPECT_EQ(matchingTasks(byWork), QStringList{"Two"}) << "taken off a task";

    (void)runTask(tagMutations().deleteTag(work));
    EXPECT_TRUE(matchingTasks(byWork).isEmpty()) << "a deleted tag";
    // The criteria still name the deleted tag, yet the second task matches through home: one
    // matching tag is enough, and a missing one does not spoil the filter.
    EXPECT_EQ(matchingTasks(byEither), QStringList{"Two"}) << "any of the tags";

    // These two changes bypass the window, so it learns of them through the refresh. The tasks
    // swap places: One gains home and Two loses it, which checks an added and a removed tag in one
    // read.
    tagOnServer(one, {home});
    tagOnServer(two, {});
    EXPECT_TRUE(runTask(entityTags().refreshSilently()));
    EXPECT_EQ(matchingTasks(byEither), QStringList{"One"}) << "another device's tags, by a refresh";
}

} // namespace
