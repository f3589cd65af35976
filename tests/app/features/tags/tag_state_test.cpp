// The tag list and the tag writes against a real server: a create online and while offline
// (the queued one shows at once and the replay makes it once), refusals, and setting an item's
// tags; the "tags" change key refreshes the list. The cache of each item's tags: what the server
// lists, a local assign shown at once and taken back when refused, a refresh that started before
// a local change, and the "tags" change key.

#include "tests/app/features/tags/tags_test_support.h"

#include "app/core/sync/collection_refresh.h"
#include "app/features/tags/tags_module.h"

namespace {

using namespace tags_test;
using models::TaggableEntityType;
using models::Task;
using toolkit::state::Container;

class TagStateOnServer : public TagsOnServer {};

TEST_F(TagStateOnServer, ACreateAddsTheServersTagToTheList)
{
    const QString home = makeServerTag("Home");
    ASSERT_EQ(tagList().size(), 1);

    const std::optional<Tag> made =
        runTask(tagMutations().createTag(tagNamed("Work", QStringLiteral("#AE5F4D"))));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name, "Work");
    EXPECT_EQ(made->color, "#AE5F4D");
    EXPECT_EQ(made->sortOrder, 1) << "the server's record, not a local one";
    const QList<Tag> list = tagList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].id, home);
    EXPECT_EQ(list[1], *made);
    EXPECT_EQ(serverTagNames(), (QStringList{"Home", "Work"}));
}

TEST_F(TagStateOnServer, AQueuedCreateGivesTheLocalTagAndTheReplayMakesItOnce)
{
    (void)tagList();
    goOffline();
    const std::optional<Tag> queued = runTask(tagMutations().createTag(tagNamed("Errands")));
    ASSERT_TRUE(queued) << "an offline create is not \"nothing\"";
    EXPECT_FALSE(queued->id.isEmpty());
    EXPECT_EQ(queued->name, "Errands");
    ASSERT_EQ(tagList().size(), 1);
    EXPECT_EQ(tagList()[0].id, queued->id);
    EXPECT_EQ(m_queue->operations().size(), 1);

    // A restart before the replay still shows it.
    closeWindow();
    m_window = openWindow();
    ASSERT_EQ(tagList().size(), 1);
    EXPECT_EQ(tagList()[0].id, queued->id);

    goOnline();
    replayQueue();
    EXPECT_TRUE(m_queue->operations().isEmpty());
    EXPECT_EQ(serverTagNames(), QStringList{"Errands"});
    // A second replay of the same create (say its reply was lost) adds nothing.
    EXPECT_EQ(send("POST", "/tags", Json{{"id", text(queued->id)}, {"name", "Errands"}})["id"],
              text(queued->id));
    EXPECT_EQ(serverTagNames(), QStringList{"Errands"});
}

TEST_F(TagStateOnServer, ARefusedCreateIsThrownAndLeavesTheList)
{
    (void)makeServerTag("Work");
    const QList<Tag> before = tagList();
    const std::exception_ptr failure = failureOf(tagMutations().createTag(tagNamed("WORK")));
    ASSERT_TRUE(failure);
    EXPECT_EQ(statusOf(failure), 409);
    EXPECT_EQ(tagList(), before);
}

TEST_F(TagStateOnServer, AssigningReplacesTheItemsTagsAndAQueuedOneIsReplayed)
{
    const QString work = makeServerTag("Work");
    const QString home = makeServerTag("Home");
    const Task task = makeServerTask("Plan");

    runTask(tagMutations().assignTagsToEntity(TaggableEntityType::task, task.id, {home, work}));
    EXPECT_EQ(serverTagsOf("task", task.id), (QStringList{home, work}));

    goOffline();
    runTask(tagMutations().assignTagsToEntity(TaggableEntityType::task, task.id, {work}));
    EXPECT_EQ(serverTagsOf("task", task.id), (QStringList{home, work}));
    goOnline();
    replayQueue();
    EXPECT_EQ(serverTagsOf("task", task.id), QStringList{work});

    const std::exception_ptr missing = failureOf(
        tagMutations().assignTagsToEntity(TaggableEntityType::task, newId(), {work}));
    EXPECT_EQ(statusOf(missing), 404);
    const std::exception_ptr unknown =
        failureOf(tagMutations().assignTagsToEntity(TaggableEntityType::task, task.id, {newId()}));
    EXPECT_EQ(statusOf(unknown), 400);
    EXPECT_EQ(serverTagsOf("task", task.id), QStringList{work});
}

TEST_F(TagStateOnServer, ATagsChangeRefreshesTheList)
{
    tags::registerModule();
    ASSERT_TRUE(tagList().isEmpty());
    (void)makeServerTag("Elsewhere");
    Container &container = window();
    const core::sync::CollectionSet changed = core::sync::collectionsForKeys({"tags"});
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(runTask(core::sync::allSucceeded(
        core::sync::refreshCollections([&container] { return &container; }, changed))));
    ASSERT_EQ(tagList().size(), 1);
    EXPECT_EQ(tagList()[0].name, "Elsewhere");
}

