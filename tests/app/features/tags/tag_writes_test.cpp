// The tag writes that change the list and every item's tags: the local rules (a tag taken off
// every item and given back, a merge over the item lists, an order that omits a tag), and
// against a real server rename and recolour, delete with its refusals and undo, merge, reorder,
// and silent refreshes begun before a local change.

#include "tests/app/features/tags/tags_test_support.h"

#include "tests/app/core/api/api_test_support.h"

#include "app/features/tags/state/tag_repository.h"

namespace {

using namespace tags_test;
using models::TaggableEntityType;
using models::Task;

// Runs tag mutations in one window against a started server and compares the window's tag list and
// item-tag cache with the server's own answers. Tests with server data create it first, then load
// the list, and settle the cache where item tags are checked, so that its first refresh does not
// overlap the write. Where the immediate local change matters, the mutation's task is kept in a
// variable, the list is read, and only then is the task run to its end. refuse() arranges failures
// in advance, so it has to come before the mutation it is meant to hit.
class TagWritesOnServer : public TagsOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        // refuse() posts to a route under /_test/, so the server is started with this switch in
        // its environment.
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}};
        return options;
    }
    // The server refuses the next `times` requests of the method and path with `status`.
    void refuse(const char *method, const QString &path, int status, int times = 1)
    {
        // The body carries no count, so each post arranges one refusal: times = 4 sends four
        // posts.
        for (int i = 0; i < times; ++i)
            (void)send("POST", "/_test/refuse",
                       Json{{"method", method}, {"path", text(path)}, {"status", status}});
    }
    QStringList listNames()
    {
        QStringList names;
        for (const Tag &tag : tagList())
            names.append(tag.name);
        return names;
    }
    QStringList listIds()
    {
        QStringList ids;
        for (const Tag &tag : tagList())
            ids.append(tag.id);
        return ids;
    }
    // An id the server does not list gives a JSON null, not a failure, so callers have to check a
    // field that a found tag must have.
    Json serverTag(const QString &id)
    {
        for (const Json &tag : send("GET", "/tags"))
            if (tag["id"] == text(id))
                return tag;
        return nullptr;
    }
    static constexpr int kRetriedRefusals = 4; // the first answer and the client's three retries
};

TEST_F(TagWritesOnServer, ATagTakenOffEveryItemComesBackAtTheEndOfEachList)
{
    const QString a = newId(), b = newId(), c = newId();
    (void)tagList();
    // The cache's own first refresh is finished before the made-up items are put in. The server
    // knows nothing of t1, t2 and n1, so these entries exist in the cache alone.
    settleEntityTags();
    tags::EntityTagsCache &cache = entityTags();
    cache.setTagIds({TaggableEntityType::task, "t1"}, {a});
    cache.setTagIds({TaggableEntityType::task, "t2"}, {a, b, c});
    cache.setTagIds({TaggableEntityType::note, "n1"}, {b});

    const int before = cache.changeCount();
    EXPECT_TRUE(cache.removeTagEverywhere(newId()).isEmpty());
    EXPECT_EQ(cache.changeCount(), before) << "nothing held it: nothing counted";

    QStringList affected = cache.removeTagEverywhere(a);
    // Sorted so that the comparison does not rest on the order in which the keys come back.
    std::sort(affected.begin(), affected.end());
    EXPECT_EQ(affected, (QStringList{"task:t1", "task:t2"}));
    EXPECT_FALSE(cache.state().contains("task:t1")) << "its only tag: the key goes";
    EXPECT_EQ(cache.state().value("task:t2"), (QStringList{b, c}));

    // t1 has no key left in the cache, so the affected list alone tells that it held the tag, and
    // restoring makes the key again. n1 is not in the list and keeps {b}.
    cache.restoreTag(a, affected);
    EXPECT_EQ(cache.state().value("task:t1"), QStringList{a});
    EXPECT_EQ(cache.state().value("task:t2"), (QStringList{b, c, a})) << "at the end, not where it was";
    EXPECT_EQ(cache.state().value("note:n1"), QStringList{b});
}

TEST_F(TagWritesOnServer, AMergeTurnsEverySourceIntoTheTargetOnce)
{
    const QString a = "a", b = "b", c = "c";
    struct Case {
        const char *name;
        QStringList sources;
        QString target;
        QStringList list;
        QStringList after;
    };
    // The target takes the place of the first source and later repeats are dropped: in {a, c, b} a
    // becomes b, c stays, and the b at the end is already there, which leaves {b, c}. A target
    // named as its own source is no change, so the second case keeps its order.
    const Case cases[] = {
        {"a and b into b", {a, b}, b, {a, c, b}, {b, c}},
        {"b into b changes nothing", {b}, b, {a, c, b}, {a, c, b}},
        {"a list without a source stays", {a}, b, {c}, {c}},
        {"a into c, c already there", {a}, c, {c, a}, {c}},
    };
    (void)tagList();
    settleEntityTags();
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // This replaces what the previous case left behind, so one key serves all the cases.
        entityTags().setTagIds({TaggableEntityType::task, "t"}, test.list);
        entityTags().applyMerge(test.sources, test.target);
        EXPECT_EQ(entityTags().state().value("task:t"), test.after);
    }
}

