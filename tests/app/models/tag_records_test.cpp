/*
 * Pins the tag records: the tag itself, the bodies of the create, update and merge requests, and
 * the listing of what a tag is attached to. Records from the server are read, checked and written
 * back; request records are filled in by hand and only their written body is compared. The
 * requests differ in how they treat an unset colour: creating sends null, updating leaves the key
 * out. In the contents listing, bad items and counts are dropped one by one, but a list or map of
 * the wrong type fails the read.
 */
#include "app/models/tag.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

using namespace models;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::expectRequired;
using record_checks::expectRoundTrip;
using record_checks::keysOf;

namespace {

const char *kTag = R"({"id": "t1", "name": "home", "color": "#ff8800", "sort_order": 2,
  "usage_count": 5, "total_usage_count": 9, "created_at": "2024-03-01T10:00:00.000Z",
  "updated_at": "2024-03-02T11:00:00.000Z"})";

// The totals match the lists: two tasks, one note, one habit. Their keys are singular while the
// list keys are plural, and kinds with an empty list have no total at all.
const char *kContents = R"({"tag_id": "t1", "tag_name": "home",
  "tasks": [{"id": "k1", "name": "Buy milk", "subtitle": "Inbox"}, {"id": "k2", "name": "Fix tap", "subtitle": null}],
  "notes": [{"id": "n1", "name": "Plan", "subtitle": null}], "people": [], "organizations": [],
  "projects": [], "goals": [], "areas": [], "habits": [{"id": "h1", "name": "Read", "subtitle": null}],
  "totals": {"task": 2, "note": 1, "habit": 1}})";


TEST(TagRecord, ReadsTheServerFormAndWritesItBackKeyForKey)
{
    const Tag tag = expectRoundTrip<Tag>(Json::parse(kTag));
    EXPECT_EQ(tag.totalUsageCount, 9);
}

TEST(TagRecord, DefaultsAndRequiredFields)
{
    // Only the four required keys and a fractional count, which is cut from 3.9 to 3. A missing
    // sort_order becomes 0, but a missing total_usage_count stays an empty optional, so "not sent"
    // can be told from zero.
    const Tag minimal = readBoth<Tag>(Json::parse(
        R"({"id": "t", "name": "x", "created_at": "2024-01-01T00:00:00Z",
            "updated_at": "2024-01-01T00:00:00Z", "usage_count": 3.9})"));
    EXPECT_EQ(minimal.color, std::nullopt);
    EXPECT_EQ(minimal.sortOrder, 0);
    EXPECT_EQ(minimal.usageCount, 3);
    EXPECT_EQ(minimal.totalUsageCount, std::nullopt);
    expectRequired<Tag>(Json::parse(kTag), {"id", "name", "created_at", "updated_at"});
}

