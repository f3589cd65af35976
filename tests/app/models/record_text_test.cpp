// The text entry of the records: the on-demand reader against the tree reader, text for text.
#include "app/models/app_version.h"
#include "app/models/area.h"
#include "app/models/calendar.h"
#include "app/models/chat.h"
#include "app/models/favorite.h"
#include "app/models/goal.h"
#include "app/models/habit.h"
#include "app/models/knowledge.h"
#include "app/models/link.h"
#include "app/models/memory.h"
#include "app/models/note.h"
#include "app/models/person.h"
#include "app/models/pinned_filter.h"
#include "app/models/project.h"
#include "app/models/record_text.h"
#include "app/models/search.h"
#include "app/models/statistics.h"
#include "app/models/tag.h"
#include "app/models/task.h"
#include "app/models/user.h"

#include "tests/app/models/record_checks.h"
#include "toolkit/log/log.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace models;
using record_checks::expectReadersAgree;

namespace {

const std::string kTask = R"({"id": "t1", "title": "Buy milk", "description": "2 litres",
  "description_delta": "[{\"insert\":\"2 litres\\n\"}]", "due_date": "2024-03-14T00:00:00.000Z",
  "has_due_time": false, "duration_minutes": 30, "start_date": "2024-03-13T08:00:00.000Z",
  "priority": "high", "area_id": "a1", "project_id": "p1", "section_id": "s1", "sort_order": 4,
  "created_at": "2024-03-01T10:00:00.000Z", "updated_at": "2024-03-02T11:00:00.123456Z",
  "completed_at": null, "reminder_offsets": [0, 15], "is_recurring": true,
  "recurrence_frequency": "weekly", "recurrence_interval": 2, "recurrence_schedule_type": "fixed",
  "recurrence_weekdays": [0, 4], "recurrence_month_day": null, "recurrence_month_week": -1,
  "recurrence_end_date": "2024-12-31T00:00:00.000Z", "recurrence_end_count": 10,
  "recurrence_completed_count": 3, "recurrence_skipped_count": 1,
  "original_due_date": "2024-03-07T00:00:00.000Z", "recurring_parent_id": null,
  "deadline": "2024-03-20T00:00:00.000Z", "parent_id": null, "goal_id": "g1", "version": 7})";

// The task with `key`'s value replaced by raw JSON text.
std::string taskWith(const std::string &key, const std::string &raw)
{
    Json json = Json::parse(kTask);
    json[key] = "@@";
    std::string text = json.dump();
    const std::string marker = "\"@@\"";
    text.replace(text.find(marker), marker.size(), raw);
    return text;
}

std::string nested(int depth)
{
    return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
}

