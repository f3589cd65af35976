/*
 * Pins how the search and version-history records read JSON, write it back, compare, hash and
 * print. The sample texts at the top feed the tests; each test parses its own copy, so a key
 * changed in one test never shows up in another. Reads go through readBoth when they must succeed
 * and tryReadBoth when they may fail, and the resulting record is then handed to toJson, toString
 * or hashRecord. Two rules recur: a bad required or mistyped field fails its record, while a bad
 * row inside a result list is only left out of the list.
 */
#include "app/models/entity_version.h"
#include "app/models/search.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

#include <concepts>

using namespace models;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::keysOf;
using record_checks::expectRoundTrip;

namespace {


const char *kSearchResult = R"({"id": "t1", "entity_type": "task", "name": "Pay rent",
  "subtitle": "Home", "due_date": "2025-03-14T00:00:00.000Z", "has_due_time": false,
  "priority": "high", "completed_at": null, "archived": false, "matched_alias": "rent"})";

// Unlike the sample above, the text shown to the user sits under "title" instead of "name", and
// there is no matched_alias key.
const char *kHybridResult = R"({"id": "n1", "entity_type": "note", "title": "Rent contract",
  "subtitle": null, "due_date": null, "has_due_time": false, "priority": null,
  "completed_at": "2025-03-01T10:00:00.000Z", "archived": true})";

const char *kEntityVersion = R"({"id": "v1", "version": 3, "title": "Pay rent",
  "change_source": "user", "created_at": "2025-03-01T10:00:00.000Z"})";

// content_delta is a JSON document carried as text: its quotes are escaped, so the parser yields
// one string and does not descend into the blocks.
const char *kNoteVersion = R"({"id": "v2", "version": 2, "title": "Rent contract",
  "content_delta": "{\"blocks\":[]}", "change_source": "assistant",
  "created_at": "2025-03-01T10:00:00.000Z"})";

const char *kTaskVersion = R"({"id": "v3", "version": 5, "title": "Pay rent",
  "description_delta": null, "priority": "medium", "due_date": "2025-03-14T09:00:00.000Z", "has_due_time": true,
  "deadline": "2025-03-20T00:00:00.000Z", "change_source": "sync",
  "created_at": "2025-03-01T10:00:00.000Z"})";

Json searchResponse(std::initializer_list<const char *> results)
{
    // Starting from an explicit array keeps a reply without results a list; a default Json would
    // stay null until the first push_back.
    Json list = Json::array();
    for (const char *r : results)
        list.push_back(Json::parse(r));
    // Every inner pair begins with a string, which makes the JSON library build an object from
    // these braces and not an array of pairs.
    return Json{{"results", list}, {"query", "rent"}, {"degraded", false}};
}


// Breaks one required key at a time in three ways: removed, null and mistyped. The unchanged
// object has to be readable, or the checks would pass for another reason. The mistyped value is
// true, so a boolean field must not be listed among the keys: true would be valid there.
template<typename R>
void expectRequiredFields(const Json &server, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        // A fresh copy per key, so that a failed read can only come from the key under test.
        Json object = server;
        object.erase(key);
        EXPECT_FALSE(tryReadBoth<R>(object)) << R::kRecordName << "." << key << " missing";
        // Assigning through [] puts the key erased above back into the object, this time holding
        // null.
        object[key] = nullptr;
        EXPECT_FALSE(tryReadBoth<R>(object)) << R::kRecordName << "." << key << " null";
        object[key] = true;
        EXPECT_FALSE(tryReadBoth<R>(object)) << R::kRecordName << "." << key << " mistyped";
    }
}

