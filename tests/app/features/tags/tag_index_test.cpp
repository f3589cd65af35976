// The tag map's reverse (the items of a kind carrying a tag): the local rules of a list replaced,
// a repeat and an item's kind, and against a real server every way the map changes: a tag set on
// and taken off a task, a refused set taken back, a tag deleted, a merge, and a refresh that
// brings another device's tags.

#include "tests/app/features/tags/tags_test_support.h"

#include <algorithm>

namespace {

using namespace tags_test;
using models::TaggableEntityType;

// A QSet has no fixed order of iteration, so the ids are sorted as text before they are compared.
// An expected list has to be in the same text order.
QStringList sorted(const QSet<tags::HashedId> &items)
{
    QStringList out;
    for (const tags::HashedId &item : items)
        out.append(item.id);
    out.sort();
    return out;
}

// The reverse each (kind, tag) should have, read from the items' lists alone.
void expectReverseOfItsLists(const tags::EntityTagMap &map, const QStringList &tagIds)
{
    // Both kinds are asked for each tag, so an id filed under the wrong kind shows up as an extra
    // entry in one answer and a gap in the other.
    for (const TaggableEntityType kind : {TaggableEntityType::task, TaggableEntityType::note})
        for (const QString &tag : tagIds) {
            // Map keys have the form kind, colon, id. With the prefix "task:", the key "task:1"
            // passes startsWith and mid(5) leaves the id "1".
            const QString prefix = models::enumNameText(kind) + QLatin1Char(':');
            QStringList expected;
            // A key is visited once and `contains` ignores how often the tag is repeated, so an
            // item is expected once at most, as in the set it is compared with.
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                if (it.key().startsWith(prefix) && it->contains(tag))
                    expected.append(it.key().mid(prefix.size()));
            expected.sort();
            EXPECT_EQ(sorted(map.itemsWithTag(kind, tag)), expected) << qPrintable(prefix + tag);
        }
}

TEST(EntityTagReverse, FollowsEachListAsItIsReplacedOrRemoved)
{
    // "task:2" carries "a" twice on purpose: the reverse must name item 2 once, and must drop it
    // completely when that list is replaced in the first step below.
    tags::EntityTagMap map{{"task:1", {"a", "b"}}, {"note:1", {"a"}}, {"task:2", {"a", "a"}}};
    EXPECT_EQ(sorted(map.itemsWithTag(TaggableEntityType::task, "a")), (QStringList{"1", "2"}));
    EXPECT_EQ(sorted(map.itemsWithTag(TaggableEntityType::note, "a")), QStringList{"1"}) << "a note is not a task";

    struct Step {
        const char *name;
        QString key;
        // An empty list and no list are different steps: the first is inserted and keeps the key
        // with nothing in it, the second removes the key.
        std::optional<QStringList> tags; // none: the key removed
        QStringList tasksWithA;
        QStringList tasksWithB;
    };
    // The steps build on each other in one map. Tasks with "a" go from {1, 2} to {1} when task:2
    // becomes {b}, to none when task:1 is emptied, and to {3} when task:3 arrives. Changing the
    // order of the steps changes every expected list after that point.
    const Step steps[] = {
        {"a repeat goes with its list", "task:2", QStringList{"b"}, {"1"}, {"1", "2"}},
        {"an emptied list carries nothing", "task:1", QStringList{}, {}, {"2"}},
        {"a removed key carries nothing", "task:2", std::nullopt, {}, {}},
        {"removing a missing key changes nothing", "task:9", std::nullopt, {}, {}},
        {"a new key", "task:3", QStringList{"b", "a"}, {"3"}, {"3"}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        if (step.tags)
            map.insert(step.key, *step.tags);
        else
            map.remove(step.key);
        EXPECT_EQ(sorted(map.itemsWithTag(TaggableEntityType::task, "a")), step.tasksWithA);
        EXPECT_EQ(sorted(map.itemsWithTag(TaggableEntityType::task, "b")), step.tasksWithB);
        // No step touches "note:1", so its answer must stay the same while the task with the same
        // id, 1, is emptied.
        EXPECT_EQ(sorted(map.itemsWithTag(TaggableEntityType::note, "a")), QStringList{"1"});
    }
    EXPECT_TRUE(map.itemsWithTag(TaggableEntityType::task, "unknown").isEmpty());
}

TEST(EntityTagReverse, AGroupedReplyAndItsCopiesEachFollowTheirOwnLists)
{
    const QList<models::EntityTagAssociation> rows{
        {"task", "1", "a"}, {"task", "1", "b"}, {"note", "1", "a"}, {"task", "2", "a"}};
    const tags::EntityTagMap grouped = tags::groupTagIdsByEntity(rows);
    // Both copies are made before any map has been asked for its reverse. One is then changed
    // straight away, the other only after `grouped` has answered, so a reverse that was shared
    // between copies, or kept after a change, would give a wrong list in one of them.
    tags::EntityTagMap changedAfterTheAsk = grouped;
    tags::EntityTagMap changedBeforeAnyAsk = grouped;
    changedBeforeAnyAsk.remove("task:2");
    EXPECT_EQ(sorted(grouped.itemsWithTag(TaggableEntityType::task, "a")), (QStringList{"1", "2"}));
    changedAfterTheAsk.remove("task:1");
    EXPECT_EQ(sorted(grouped.itemsWithTag(TaggableEntityType::task, "a")), (QStringList{"1", "2"}))
        << "a change of a copy leaves the original";
    EXPECT_EQ(sorted(changedAfterTheAsk.itemsWithTag(TaggableEntityType::task, "a")), QStringList{"2"});
    EXPECT_EQ(sorted(changedBeforeAnyAsk.itemsWithTag(TaggableEntityType::task, "a")), QStringList{"1"});
    // The element type is spelled out because `&grouped` points to const and the other two do not,
    // so it could not be deduced. Pointers also avoid making further copies of the maps under
    // test.
    for (const tags::EntityTagMap *map : std::initializer_list<const tags::EntityTagMap *>{&grouped, &changedAfterTheAsk, &changedBeforeAnyAsk})
        expectReverseOfItsLists(*map, {"a", "b"});
}

class TagIndexOnServer : public TagsOnServer {
protected:
    // The refusal below is ordered through the /_test/refuse route, so the server is started with
    // its test routes switched on.
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}};
        return options;
    }
    // Reads the provider's state anew on each call, so an expectation sees the map as it is after
    // the step before it.
    QStringList tasksWith(const QString &tagId)
    {
        return sorted(entityTags().state().itemsWithTag(TaggableEntityType::task, tagId));
    }
    // The ids are generated, so which of two comes first is not known in advance. Sorting them
    // here gives the order that sorted() returns.
    static QStringList both(QString a, QString b)
    {
        QStringList ids{std::move(a), std::move(b)};
        ids.sort();
        return ids;
    }
};