// Texts both readers read, to the same task; the on-demand reader reads each itself.
TEST(RecordText, TheOnDemandReaderReadsWhatTheTreeReaderReadsToTheSameRecord)
{
    Json reversed = Json::object();
    {
        const Json json = Json::parse(kTask);
        std::vector<std::string> keys;
        for (auto it = json.begin(); it != json.end(); ++it)
            keys.push_back(it.key());
        for (auto k = keys.rbegin(); k != keys.rend(); ++k)
            reversed[*k] = json[*k];
    }
    const struct {
        const char *what;
        std::string text;
    } cases[] = {
        {"the server's form", kTask},
        {"keys in reverse order", reversed.dump()},
        {"unknown keys of every kind",
         taskWith("extra", R"({"a": [1, -2, 3.5, 1e300, true, false, null, "x\u00e9"], "b": {}})")},
        {"an escaped key", R"({"\u0069d": "t1", "title": "x", "created_at": "2024-03-01T10:00:00Z", "updated_at": "2024-03-01T10:00:00Z"})"},
        {"escapes and astral text", taskWith("title", R"("tab\there \"q\" \ud83d\ude00 \u00e9 caf\u00e9")")},
        {"raw UTF-8", taskWith("title", "\"Caf\xc3\xa9 \xf0\x9f\x98\x80\"")},
        {"a whole number written with a fraction", taskWith("sort_order", "4.75")},
        {"a negative fraction", taskWith("sort_order", "-4.75")},
        {"a number with an exponent", taskWith("duration_minutes", "3e1")},
        {"the smallest whole number", taskWith("version", "-9223372036854775808")},
        {"an unknown priority as its fallback or an error", taskWith("priority", "\"urgent\"")},
        {"a time zone offset", taskWith("due_date", "\"2024-03-14T09:30:00+02:00\"")},
        {"a local time", taskWith("due_date", "\"2024-03-14T09:30:00\"")},
        {"a date alone", taskWith("due_date", "\"2024-03-14\"")},
        {"white space around", "  \n" + kTask + "\n\t "},
        {"deep nesting under an unknown key", taskWith("extra", nested(100))},
        {"nesting at the JSON limit under an unknown key",
         taskWith("extra", nested(toolkit::json::kMaxDepth - 1))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const bool readable = bool(tryFromJson<Task>(Json::parse(c.text)));
        expectReadersAgree<Task>(c.text, readable);
    }
}

// Texts the on-demand reader must not vouch for: the tree reader's record or error comes out of
// decode, and nothing crashes.
TEST(RecordText, BadTextGivesTheTreeReadersError)
{
    const struct {
        const char *what;
        std::string text;
        bool reads; // the tree reader reads it
    } cases[] = {
        {"truncated text", kTask.substr(0, kTask.size() / 2), false},
        {"empty text", "", false},
        {"not an object", "[1, 2]", false},
        {"trailing text", kTask + " x", false},
        {"two documents", kTask + kTask, false},
        {"invalid UTF-8", taskWith("title", "\"ab\xff\xfe\""), false},
        {"an overlong UTF-8 form", taskWith("title", "\"\xc0\xaf\""), false},
        {"a raw control character", taskWith("title", "\"a\x01z\""), false},
        {"a lone surrogate escape", taskWith("title", R"("\ud800")"), false},
        {"a lone low surrogate escape", taskWith("title", R"("a\udc00b")"), false},
        {"a high surrogate escape before a non-surrogate", taskWith("title", R"("\ud800\u0041")"), false},
        {"a whole number out of range", taskWith("sort_order", "9223372036854775808"), false},
        {"a fraction out of range", taskWith("sort_order", "1e30"), false},
        {"a number past a double", taskWith("sort_order", "1e400"), false},
        {"a number with a leading zero", taskWith("sort_order", "04"), false},
        {"a bad literal under an unknown key", taskWith("extra", "tru"), false},
        {"a bad number under an unknown key", taskWith("extra", "[1, 01]"), false},
        {"nesting one past the JSON limit under an unknown key",
         taskWith("extra", nested(toolkit::json::kMaxDepth)), false},
        {"10,000-deep nesting under an unknown key", taskWith("extra", nested(10000)), false},
        {"10,000-deep nesting in a text field", taskWith("title", nested(10000)), false},
        {"a required field null", taskWith("title", "null"), false},
        {"a required field missing", R"({"id": "t1"})", false},
        {"a text where a number goes", taskWith("sort_order", "\"4\""), false},
        {"a bad timestamp", taskWith("due_date", "\"2024-02-30T00:00:00Z\""), false},
        {"a repeated key, the first value bad", R"({"id": 5, "id": "t1", "title": "x", "created_at": "2024-03-01T10:00:00Z", "updated_at": "2024-03-01T10:00:00Z"})", true},
        {"a repeated key, the last value bad", R"({"id": "t1", "id": 5, "title": "x", "created_at": "2024-03-01T10:00:00Z", "updated_at": "2024-03-01T10:00:00Z"})", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        expectReadersAgree<Task>(c.text, false);
        QString error;
        const auto task = tryDecode<Task>(c.text, &error);
        EXPECT_EQ(bool(task), c.reads) << error.toStdString();
        if (!c.reads)
            EXPECT_FALSE(error.isEmpty());
    }
}

// Numbers the two parsers could read apart. Written without a fraction or an exponent, "-0" is
// the whole number 0 to the tree parser, and writes back as 0 whatever the field. simdjson 3.0
// misreads some reals of more than 19 digits (0.95000000000000000000 as 0.0277, and as a real
// of a whole-number field 1000000000.000000001 as 0): the tree reader reads those.
TEST(RecordText, NumbersReadAsTheTreeReadsThem)
{
    const std::string habit = R"({"id": "h1", "user_id": "u1", "title": "Read",
        "created_at": "2025-01-01T00:00:00Z", "updated_at": "2025-01-01T00:00:00Z",
        "period_target": @@, "sort_order": 1})";
    const auto habitWith = [&](const std::string &number) {
        std::string text = habit;
        text.replace(text.find("@@"), 2, number);
        return text;
    };
    for (const std::string zero : {"-0", "-0 ", "-0\n", "-0.0", "-0e0", "-0E+2", "0", "-0.5"}) {
        SCOPED_TRACE(zero);
        expectReadersAgree<Habit>(habitWith(zero), true);
        expectReadersAgree<Task>(taskWith("sort_order", zero), true);
    }
    const struct {
        std::string number;
        double real;
        qint64 whole;
    } longNumbers[] = {
        {"0.95000000000000000000", 0.95, 0},
        {"0.99999999999999999999", 1.0, 1},
        {"0.1000000000000000055511151231257827021181583404541015625", 0.1, 0},
        {"1000000000.000000001", 1e9, 1000000000},
        {"-1000000000.0000000019e-3", -1e6, -1000000},
    };
    for (const auto &c : longNumbers) {
        SCOPED_TRACE(c.number);
        const std::string realText = habitWith(c.number);
        const std::string wholeText = taskWith("sort_order", c.number);
        expectReadersAgree<Habit>(realText, false);
        expectReadersAgree<Task>(wholeText, false);
        EXPECT_EQ(decode<Habit>(realText).periodTarget, c.real);
        EXPECT_EQ(decode<Task>(wholeText).sortOrder, c.whole);
    }
}

TEST(RecordText, A64MegabyteStringReadsWhole)
{
    const std::string title(64u << 20, 'x');
    const std::string text = taskWith("title", "\"" + title + "\"");
    const auto fast = readers::onDemand<Task>(text);
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->title.size(), qsizetype(title.size()));
    EXPECT_EQ(*fast, readers::tree<Task>(text));
    // In a field that wants a number, the same error as the tree reader's.
    expectReadersAgree<Task>(taskWith("sort_order", "\"" + title + "\""), false);
}