TEST_F(TagWritesOnServer, AnOrderPutsTheNamedTagsFirstWithTheirPositions)
{
    Tag one, two, three;
    one.id = "1", two.id = "2", three.id = "3";
    one.sortOrder = 10, two.sortOrder = 20, three.sortOrder = 30;
    // The new position is the index in the id list: "3" gets 0, "missing" uses up 1 and "1" gets
    // 2. An unknown id adds no tag, so the result still has three.
    const QList<Tag> ordered = tags::applyTagOrder({one, two, three}, {"3", "missing", "1"});
    ASSERT_EQ(ordered.size(), 3);
    EXPECT_EQ(ordered[0].id, "3");
    EXPECT_EQ(ordered[0].sortOrder, 0);
    EXPECT_EQ(ordered[1].id, "1");
    EXPECT_EQ(ordered[1].sortOrder, 2) << "an id of no tag still takes its position";
    EXPECT_EQ(ordered[2].id, "2");
    EXPECT_EQ(ordered[2].sortOrder, 20) << "omitted: after the named ones, as it was";
}

TEST_F(TagWritesOnServer, RenamingAndClearingTheColourShowAtOnceAndReachTheServer)
{
    // Posted directly because makeServerTag() sends a name only, and this test needs a colour to
    // clear.
    const QString work = QString::fromStdString(
        send("POST", "/tags", Json{{"name", "Work"}, {"color", "#AE5F4D"}})["id"].get<std::string>());
    (void)tagList();
    models::UpdateTagRequest request;
    request.name = "Office";
    request.color = models::cleared;
    // A QCoro task runs as soon as it is called, up to its first suspension. The local change is
    // therefore already in the list when the call returns, before runTask() waits for the answer.
    QCoro::Task<Tag> saving = tagMutations().updateTag(work, request);
    EXPECT_EQ(tagList()[0].name, "Office") << "before the server answers";
    EXPECT_FALSE(tagList()[0].color);
    const Tag saved = runTask(std::move(saving));
    EXPECT_EQ(saved.name, "Office");
    EXPECT_EQ(serverTag(work)["color"], nullptr) << "null was sent";
    // This also proves that the tag was found: for a missing one serverTag() gives null, whose
    // colour would read as null too.
    EXPECT_EQ(serverTag(work)["name"], "Office");

    // A refusal puts the tag back as it was.
    (void)makeServerTag("Home");
    // "home" differs from the existing "Home" in case alone, and the server still answers 409.
    request.name = "home";
    request.color = models::Patch<QString>{};
    EXPECT_EQ(statusOf(failureOf(tagMutations().updateTag(work, request))), 409);
    EXPECT_EQ(tagList()[0].name, "Office");

    // A tag the list does not hold is sent and the list left alone.
    const QString elsewhere = makeServerTag("Elsewhere");
    const QList<Tag> before = tagList();
    request.name = "Moved";
    EXPECT_EQ(runTask(tagMutations().updateTag(elsewhere, request)).name, "Moved");
    EXPECT_EQ(tagList(), before);
}

TEST_F(TagWritesOnServer, ARefusedDeletePutsTheTagBackOnItsItemsAndA404CountsAsDone)
{
    const QString work = makeServerTag("Work");
    const QString home = makeServerTag("Home");
    QStringList tasks;
    for (const char *title : {"One", "Two", "Three"}) {
        const QString id = makeServerTask(title).id;
        // Work comes first on each item, so that giving it back at the end can be told from
        // restoring the old place: {work, home} becomes {home, work}.
        tagOnServer(id, {work, home});
        tasks.append(id);
    }
    (void)tagList();
    settleEntityTags();

    // The first try and all the retries have to be refused. With one refusal fewer the last retry
    // would reach the server and the delete would succeed.
    refuse("DELETE", "/tags/" + work, 500, kRetriedRefusals);
    QCoro::Task<QStringList> deleting = tagMutations().deleteTag(work);
    EXPECT_TRUE(listIds() == QStringList{home}) << "gone at once";
    pass(std::chrono::seconds(20)); // the client's retries wait in between
    EXPECT_EQ(statusOf(failureOf(std::move(deleting))), 500);
    EXPECT_EQ(listIds(), (QStringList{home, work})) << "back at the end of the list";
    for (const QString &task : tasks)
        EXPECT_EQ(cachedTagsOf(task), (QStringList{home, work})) << "back at the end of each item";

    // Deleted elsewhere meanwhile: the server's 404 is what was asked for.
    send("DELETE", "/tags/" + work);
    // The delete above went straight to the server, so the window still has the tag on its three
    // items. The call returns those items instead of throwing, and the local removal stays.
    const QStringList affected = runTask(tagMutations().deleteTag(work));
    EXPECT_EQ(affected.size(), 3);
    EXPECT_EQ(listIds(), QStringList{home});
    for (const QString &task : tasks)
        EXPECT_EQ(cachedTagsOf(task), QStringList{home});
}