TEST_F(TagIndexOnServer, TheReverseFollowsEveryChangeOfTheMap)
{
    const QString work = makeServerTag("Work");
    const QString home = makeServerTag("Home");
    const QString old = makeServerTag("Old");
    const QString one = makeServerTask("One").id;
    const QString two = makeServerTask("Two").id;
    // The tag is set on the server before the app's map is loaded, so the first expectation can
    // only be met by what the load brings.
    tagOnServer(one, {work});
    (void)tagList();
    settleEntityTags();
    const QStringList all{work, home, old};
    EXPECT_EQ(tasksWith(work), QStringList{one}) << "read from the server";

    // An assign sends the item's whole list, not an addition: task Two goes from no tags to
    // exactly Work and Home.
    runTask(tagMutations().assignTagsToEntity(TaggableEntityType::task, two, {work, home}));
    EXPECT_EQ(tasksWith(work), both(one, two)) << "set on a task";
    EXPECT_EQ(tasksWith(home), QStringList{two});

    // One call makes both changes: One held {Work} and now holds {Home}, so it must leave the
    // first reverse and enter the second.
    runTask(tagMutations().assignTagsToEntity(TaggableEntityType::task, one, {home}));
    EXPECT_EQ(tasksWith(work), QStringList{two}) << "taken off a task";
    EXPECT_EQ(tasksWith(home), both(one, two));
    expectReverseOfItsLists(entityTags().state(), all);

    (void)send("POST", "/_test/refuse", Json{{"method", "PUT"}, {"path", text("/tags/task/" + two)}, {"status", 400}});
    // Old is a tag the server knows, so the refusal comes from the order given above and not from
    // the id. Two held {Work, Home} before it, and must be back under Work and absent from Old
    // afterwards.
    EXPECT_NE(failureOf(tagMutations().assignTagsToEntity(TaggableEntityType::task, two, {old})), nullptr);
    EXPECT_EQ(tasksWith(work), QStringList{two}) << "a refused set is taken back";
    EXPECT_TRUE(tasksWith(old).isEmpty());

    (void)runTask(tagMutations().deleteTag(home));
    EXPECT_TRUE(tasksWith(home).isEmpty()) << "a deleted tag";
    EXPECT_EQ(tasksWith(work), QStringList{two});
    expectReverseOfItsLists(entityTags().state(), all);

    // Another device: One gets Old, Two loses its tags; the refresh replaces the map.
    tagOnServer(one, {old});
    // Neither change passes through the app's own mutations, so the map still has the earlier
    // lists until refreshSilently() has run.
    tagOnServer(two, {});
    EXPECT_TRUE(runTask(entityTags().refreshSilently()));
    EXPECT_EQ(tasksWith(old), QStringList{one}) << "a refresh from the server";
    EXPECT_TRUE(tasksWith(work).isEmpty());
    expectReverseOfItsLists(entityTags().state(), all);

    (void)runTask(tagMutations().mergeTags(work, {old}));
    // After the refresh only One carried Old, and nothing carried Work, so One can be listed here
    // only because the merge moved it.
    EXPECT_EQ(tasksWith(work), QStringList{one}) << "merged into the target";
    EXPECT_TRUE(tasksWith(old).isEmpty());
    expectReverseOfItsLists(entityTags().state(), all);
}

} // namespace