TEST(RecordText, ABadRowOfATolerantListIsDroppedAndLogged)
{
    const std::string text = R"({"id": "a1", "name": "Home", "projects": [
        {"id": "p1", "name": "Garden", "area_id": "a1"},
        {"id": 7},
        {"id": "p3", "name": "Attic", "area_id": "a1"}]})";
    const auto tree = readers::tree<AreaWithProjects>(text);
    toolkit::log::Capture log;
    const AreaWithProjects area = decode<AreaWithProjects>(text);
    EXPECT_EQ(area, tree);
    ASSERT_EQ(area.projects.size(), 2);
    EXPECT_EQ(area.projects[1].id, QStringLiteral("p3"));
    EXPECT_TRUE(log.contains(QStringLiteral("[AreaWithProjects] Skipping undecodable projects")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST(RecordText, FreeObjectsKeepTheirKeyOrder)
{
    const std::string text = R"({"id": "k1", "user_id": "u1", "category": "work",
        "entity_type": "fact", "subject": "s", "content": "c",
        "attributes": {"zeta": [1, {"b": 2, "a": 1}], "alpha": null, "mid": -0.5},
        "confidence": 0.9, "mention_count": 2, "is_active": true,
        "created_at": "2024-03-01T10:00:00Z", "updated_at": "2024-03-01T10:00:00Z",
        "last_accessed_at": "2024-03-01T10:00:00Z"})";
    const auto fast = readers::onDemand<KnowledgeEntity>(text);
    ASSERT_TRUE(fast);
    EXPECT_EQ(*fast, readers::tree<KnowledgeEntity>(text));
    EXPECT_EQ(toolkit::json::dump(fast->attributes.json()),
              R"({"zeta":[1,{"b":2,"a":1}],"alpha":null,"mid":-0.5})");
}

TEST(RecordText, ListsReadAsTheTreeReadsThem)
{
    const std::string rows = "[" + kTask + "," + taskWith("id", "\"t2\"") + "]";
    const std::string reply = R"({"total": 2, "tasks": )" + rows + "}";
    for (const auto &[text, member] : {std::pair{rows, std::string()}, {reply, std::string("tasks")}}) {
        const auto fast = readers::onDemandList<Task>(text, member);
        ASSERT_TRUE(fast);
        EXPECT_EQ(*fast, readers::treeList<Task>(text, member));
        EXPECT_EQ(decodeList<Task>(text, member).size(), 2);
    }
    // One bad row fails the strict list, with the tree reader's error.
    const std::string bad = "[" + kTask + R"(, {"id": 3}])";
    EXPECT_FALSE(readers::onDemandList<Task>(bad));
    std::string treeError;
    try {
        (void)readers::treeList<Task>(bad);
    } catch (const RecordReadError &e) {
        treeError = e.message().toStdString();
    }
    EXPECT_FALSE(treeError.empty());
    try {
        (void)decodeList<Task>(bad);
        ADD_FAILURE() << "read a bad row";
    } catch (const RecordReadError &e) {
        EXPECT_EQ(e.message().toStdString(), treeError);
    }
    EXPECT_THROW((void)decodeList<Task>(reply, "missing"), RecordReadError);
}