TEST_F(TagWritesOnServer, UndoOfADeleteGivesTheNewTagToEveryItemOnTheServer)
{
    const QString work = QString::fromStdString(
        send("POST", "/tags", Json{{"name", "Work"}, {"color", "#6B9DAE"}})["id"].get<std::string>());
    const QString first = makeServerTask("First").id;
    const QString second = makeServerTask("Second").id;
    tagOnServer(first, {work});
    tagOnServer(second, {work});
    (void)tagList();
    settleEntityTags();
    // Copied before the delete, because the list then no longer holds the tag and the undo needs
    // its name and colour.
    const Tag deleted = tagList()[0];

    const QStringList affected = runTask(tagMutations().deleteTag(work));
    ASSERT_EQ(affected.size(), 2);
    EXPECT_TRUE(serverTagsOf("task", first).isEmpty());

    const std::optional<Tag> restored = runTask(tagMutations().restoreDeletedTag(deleted, affected));
    ASSERT_TRUE(restored);
    EXPECT_NE(restored->id, work) << "a new tag";
    EXPECT_EQ(restored->color, "#6B9DAE");
    EXPECT_EQ(serverTagsOf("task", first), QStringList{restored->id});
    EXPECT_EQ(serverTagsOf("task", second), QStringList{restored->id});
    EXPECT_EQ(cachedTagsOf(first), QStringList{restored->id});
    EXPECT_EQ(tagList()[0].usageCount, 2) << "the counts come from the refresh";
}

TEST_F(TagWritesOnServer, AMergeMovesTheItemsWithoutDuplicatesAndReloadsAnOpenTagPage)
{
    const QString a = makeServerTag("a");
    const QString b = makeServerTag("b");
    const QString c = makeServerTag("c");
    const QString task = makeServerTask("Task").id;
    tagOnServer(task, {a, c, b});
    (void)tagList();
    settleEntityTags();
    toolkit::state::Container &container = window();
    // The listener stands for an open tag page. The returned value is kept in a variable so that
    // the subscription lasts through the merge.
    auto page = container.listen(tags::tagContentsProvider(b), [](auto &&...) {});
    ASSERT_TRUE(waitUntil([&] { return container.read(tags::tagContentsProvider(b)).isData(); }));
    ASSERT_EQ(container.read(tags::tagContentsProvider(b)).value().tasks.size(), 1);
    // Made after the page has loaded its single task, and tagged on the server alone. The page can
    // only come to two tasks by loading again after the merge.
    const QString otherTask = makeServerTask("Other").id;
    tagOnServer(otherTask, {a});

    // The target b is among the sources too and is not counted, so one tag is merged.
    const models::MergeTagsResponse merged = runTask(tagMutations().mergeTags(b, {a, b}));
    EXPECT_EQ(merged.tagsMerged, 1);
    EXPECT_EQ(listNames(), (QStringList{"b", "c"}));
    // The two orders differ. From {a, c, b} the cache puts b where a stood and drops the later b,
    // giving {b, c}, while the server's answer lacks a and still has b after c.
    EXPECT_EQ(cachedTagsOf(task), (QStringList{b, c}));
    EXPECT_EQ(serverTagsOf("task", task), (QStringList{c, b}));
    EXPECT_TRUE(waitUntil([&] {
        const auto contents = container.read(tags::tagContentsProvider(b));
        return contents.isData() && contents.value().tasks.size() == 2;
    })) << "the open page loaded again";
}