// ---- which tags each item carries ------------------------------------------------------------

TEST_F(TagStateOnServer, TheCacheHoldsTheServersAssociationsInTheirOrder)
{
    const QString work = makeServerTag("Work");
    const QString home = makeServerTag("Home");
    const Task plan = makeServerTask("Plan");
    const Task bare = makeServerTask("Bare");
    tagOnServer(plan.id, {home, work});
    (void)tagList();
    settleEntityTags();
    EXPECT_EQ(cachedTagsOf(plan.id), (QStringList{home, work}));
    EXPECT_TRUE(cachedTagsOf(bare.id).isEmpty());
    EXPECT_FALSE(entityTags().state().contains("task:" + bare.id)) << "an item without tags has no key";
    const tags::TaggedItem item{TaggableEntityType::task, plan.id};
    QStringList names;
    for (const Tag &tag : window().read(tags::entityTagsFromCacheProvider(item)))
        names << tag.name;
    EXPECT_EQ(names, (QStringList{"Home", "Work"}));

    // A new window over the same cache shows them before any request.
    closeWindow();
    goOffline();
    m_window = openWindow();
    EXPECT_EQ(cachedTagsOf(plan.id), (QStringList{home, work}));
}

TEST_F(TagStateOnServer, AnAssignShowsAtOnceAndARefusalPutsBackWhatTheItemHad)
{
    const QString work = makeServerTag("Work");
    const QString home = makeServerTag("Home");
    const Task plan = makeServerTask("Plan");
    tagOnServer(plan.id, {work});
    (void)tagList();
    settleEntityTags();

    QCoro::Task<> assigning =
        tagMutations().assignTagsToEntity(TaggableEntityType::task, plan.id, {home, work});
    EXPECT_EQ(cachedTagsOf(plan.id), (QStringList{home, work})) << "before the server answers";
    runTask(std::move(assigning));
    EXPECT_EQ(serverTagsOf("task", plan.id), (QStringList{home, work}));

    // An unknown tag is refused: the item's tags as they were.
    EXPECT_EQ(statusOf(failureOf(
                  tagMutations().assignTagsToEntity(TaggableEntityType::task, plan.id, {newId()}))),
              400);
    EXPECT_EQ(cachedTagsOf(plan.id), (QStringList{home, work}));
    // An item the server does not have, and that had no entry: no entry again.
    const QString missing = newId();
    EXPECT_EQ(statusOf(failureOf(
                  tagMutations().assignTagsToEntity(TaggableEntityType::task, missing, {work}))),
              404);
    EXPECT_FALSE(entityTags().state().contains("task:" + missing));

    // Set to none: an empty entry; queued offline: kept.
    runTask(tagMutations().assignTagsToEntity(TaggableEntityType::task, plan.id, {}));
    EXPECT_TRUE(entityTags().state().contains("task:" + plan.id));
    EXPECT_TRUE(cachedTagsOf(plan.id).isEmpty());
    goOffline();
    runTask(tagMutations().assignTagsToEntity(TaggableEntityType::task, plan.id, {home}));
    EXPECT_EQ(cachedTagsOf(plan.id), QStringList{home});
}

TEST_F(TagStateOnServer, ARefreshThatStartedBeforeALocalChangeLeavesIt)
{
    const QString work = makeServerTag("Work");
    const Task plan = makeServerTask("Plan");
    tagOnServer(plan.id, {work});
    (void)tagList();
    settleEntityTags();
    ASSERT_EQ(cachedTagsOf(plan.id), QStringList{work});
    QCoro::Task<bool> refreshing = entityTags().refreshSilently(); // waits for the server now
    entityTags().setTagIds({TaggableEntityType::task, plan.id}, {});
    EXPECT_TRUE(runTask(std::move(refreshing)));
    EXPECT_TRUE(cachedTagsOf(plan.id).isEmpty()) << "the local write wins over the older fetch";
    EXPECT_TRUE(runTask(entityTags().refreshSilently()));
    EXPECT_EQ(cachedTagsOf(plan.id), QStringList{work}) << "a later refresh takes the server's";
}

TEST_F(TagStateOnServer, ATagsChangeRefreshesWhatEachItemCarries)
{
    tags::registerModule();
    const QString work = makeServerTag("Work");
    const Task plan = makeServerTask("Plan");
    settleEntityTags();
    tagOnServer(plan.id, {work}); // another device
    Container &container = window();
    EXPECT_TRUE(runTask(core::sync::allSucceeded(core::sync::refreshCollections(
        [&container] { return &container; }, core::sync::collectionsForKeys({"tags"})))));
    EXPECT_EQ(cachedTagsOf(plan.id), QStringList{work});
}

} // namespace