template<typename... R>
struct Types {};

// The records the fuzz target's seeds are made of.
using SeedRecords =
    Types<Task, Note, Habit, HabitCheckin, Goal, GoalProgressEntry, Tag, TagContents, Memory,
          MemoryHistoryResponse, PinnedFilter, ChatMessage, ChatSession, Favorite, KnowledgeEntity,
          KnowledgePatch, GoogleCalendarEvent, YearlySummaryData, Person, HybridSearchResult,
          EntityLink, User, Project, AppVersionInfo>;

template<typename... R>
void expectAllAgree(Types<R...>, const std::string &text)
{
    (expectReadersAgree<R>(text, false), ...);
}

// The record-reader fuzz target's seeds, through both readers.
TEST(RecordText, TheFuzzCorpusReadsAlikeThroughBothReaders)
{
    const QDir dir(QStringLiteral(VARNOSET_SOURCE_DIR "/fuzz/corpus"));
    const QStringList files = dir.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        std::vector<std::string> texts{bytes.toStdString()};
        if (auto json = toolkit::json::tryParse(bytes); json && json->is_array())
            for (const Json &element : *json)
                texts.push_back(element.dump());
        for (const std::string &text : texts)
            expectAllAgree(SeedRecords{}, text);
    }
}

} // namespace