TEST_F(TagWritesOnServer, AMergeOutOfReachSaysItIsOfflineAndQueuesNothing)
{
    const QString a = makeServerTag("a");
    const QString b = makeServerTag("b");
    (void)tagList();
    // The device without a network, and a network up with the server down.
    for (const bool deviceOffline : {true, false}) {
        SCOPED_TRACE(deviceOffline ? "device offline" : "server down");
        if (deviceOffline)
            goOffline();
        else {
            // The network comes back first, so that the second pass fails on the stopped server
            // and not on the device's state. The server stays down from here on, which is why this
            // case is last.
            goOnline();
            server().stop();
        }
        std::exception_ptr failure;
        try {
            // The clock moves, so that the client's tries at a server that is not there go by.
            (void)api_test::runAdvancing(m_time, tagMutations().mergeTags(b, {a}));
        } catch (...) {
            failure = std::current_exception();
        }
        // If the merge did not throw, the pointer is still null and the test ends here, before the
        // failure is read.
        ASSERT_TRUE(failure);
        EXPECT_EQ(api::AppFailure::from(failure).message(), "You're offline. Merge tags once you're back online.");
        EXPECT_TRUE(m_queue->operations().isEmpty());
        EXPECT_EQ(listNames(), (QStringList{"a", "b"}));
    }
}

TEST_F(TagWritesOnServer, AReorderIsSentAndARefusedOneBringsTheOrderBack)
{
    const QString one = makeServerTag("One");
    const QString two = makeServerTag("Two");
    const QString three = makeServerTag("Three");
    (void)tagList();
    runTask(tagMutations().reorderTags({two, three, one}));
    EXPECT_EQ(serverTagNames(), (QStringList{"Two", "Three", "One"}));
    EXPECT_EQ(listIds(), (QStringList{two, three, one}));

    // One refusal is enough, as the test counts on a 400 not being tried again: a second try would
    // get through and leave no failure to check.
    refuse("POST", "/tags/reorder", 400);
    QCoro::Task<> reordering = tagMutations().reorderTags({one, two, three});
    EXPECT_EQ(listIds(), (QStringList{one, two, three})) << "at once";
    EXPECT_EQ(statusOf(failureOf(std::move(reordering))), 400);
    // Back to the order of the first reorder, which the server accepted, not to the order in which
    // the tags were made.
    EXPECT_EQ(listIds(), (QStringList{two, three, one}));
}

TEST_F(TagWritesOnServer, ASilentRefreshSentBeforeALocalWriteNeverPutsTheOlderListBack)
{
    (void)makeServerTag("Work");
    (void)tagList();
    // The arguments are the path of the list, the refresh that is sent first, the local write, and
    // the check that the written tag is still in the list.
    expectAnOlderRefreshKeepsTheWrite(
        QStringLiteral("/tags"), [this] { return window().notifier(tags::tagsProvider).refreshSilently(); },
        [this] {
            models::CreateTagRequest request;
            request.name = QStringLiteral("Home");
            (void)runTask(tagMutations().createTag(request));
        },
        [this] { return listNames().contains(QStringLiteral("Home")); });
}

TEST_F(TagWritesOnServer, ASilentTagRefreshBegunBeforeALocalChangeIsDropped)
{
    const QString work = makeServerTag("Work");
    (void)tagList();
    // The task has started but is not waited for, so the removal below happens between its start
    // and its end.
    QCoro::Task<bool> refreshing = window().notifier(tags::tagsProvider).refreshSilently();
    window().notifier(tags::tagsProvider).removeTag(work);
    // A refresh whose result is dropped still reports true, so the value does not tell whether the
    // list was replaced.
    EXPECT_TRUE(runTask(std::move(refreshing)));
    EXPECT_TRUE(tagList().isEmpty()) << "the local change wins over the older fetch";
    // removeTag() changed the window's list alone. The server still has the tag, so a refresh
    // begun after the change brings it back.
    EXPECT_TRUE(runTask(window().notifier(tags::tagsProvider).refreshSilently()));
    EXPECT_EQ(listIds(), QStringList{work});
}

} // namespace

namespace {

TEST(GroupTagIdsByEntity, ItemsKeepTheirTagsInOrderWhateverComesBetween)
{
    // The task and the note share the id "1", so the key needs the type as well. The last row
    // comes after two other items and still joins the end of the first list, giving {a, b, a}.
    const QList<models::EntityTagAssociation> rows{
        {"task", "1", "a"}, {"task", "1", "b"}, {"note", "1", "c"}, {"task", "2", "a"}, {"task", "1", "a"}};
    const tags::EntityTagMap map = tags::groupTagIdsByEntity(rows);
    EXPECT_EQ(map.size(), 3);
    EXPECT_EQ(map.value("task:1"), (QStringList{"a", "b", "a"})) << "repeats stay";
    EXPECT_EQ(map.value("note:1"), QStringList{"c"});
    EXPECT_EQ(map.value("task:2"), QStringList{"a"});
}

} // namespace