TEST(TagRequests, CreateSendsNameAndColourNullIncludedButNoImportFields)
{
    CreateTagRequest r;
    r.name = QStringLiteral("home");
    r.importSource = QStringLiteral("csv");
    r.importExternalId = QStringLiteral("x-1");
    // The comparison is with the whole object, so it also shows that the two import fields are not
    // written. They stay in the record and still appear in its printed form.
    EXPECT_EQ(toJson(r), Json::parse(R"({"name": "home", "color": null})"));
    EXPECT_TRUE(toString(r).contains(QStringLiteral("importSource: csv, importExternalId: x-1)")));
    r.color = QStringLiteral("#00f");
    EXPECT_EQ(toJson(r), Json::parse(R"({"name": "home", "color": "#00f"})"));
}

// One row of the update table: set changes a request that already has its name, and body is the
// exact JSON expected from it.
struct TagUpdateCase {
    const char *name;
    std::function<void(UpdateTagRequest &)> set;
    const char *body; // what the tag update sends
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TagUpdateCase &c, std::ostream *os)
{
    *os << c.name;
}

class TagUpdateBody : public ::testing::TestWithParam<TagUpdateCase> {};

TEST_P(TagUpdateBody, NameAlwaysColourWhenSetNullWhenCleared)
{
    UpdateTagRequest r;
    r.name = QStringLiteral("home");
    // Runs after the name is set, so a case describes only what it adds to the smallest valid
    // update.
    GetParam().set(r);
    r.sortOrder = 4; // never sent
    EXPECT_EQ(toJson(r), Json::parse(GetParam().body));
}

// Colour has three states: untouched leaves the key out, a value is sent, and cleared sends null.
// The case names become part of the test names, so they must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TagUpdateBody,
    ::testing::Values(
        TagUpdateCase{"nameOnly", [](auto &) {}, R"({"name": "home"})"},
        TagUpdateCase{"colour", [](auto &r) { r.color = QStringLiteral("#f00"); },
                      R"({"name": "home", "color": "#f00"})"},
        TagUpdateCase{"clearWithoutColour", [](auto &r) { r.color = cleared; },
                      R"({"name": "home", "color": null})"},
        TagUpdateCase{"clearWinsOverColour",
                      [](auto &r) {
                          r.color = QStringLiteral("#f00");
                          // The clear replaces the value set just before, so the body carries null
                          // and not #f00.
                          r.color = cleared;
                      },
                      R"({"name": "home", "color": null})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TagMerge, RequestAndResponse)
{
    MergeTagsRequest request;
    request.sourceTagIds = {QStringLiteral("t2"), QStringLiteral("t3")};
    EXPECT_EQ(toJson(request), Json::parse(R"({"source_tag_ids": ["t2", "t3"]})"));

    // Lists every key the response writes, because the written form is later compared with this
    // object as a whole.
    Json reply = Json::object();
    reply["tag"] = Json::parse(kTag);
    reply["links_moved"] = 7;
    reply["tags_merged"] = 2;
    const MergeTagsResponse response = readBoth<MergeTagsResponse>(reply);
    EXPECT_EQ(response.tag.id, QStringLiteral("t1"));
    EXPECT_EQ(response.linksMoved, 7);
    EXPECT_EQ(toJson(response), reply);

    // Only the tag is required in a merge reply; both counts fall back to 0 when they are missing.
    const auto counts = readBoth<MergeTagsResponse>(Json{{"tag", Json::parse(kTag)}});
    EXPECT_EQ(counts.linksMoved, 0);
    EXPECT_EQ(counts.tagsMerged, 0);
    EXPECT_FALSE(tryReadBoth<MergeTagsResponse>(Json::parse(R"({"links_moved": 1})")));
    // The tag is a single nested record and not a list entry, so there is nothing to drop: without
    // its name the whole response fails.
    Json badTag = reply;
    badTag["tag"].erase("name");
    EXPECT_FALSE(tryReadBoth<MergeTagsResponse>(badTag));
}

TEST(TagContentsRecord, ReadsAndWritesEveryKeyInOrder)
{
    const Json server = Json::parse(kContents);
    const TagContents contents = readBoth<TagContents>(server);
    ASSERT_EQ(contents.tasks.size(), 2);
    EXPECT_EQ(contents.tasks[0].subtitle, QStringLiteral("Inbox"));
    EXPECT_EQ(contents.totals.value(QStringLiteral("task")), 2);
    const Json written = toJson(contents);
    // Compares the key lists as well, which checks the order and presence of the keys apart from
    // their values.
    EXPECT_EQ(keysOf(written), keysOf(server));
    EXPECT_EQ(written["tasks"], server["tasks"]);
    // Goes through the encoded text as well, so that the record survives a full trip to a string
    // and back.
    EXPECT_EQ(readBoth<TagContents>(Json::parse(encode(contents))), contents);

    // Missing lists and missing totals read as empty; only tag_id and tag_name are required, as
    // the two failures below show.
    const TagContents empty = readBoth<TagContents>(Json::parse(R"({"tag_id": "t", "tag_name": "x"})"));
    EXPECT_TRUE(empty.tasks.isEmpty());
    EXPECT_TRUE(empty.totals.isEmpty());
    EXPECT_FALSE(tryReadBoth<TagContents>(Json::parse(R"({"tag_name": "x"})")));
    EXPECT_FALSE(tryReadBoth<TagContents>(Json::parse(R"({"tag_id": "t"})")));
}

TEST(TagContentsRecord, ABadItemOrCountIsDroppedNotTheWholeContents)
{
    Json server = Json::parse(kContents);
    // From here the listing gets one bad entry of each sort. The third task is dropped, leaving
    // two; the text among the notes is dropped, leaving one.
    server["tasks"].push_back(Json::parse(R"({"id": "k3"})"));   // no name
    server["notes"].push_back("n2");                             // not an object
    server["totals"]["note"] = "one";                            // not a number
    QString error;
    const auto contents = tryReadBoth<TagContents>(server, &error);
    ASSERT_TRUE(contents) << error.toStdString();
    EXPECT_EQ(contents->tasks.size(), 2);
    EXPECT_EQ(contents->notes.size(), 1);
    // The unreadable count is removed and not stored as 0, so a caller can tell an unknown total
    // from an empty one.
    EXPECT_FALSE(contents->totals.contains(QStringLiteral("note")))
        << "the screen then counts the notes by their list";
    EXPECT_EQ(contents->totals.value(QStringLiteral("task")), 2);
    // Lists and maps of the wrong JSON type still fail.
    for (const char *key : {"tasks", "totals"}) {
        Json bad = Json::parse(kContents);
        bad[key] = "x";
        EXPECT_FALSE(tryReadBoth<TagContents>(bad)) << key;
    }
}

TEST(TagContentsRecord, TotalsInAnotherOrderAreEqualAndHashAlike)
{
    const TagContents a = readBoth<TagContents>(Json::parse(kContents));
    Json reordered = Json::parse(kContents);
    // The same three totals as in kContents with the keys the other way round; only the order
    // differs.
    reordered["totals"] = Json::parse(R"({"habit": 1, "note": 1, "task": 2})");
    const TagContents b = readBoth<TagContents>(reordered);
    EXPECT_EQ(a, b);
    // Equal records must have equal hashes, otherwise a hash container could hold the same
    // contents twice.
    EXPECT_EQ(hashRecord(a), hashRecord(b));
    TagContents c = a;
    // Changes the copy only: a still lists k1 before k2, while c now lists k2 first.
    std::swap(c.tasks[0], c.tasks[1]);
    EXPECT_NE(a, c) << "lists keep their order";

    const QString printed = toString(a);
    EXPECT_TRUE(printed.startsWith(QStringLiteral(
        "TagContents(tagId: t1, tagName: home, tasks: [TagContentItem(id: k1, name: Buy milk, "
        "subtitle: Inbox), TagContentItem(id: k2, name: Fix tap, subtitle: null)], ")))
        << printed.toStdString();
    // The totals print sorted by key, habit first, although the server sent task first. That keeps
    // the printed form the same for records that compare equal.
    EXPECT_TRUE(printed.endsWith(QStringLiteral(", totals: {habit: 1, note: 1, task: 2})")))
        << printed.toStdString();
}

} // namespace