TEST(SearchAndVersionRecords, ReadAndWriteEveryKeyInOrder)
{
    expectRoundTrip<SearchResult>(Json::parse(kSearchResult));
    expectRoundTrip<HybridSearchResult>(Json::parse(kHybridResult));
    // The same result appears twice, so a list that merged equal entries would not come back as it
    // was sent.
    expectRoundTrip<SearchResponse>(searchResponse({kSearchResult, kSearchResult}));
    const Json hybrid{{"results", Json::array({Json::parse(kHybridResult)})}, {"query", "rent"},
                      {"strategy", "rrf"}, {"total_keyword_matches", 4},
                      {"total_semantic_matches", 9}, {"degraded", true}};
    expectRoundTrip<HybridSearchResponse>(hybrid);
    expectRoundTrip<EntityVersion>(Json::parse(kEntityVersion));
    expectRoundTrip<NoteVersionDetail>(Json::parse(kNoteVersion));
    expectRoundTrip<TaskVersionDetail>(Json::parse(kTaskVersion));
}

TEST(SearchAndVersionRecords, RequiredKeysFailTheRead)
{
    // Nothing else is required of a search result; DefaultsAndNullsAreWritten reads one made of
    // just these three keys.
    expectRequiredFields<SearchResult>(Json::parse(kSearchResult), {"id", "entity_type", "name"});
    expectRequiredFields<HybridSearchResult>(Json::parse(kHybridResult), {"id", "entity_type", "title"});
    expectRequiredFields<SearchResponse>(searchResponse({kSearchResult}), {"results", "query"});
    // An empty list and zero counts are valid values here. degraded is left out because a hybrid
    // reply reads without it.
    const Json hybrid{{"results", Json::array()}, {"query", "q"}, {"strategy", "keyword"},
                      {"total_keyword_matches", 0}, {"total_semantic_matches", 0}};
    expectRequiredFields<HybridSearchResponse>(
        hybrid, {"results", "query", "strategy", "total_keyword_matches", "total_semantic_matches"});
    expectRequiredFields<EntityVersion>(Json::parse(kEntityVersion),
                                  {"id", "version", "title", "change_source", "created_at"});
    // content_delta is not in the list: a note version without it still reads, with an empty
    // optional.
    expectRequiredFields<NoteVersionDetail>(Json::parse(kNoteVersion),
                                      {"id", "version", "title", "change_source", "created_at"});
    expectRequiredFields<TaskVersionDetail>(Json::parse(kTaskVersion),
                                      {"id", "version", "title", "change_source", "created_at"});
}

TEST(SearchRecords, DefaultsAndNullsAreWritten)
{
    const SearchResult r = readBoth<SearchResult>(
        Json::parse(R"({"id": "p1", "entity_type": "person", "name": "Ann"})"));
    EXPECT_FALSE(r.hasDueTime);
    EXPECT_FALSE(r.archived);
    const Json written = toJson(r);
    // Three keys were read but ten are written: unset fields go out as null or as their default,
    // and none is left out.
    EXPECT_EQ(written.size(), 10u);
    EXPECT_TRUE(written["matched_alias"].is_null());
    const SearchResponse s =
        readBoth<SearchResponse>(Json::parse(R"({"results": [], "query": "ann"})"));
    EXPECT_FALSE(s.degraded);
    // An optional field may be missing or null, but a value of the wrong type still fails the
    // whole record.
    EXPECT_FALSE(tryReadBoth<SearchResult>(Json::parse(
        R"({"id": "p1", "entity_type": "person", "name": "Ann", "priority": 3})")))
        << "priority is text";
}

TEST(SearchRecords, ResultListsCompareInOrderAndAnUnreadableResultIsDropped)
{
    Json other = Json::parse(kSearchResult);
    other["id"] = "t2";
    // Kept in a named string because searchResponse takes plain char pointers, and c_str() is
    // valid only as long as the string lives.
    const std::string second = other.dump();
    const SearchResponse a = readBoth<SearchResponse>(searchResponse({kSearchResult, second.c_str()}));
    const SearchResponse b = readBoth<SearchResponse>(searchResponse({second.c_str(), kSearchResult}));
    EXPECT_NE(a, b) << "the same results in another order";
    EXPECT_EQ(a, readBoth<SearchResponse>(searchResponse({kSearchResult, second.c_str()})));

    // The middle row has no name, so it cannot be read as a SearchResult. Three rows go in, two
    // come out, and t2 moves from index 2 to index 1.
    const SearchResponse partial = readBoth<SearchResponse>(
        searchResponse({kSearchResult, R"({"id": "x", "entity_type": "task"})", second.c_str()}));
    // ASSERT and not EXPECT, because the next check indexes the second result.
    ASSERT_EQ(partial.results.size(), 2) << "one bad row does not hide the search";
    EXPECT_EQ(partial.results[1].id, QStringLiteral("t2"));

    // The number 5 is not even an object; it is dropped like a row with a missing key, which
    // leaves one result of two.
    Json hybrid{{"results", Json::array({Json::parse(kHybridResult), Json(5)})}, {"query", "q"},
                {"strategy", "keyword"}, {"total_keyword_matches", 1},
                {"total_semantic_matches", 0}};
    EXPECT_EQ(readBoth<HybridSearchResponse>(hybrid).results.size(), 1);
    // The tolerance covers only the rows. With an object in place of the list, the whole reply
    // fails.
    hybrid["results"] = Json::object();
    EXPECT_FALSE(tryReadBoth<HybridSearchResponse>(hybrid)) << "results must be a list";
}