namespace {

// The tree reader's error for a list text, or empty when it reads.
template<typename R>
std::string treeListError(const std::string &text, std::string_view member)
{
    try {
        (void)readers::treeList<R>(text, member);
    } catch (const RecordReadError &e) {
        return e.message().toStdString();
    }
    return {};
}

// Bad replies of whole lists, as the list sources read them: the entry gives the tree reader's
// error, text for text, and nothing crashes.
TEST(RecordText, BadListTextGivesTheTreeReadersError)
{
    const std::string row = kTask;
    const std::string hugeText = "\"" + std::string(64u << 20, '7') + "\"";
    const struct {
        const char *what;
        std::string text;
    } cases[] = {
        {"truncated text", (R"({"tasks": [)" + row + "," + row).substr(0, row.size() + 40)},
        {"truncated after a row", R"({"tasks": [)" + row + ","},
        {"invalid UTF-8 in a row", R"({"tasks": [)" + taskWith("title", "\"\xed\xa0\x80\"") + "]}"},
        {"a number out of range in a row",
         R"({"tasks": [)" + taskWith("version", "18446744073709551616") + "]}"},
        {"10,000-deep nesting in a row's field",
         R"({"tasks": [)" + taskWith("reminder_offsets", nested(10000)) + "]}"},
        {"10,000-deep nesting beside the list", R"({"x": )" + nested(10000) + R"(, "tasks": []})"},
        {"a 64 MB string where a number goes",
         R"({"tasks": [)" + taskWith("sort_order", hugeText) + "]}"},
        {"a row that is not an object", R"({"tasks": [)" + row + ", 5]}"},
        {"the list not a list", R"({"tasks": {}})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string expected = treeListError<Task>(c.text, "tasks");
        EXPECT_FALSE(readers::onDemandList<Task>(c.text, "tasks"));
        try {
            (void)decodeList<Task>(c.text, "tasks");
            EXPECT_TRUE(expected.empty()) << "read what the tree reader refused";
        } catch (const RecordReadError &e) {
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(e.message().toStdString(), expected);
        }
    }
}

// A free object is held to the JSON limit counted from the root of the text, by both readers
// alike: printing, hashing and comparing it recurse once per level.
TEST(RecordText, AFreeObjectNestedPastTheJsonLimitIsRefusedByBothReaders)
{
    const auto entityWith = [](const std::string &attributes) {
        return R"({"id": "k1", "user_id": "u1", "category": "work",
            "entity_type": "fact", "subject": "s", "content": "c",
            "attributes": )" + attributes + R"(,
            "confidence": 0.9, "mention_count": 2, "is_active": true,
            "created_at": "2024-03-01T10:00:00Z", "updated_at": "2024-03-01T10:00:00Z",
            "last_accessed_at": "2024-03-01T10:00:00Z"})";
    };
    // The root is level 1 and the attributes level 2: the list under "deep" starts at level 3.
    const int fits = toolkit::json::kMaxDepth - 2;
    const struct {
        const char *what;
        std::string text;
        bool reads;
    } cases[] = {
        {"at the limit", entityWith(R"({"deep": )" + nested(fits) + "}"), true},
        // On its own the object would be at the limit.
        {"one past it", entityWith(R"({"deep": )" + nested(fits + 1) + "}"), false},
        {"100,000 deep", entityWith(R"({"deep": )" + nested(100000) + "}"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        expectReadersAgree<KnowledgeEntity>(c.text, c.reads);
        QString error;
        const std::optional<KnowledgeEntity> entity = tryDecode<KnowledgeEntity>(c.text, &error);
        EXPECT_EQ(bool(entity), c.reads) << error.toStdString();
        if (!c.reads)
            EXPECT_EQ(error, QStringLiteral("nested deeper than 512 levels"));
    }
}

// An optional value that reads as none when bad: dropped and logged through the entry exactly
// as the tree reader drops and logs it.
TEST(RecordText, AnUnreadableOptionalValueIsDroppedAndLogged)
{
    Json reply = Json::object();
    reply["checkin"] = toJson(HabitCheckin{});
    reply["habit"] = toJson(Habit{});
    reply["gamification"] = Json::parse(R"({"xp_earned": 5})");
    const std::string text = reply.dump();
    const CheckinResponse tree = readers::tree<CheckinResponse>(text);
    toolkit::log::Capture log;
    const CheckinResponse read = decode<CheckinResponse>(text);
    EXPECT_EQ(read, tree);
    EXPECT_EQ(read.gamification, std::nullopt);
    EXPECT_TRUE(log.contains(QStringLiteral("[CheckinResponse] Dropping unreadable gamification")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// The tree reader's reading of a stored collection: its records (none when it refuses the text)
// and the rows it left out; and the entry's records, left-out rows and error must be the same.
struct TreeMembers {
    std::optional<QList<Task>> records;
    QStringList skipped;
};

TreeMembers expectMembersReadAsTheTree(const std::string &text)
{
    TreeMembers tree;
    QString treeError;
    try {
        tree.records = readers::treeMembers<Task>(text, tree.skipped);
    } catch (const RecordReadError &e) {
        treeError = e.message();
    }
    QStringList skipped;
    try {
        const QList<Task> read = decodeMembers<Task>(text, skipped);
        EXPECT_TRUE(tree.records);
        if (tree.records)
            EXPECT_EQ(read, *tree.records);
    } catch (const RecordReadError &e) {
        EXPECT_FALSE(tree.records);
        EXPECT_EQ(e.message(), treeError);
    }
    EXPECT_EQ(skipped, tree.skipped);
    if (const auto fast = readers::onDemandMembers<Task>(text)) {
        EXPECT_TRUE(tree.records && tree.skipped.isEmpty());
        if (tree.records)
            EXPECT_EQ(*fast, *tree.records);
    }
    return tree;
}

// Stored collections (member name -> record): the on-demand reader reads only what it can vouch
// for whole; the entry's records and skipped rows are the tree reader's, case for case.
TEST(RecordText, CollectionsReadAsTheTreeReadsThem)
{
    const std::string t1 = kTask;
    const std::string t2 = taskWith("id", "\"t2\"");
    struct Case {
        const char *name;
        std::string text;
        bool vouched;     // the on-demand reader reads it itself
        int skipped = 0;  // rows the entry leaves out
        bool fails = false;
    };
    const Case cases[] = {
        {"two", "{\"a\":" + t1 + ",\"b\":" + t2 + "}", true},
        {"empty", "{}", true},
        {"a bad row", "{\"a\":" + t1 + R"(,"b":{"id":3},"c":)" + t2 + "}", false, 1},
        {"a row that is no object", "{\"a\":" + t1 + R"(,"b":[1]})", false, 1},
        {"a repeated name", "{\"a\":" + t1 + ",\"a\":" + t2 + "}", false},
        {"escaped repeat", "{\"a\":" + t1 + ",\"\\u0061\":" + t2 + "}", false},
        {"a list", "[" + t1 + "]", false, 0, true},
        {"torn", "{\"a\":" + t1.substr(0, 20), false, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readers::onDemandMembers<Task>(c.text).has_value(), c.vouched);
        const TreeMembers tree = expectMembersReadAsTheTree(c.text);
        EXPECT_EQ(!tree.records, c.fails);
        EXPECT_EQ(int(tree.skipped.size()), c.skipped);
    }
}

} // namespace

namespace {

std::string tasksOneALine(int count)
{
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        text += i == 0 ? "\n" : ",\n";
        text += "\"k" + std::to_string(i) + "\":" + taskWith("id", "\"t" + std::to_string(i) + "\"");
    }
    return text + "\n}";
}

// Large collections written one member a line are read in pieces on several threads: what they
// read, skip or refuse must still be what the tree reader does with the whole text.
TEST(RecordText, LargeCollectionsReadInPiecesAsTheTreeReadsThem)
{
    const int count = 1200; // well past two pieces
    const std::string good = tasksOneALine(count);
    struct Case {
        const char *name;
        std::string text;
    };
    std::vector<Case> cases = {
        {"one a line", good},
        {"a name in the first piece and again in the last",
         good.substr(0, good.size() - 2) + ",\n\"k0\":" + taskWith("id", "\"again\"") + "\n}"},
        {"a bad row in the middle", [&] {
             std::string text = good;
             const std::size_t at = text.find("\"title\":", text.size() / 2);
             return text.replace(at, 8, "\"title\":7,\"_\":");
         }()},
        {"a stray comma at the end", good.substr(0, good.size() - 2) + ",\n}"},
        {"commas starting the lines", [&] {
             std::string text = good;
             for (std::size_t at = text.find(",\n"); at != std::string::npos; at = text.find(",\n", at + 2))
                 text.replace(at, 2, "\n,");
             return text;
         }()},
        {"pretty", Json::parse(good).dump(2)},
        // A piece's lines give its records their places in the list.
        {"two members on a line in the middle", [&] {
             std::string text = good;
             return text.replace(text.find(",\n", text.size() / 2), 2, ",");
         }()},
        {"a member over two lines in the middle", [&] {
             std::string text = good;
             return text.insert(text.find("\"title\":", text.size() / 2), " \n");
         }()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        (void)expectMembersReadAsTheTree(c.text);
    }
    EXPECT_EQ(readers::onDemandMembers<Task>(good).value_or(QList<Task>()).size(), count);
}

} // namespace

namespace {

// A list reply read for the cache: the records are the strict list's, and the collection holds
// each element's text under its id, as the cache's tree writer would name and place it.
TEST(RecordText, AListReadForTheCacheKeepsEachElementsTextUnderItsId)
{
    // Compact, as the server writes them: the collection keeps each element's text as it stands.
    const std::string t1 = Json::parse(kTask).dump();
    const std::string t2 = taskWith("id", "\"t2\"");
    Json idLast = Json::parse(taskWith("id", "\"t3\""));
    idLast.erase("id");
    const std::string t3 = idLast.dump().insert(idLast.dump().size() - 1, R"(,"id":"t3")");
    struct Case {
        const char *name;
        std::string text;
        std::string member;
        bool vouched;
    };
    const Case cases[] = {
        {"bare", "[" + t1 + "," + t2 + "]", "", true},
        {"under a member", R"({"total": 2, "tasks": [)" + t1 + "," + t2 + R"(], "more": false})",
         "tasks", true},
        {"spaced out", "[\n  " + t1 + " ,\n  " + t2 + "  \n]\n", "", true},
        {"id last", "[" + t3 + "," + t1 + "]", "", true},
        {"empty", "[]", "", true},
        {"no id", "[" + taskWith("id", "null") + "]", "", false},
        {"a number id", "[" + taskWith("id", "7") + "]", "", false},
        {"an escaped id", "[" + taskWith("id", R"("t\u0031")") + "]", "", false},
        {"a repeated id", "[" + t1 + "," + t1 + "]", "", false},
        {"a bad row", "[" + t1 + R"(, {"id": 3}])", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readers::onDemandListCollection<Task>(c.text, c.member);
        ASSERT_EQ(read.has_value(), c.vouched);
        if (!read)
            continue;
        const QList<Task> tree = readers::treeList<Task>(c.text, c.member);
        EXPECT_EQ(read->records, tree);
        Json rows = Json::parse(c.text);
        if (!c.member.empty())
            rows = rows[c.member];
        Json expected = Json::object();
        for (const Json &row : rows)
            expected[row["id"].get<std::string>()] = row;
        EXPECT_EQ(Json::parse(read->collection.toStdString()), expected);
        // One member a line, so that large collections read in pieces.
        EXPECT_EQ(read->collection.count('\n'), rows.empty() ? 0 : qsizetype(rows.size()) + 1);
        QStringList skipped;
        EXPECT_EQ(decodeMembers<Task>(read->collection.toStdString(), skipped), tree);
    }
}

} // namespace