TEST(SearchRecords, ResultKindsAreDistinctRecords)
{
    // Same id, kind and title: still two record types, which never compare equal.
    static_assert(!std::equality_comparable_with<SearchResult, HybridSearchResult>);
    SearchResult s;
    s.id = QStringLiteral("t1");
    s.entityType = QStringLiteral("task");
    s.name = QStringLiteral("Pay rent");
    HybridSearchResult h;
    h.id = s.id;
    h.entityType = s.entityType;
    h.title = s.name;
    // The three values set above are the same in both, so a hash over those values alone would
    // collide.
    EXPECT_NE(hashRecord(s), hashRecord(h));
    // Printing uses the field names (entityType), not the JSON keys (entity_type), and shows unset
    // optionals as null. The full text is compared, which also fixes the order of the fields.
    EXPECT_EQ(toString(s), QStringLiteral("SearchResult(id: t1, entityType: task, name: Pay rent, "
                                          "subtitle: null, dueDate: null, hasDueTime: false, "
                                          "priority: null, completedAt: null, archived: false, "
                                          "matchedAlias: null)"));
    EXPECT_TRUE(toString(h).startsWith(QStringLiteral("HybridSearchResult(id: t1, entityType: task, "
                                                      "title: Pay rent, ")));
}

TEST(VersionRecords, TaskVersionWithoutDatesWritesNullsAndPrints)
{
    Json object = Json::parse(kTaskVersion);
    // One date is removed and the other set to null; both forms of absence must end up as a
    // written null.
    object.erase("due_date");
    object["deadline"] = nullptr;
    // A fractional number is cut, not rounded: 5.8 reads as 5.
    object["version"] = 5.8;
    const TaskVersionDetail v = readBoth<TaskVersionDetail>(object);
    EXPECT_EQ(v.version, 5);
    const Json written = toJson(v);
    // written is const, so [] cannot add a missing key; the test must stop here if the key is
    // absent.
    ASSERT_TRUE(written.contains("due_date"));
    EXPECT_TRUE(written["due_date"].is_null());
    EXPECT_TRUE(written["deadline"].is_null());
    EXPECT_TRUE(toString(v).startsWith(QStringLiteral("TaskVersionDetail(id: v3, version: 5, ")));
    // Timestamps print with a space in place of the T, and with milliseconds and the Z kept.
    EXPECT_TRUE(toString(v).endsWith(QStringLiteral(", createdAt: 2025-03-01 10:00:00.000Z)")));

    const NoteVersionDetail n = readBoth<NoteVersionDetail>(Json::parse(
        R"({"id": "v", "version": 1, "title": "", "change_source": "user",
            "created_at": "2025-03-01T10:00:00Z"})"));
    EXPECT_EQ(n.contentDelta, std::nullopt);
    EXPECT_TRUE(toJson(n)["content_delta"].is_null());
    EXPECT_EQ(toString(readBoth<EntityVersion>(Json::parse(kEntityVersion))),
              QStringLiteral("EntityVersion(id: v1, version: 3, title: Pay rent, "
                             "changeSource: user, createdAt: 2025-03-01 10:00:00.000Z)"));
}

} // namespace
