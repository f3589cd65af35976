// The result registry and its readers: which results show what, the count and noun texts, the
// figures of an object in its own order, the versions that read, and the reference rows.
#include "app/core/sync/collection_refresh.h"
#include "app/components/cards/state/card_builders.h"
#include "app/features/assistant/state/result_registry.h"

#include <gtest/gtest.h>

namespace {

using assistant::chatResultTypeFor;
using assistant::ChatResultType;
using toolkit::json::Json;

Json parsed(const char *text)
{
    return Json::parse(text);
}

// For registered types only: the result is a reference taken from the found pointer, so an unknown
// name has nothing to refer to.
const ChatResultType &entry(const char *type)
{
    const ChatResultType *found = chatResultTypeFor(std::string_view(type));
    EXPECT_NE(found, nullptr) << type;
    return *found;
}

// Writes a field with a value as "label = value" and one without as the bare label, so that a
// single list comparison covers labels, values and order.
QStringList fieldTexts(const assistant::FiguresRecord &record)
{
    QStringList texts;
    for (const assistant::FigureField &field : record.fields)
        texts.append(field.value ? field.label + QStringLiteral(" = ") + *field.value : field.label);
    return texts;
}

TEST(ResultRegistry, HoldsEachTypeOnceWithItsShapeAndRefreshes)
{
    const QList<std::string_view> types = assistant::chatResultTypes();
    // The set compares the names by content, so a type entered twice would make it smaller than
    // the list. A type added to the registry changes both figures.
    EXPECT_EQ(types.size(), 56);
    EXPECT_EQ(QSet<std::string_view>(types.begin(), types.end()).size(), 56) << "no type twice";
    // An unknown name, an object without the key and a key that holds a number all end in null
    // rather than in an exception.
    EXPECT_EQ(chatResultTypeFor(std::string_view("no_such_type")), nullptr);
    EXPECT_EQ(chatResultTypeFor(parsed(R"({"success": true})")), nullptr) << "no result type";
    EXPECT_EQ(chatResultTypeFor(parsed(R"({"result_type": 3})")), nullptr);

    QStringList refreshed;
    // A completed task touches more than the task list, so four collections are named, and their
    // order is compared too. A mere listing, below, changes nothing and refreshes nothing.
    const core::sync::CollectionSet refreshes = assistant::resultRefreshes(entry("task_completed"));
    for (const core::sync::RefreshCollection &collection : refreshes.items())
        refreshed.append(collection.name());
    EXPECT_EQ(refreshed, (QStringList{"tasks", "completedTasks", "goals", "gamification"}));
    EXPECT_TRUE(assistant::resultRefreshes(entry("task_list")).isEmpty());
    // Weather has no key of its own for a payload: its figures lie in the result object itself, as
    // the weather rows of the details test show.
    EXPECT_EQ(entry("weather").payloadKey, std::string_view());
    // The noun need not follow the type's name, which is why a person_list counts "contacts".
    EXPECT_EQ(entry("person_list").itemNounPlural, std::string_view("contacts"));
    EXPECT_EQ(entry("section_created").referenceType, std::string_view("section"));
    EXPECT_EQ(entry("yearly_summary").shape, models::ChatResultShape::figures);
}

TEST(ResultRegistry, CountLinesAndNouns)
{
    struct Case {
        const char *result;
        const char *line;
    };
    // A whole-number count wins over the array: 12 with an empty tasks array still reads "12
    // overdue tasks found". Without a count the array's length is taken, so three tasks read "3
    // tasks found". Zero becomes "No", the filter "all" adds no word, and something that is not an
    // array counts as nothing.
    const Case cases[] = {
        {R"({"result_type": "task_list", "tasks": [{}, {}, {}]})", "3 tasks found"},
        {R"({"result_type": "task_list", "count": 12, "filter": "overdue", "tasks": []})", "12 overdue tasks found"},
        {R"({"result_type": "task_list", "count": 0, "filter": "overdue"})", "No overdue tasks found"},
        {R"({"result_type": "task_list", "count": 0, "filter": "all"})", "No tasks found"},
        {R"({"result_type": "entity_search", "results": [{}]})", "1 match found"},
        {R"({"result_type": "entity_search", "count": 1234})", "1,234 matches found"},
        {R"({"result_type": "person_list", "count": 1})", "1 contact found"},
        {R"({"result_type": "memory_list", "count": 2})", "2 memories found"},
        // A count that is not a whole number is read from the payload instead.
        {R"({"result_type": "note_list", "count": "7", "notes": [{}, {}]})", "2 notes found"},
        {R"({"result_type": "task_versions", "versions": "none"})", "No versions found"},
    };
    for (const Case &c : cases) {
        // The type is looked up from the result itself and dereferenced, so a new row needs a
        // registered result_type.
        const Json result = parsed(c.result);
        EXPECT_EQ(assistant::resultCountText(result, *chatResultTypeFor(result)), QString::fromLatin1(c.line))
            << c.result;
    }
    // A type without nouns falls back on "result". Only a count of 1 takes the singular; 0 takes
    // the plural.
    ChatResultType nameless;
    EXPECT_EQ(assistant::resultItemNoun(nameless, 1), QStringLiteral("result"));
    EXPECT_EQ(assistant::resultItemNoun(nameless, 0), QStringLiteral("results"));
    EXPECT_EQ(assistant::resultItemNoun(entry("hub_entities"), 3), QStringLiteral("items"));
}

TEST(ResultRegistry, HumanizedKeys)
{
    // Empty parts between underscores fall away and short forms are written out, so
    // "__num__tasks_" gives "Number tasks". A leading "is" is dropped only when words follow it:
    // "is_overdue" gives "Overdue", while "is" alone stays. A key with no words at all comes back
    // as it was.
    const std::pair<const char *, const char *> cases[] = {
        {"avg_completion_time", "Average completion time"},
        {"is_overdue", "Overdue"},
        {"is", "Is"},
        {"is_a_member_of_team", "A member of team"},
        {"__num__tasks_", "Number tasks"},
        {"pct", "Percent"},
        {"___", "___"},
        {"", ""},
    };
    for (const auto &[key, words] : cases)
        EXPECT_EQ(assistant::humanizeKey(QString::fromLatin1(key)), QString::fromLatin1(words)) << key;
}

TEST(ResultRegistry, FiguresKeepTheObjectsOrder)
{
    // The cast turns the temporary into something whose address can be taken. It lives only to the
    // end of this statement, so the records must own their texts and not point into the object.
    const QList<assistant::FiguresRecord> records = assistant::readFigures(&static_cast<const Json &>(parsed(R"({
        "total_done": 1234567, "title": "This week", "completion_percent": 85.5, "is_on_track": true,
        "is_late": false, "project_id": "p1", "id": "x", "priority": "high", "year": 2025, "note": "  ",
        "streak": 12.34, "summary": "A good week", "extra": {"a": 1}, "tags": ["a"], "missing": null})")));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].title, QStringLiteral("This week"));
    EXPECT_EQ(records[0].description, QStringLiteral("A good week"));
    // Title and summary have moved out of the fields. 1234567 is grouped but the year is not,
    // 12.34 is rounded to one decimal, and completion_percent trades its last word for a % sign. A
    // true flag is a bare label, while the false flag, the ids, the priority, the blank note, the
    // nested values and the null are left out.
    EXPECT_EQ(fieldTexts(records[0]), (QStringList{"Total done = 1,234,567", "Completion = 85.5%", "On track",
                                                   "Year = 2025", "Streak = 12.3"}));
}

TEST(ResultRegistry, FiguresOfTextsListsAndNothing)
{
    // A plain text counts as one record with only a description, trimmed first; when nothing is
    // left after trimming there is no record. The narrative result below must agree and offer no
    // details.
    const Json spaces = Json("   ");
    EXPECT_TRUE(assistant::readFigures(&spaces).isEmpty());
    EXPECT_FALSE(assistant::resultHasDetails(parsed(R"({"result_type": "connection_explanation", "narrative": "   "})")));
    const Json narrative = Json(" They share a project. ");
    ASSERT_EQ(assistant::readFigures(&narrative).size(), 1);
    EXPECT_EQ(assistant::readFigures(&narrative)[0].description, QStringLiteral("They share a project."));
    // Five entries give two records. The empty object, the number and the object with only an id
    // drop out, because an id is not a figure to show.
    const Json list = parsed(R"([{"name": "Web", "tasks": 3}, {}, 4, {"project_name": "App"}, {"id": "only"}])");
    const QList<assistant::FiguresRecord> records = assistant::readFigures(&list);
    ASSERT_EQ(records.size(), 2) << "empty records and non-objects are left out";
    EXPECT_EQ(records[1].title, QStringLiteral("App"));
    // A title key whose value is not text is a field like any other.
    const Json numericName = parsed(R"({"name": 5, "subject": "S"})");
    // The number under name lands in the fields, while the text under subject does not.
    EXPECT_EQ(fieldTexts(assistant::readFigures(&numericName)[0]), QStringList{"Name = 5"});
    // An absent payload may be passed straight in and reads as empty.
    EXPECT_TRUE(assistant::readFigures(nullptr).isEmpty());
}

TEST(ResultRegistry, VersionsReadUpToTheLimitSkippingWhatDoesNotRead)
{
    Json versions = Json::array();
    // Version numbers run down from 12 as the index goes up, so the number of a record tells which
    // entry it came from.
    for (int i = 0; i < 12; ++i) {
        Json version = {{"id", "v" + std::to_string(i)}, {"version", 12 - i}, {"title", "T"},
                        {"change_source", "user"}, {"created_at", "2026-01-10T09:00:00Z"}};
        // The entry at index 1, version 11, loses a field that a version cannot be read without.
        if (i == 1)
            version.erase("created_at");
        versions.push_back(version);
    }
    // The limit counts the versions read, not the entries looked at. With one entry skipped, a
    // limit on entries would give four here instead of five.
    const QList<models::EntityVersion> read = assistant::readVersions(&versions, 5);
    ASSERT_EQ(read.size(), 5);
    EXPECT_EQ(read[0].version, 12);
    EXPECT_EQ(read[1].version, 10) << "the one without created_at is skipped";
    // The reader wants the array itself; an object wrapped around it reads as no versions.
    EXPECT_TRUE(assistant::readVersions(&static_cast<const Json &>(parsed(R"({"versions": []})")), 5).isEmpty());
    // The array is not empty, but its one entry lacks nearly everything and does not read. A
    // message alone does not count as details, so there is nothing to open.
    Json result = {{"result_type", "task_versions"}, {"versions", Json::array({Json{{"id", "x"}}})}, {"message", "Nothing kept"}};
    EXPECT_FALSE(assistant::resultHasDetails(result));
}

TEST(ResultRegistry, WhatHasDetails)
{
    struct Case {
        const char *result;
        bool details;
    };
    // Details exist only where a reader would find something to show. Search matches need a name
    // or title with text, while a task list takes any object, even an empty one, but no number or
    // string. Weather needs a temperature that is not null; a location alone will not do. A
    // created item must be an object that can be shown, so neither the string "t1" nor a tag with
    // only a colour passes.
    const Case cases[] = {
        {R"({"result_type": "entity_search", "results": [{"entity_type": "task"}, {"title": "  "}]})", false},
        {R"({"result_type": "entity_search", "results": [{"name": "Ada"}]})", true},
        {R"({"result_type": "task_list", "tasks": [3, "x"]})", false},
        {R"({"result_type": "task_list", "tasks": [{}]})", true},
        {R"({"result_type": "weather", "location": "Lisbon"})", false},
        {R"({"result_type": "weather", "current_temp": null})", false},
        {R"({"result_type": "weather", "current_temp": 4})", true},
        {R"({"result_type": "task_created", "task": "t1"})", false},
        {R"({"result_type": "tag_created", "tag": {"color": "#fff"}})", false},
        {R"({"result_type": "task_deleted", "message": "Gone"})", false},
        {R"({"result_type": "made_up"})", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(assistant::resultHasDetails(parsed(c.result)), c.details) << c.result;
}

TEST(ResultRegistry, ReferenceRowsTakeTheirChipsFromTheItem)
{
    struct Case {
        const char *item;
        const char *type;
        const char *kind;
        QStringList chips;
    };
    // The type argument decides the kind; when it is empty, the trimmed entity_type does, and a
    // number there leaves the kind empty. Counts of zero and below share one text, and 1 has its
    // own wording. A connection_count of 1.5 gives no chip. A link_type is put into words like a
    // key, so "is_overdue" reads "Overdue", and it comes before "Archived".
    const Case cases[] = {
        {R"({"name": "errands", "usage_count": 1})", "tag", "tag", {"Used once"}},
        {R"({"name": "errands", "usage_count": 0})", "tag", "tag", {"Not used yet"}},
        {R"({"name": "errands", "usage_count": -3})", "tag", "tag", {"Not used yet"}},
        {R"({"name": "errands", "usage_count": 2500})", "tag", "tag", {"Used 2,500 times"}},
        {R"({"title": "Acme", "entity_type": " organization ", "connection_count": 1})", "", "organization", {"1 link"}},
        {R"({"title": "Acme", "entity_type": 4, "connection_count": 1234})", "", "", {"1,234 links"}},
        {R"({"title": "Acme", "link_type": "is_overdue", "connection_count": 1.5, "archived": true})", "", "",
         {"Overdue", "Archived"}},
        {R"({"title": "Acme", "link_type": "avg_pct_num"})", "", "", {"Average percent number"}},
    };
    for (const Case &c : cases) {
        // The reference is empty when the item has no title text, so it is checked before its
        // fields are read.
        const std::optional<cards::ChatEntityRef> ref =
            cards::chatEntityRefOf(parsed(c.item), QString::fromLatin1(c.type));
        ASSERT_TRUE(ref) << c.item;
        EXPECT_EQ(ref->kind, QString::fromLatin1(c.kind)) << c.item;
        QStringList chips;
        for (const cards::EntityFact &fact : ref->facts)
            chips.append(fact.text);
        EXPECT_EQ(chips, c.chips) << c.item;
    }
    EXPECT_FALSE(cards::chatEntityRefOf(parsed(R"({"title": 5, "name": "  "})"), QString())) << "no title text";
    // The blank entity_id is passed over in favour of id, the title is trimmed, the explanation
    // serves as subtitle, and a colour that is not text is dropped without spoiling the rest.
    const std::optional<cards::ChatEntityRef> ref = cards::chatEntityRefOf(
        parsed(R"({"title": " T ", "id": "i", "entity_id": "  ", "explanation": "E", "color": 3})"), QString());
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->title, QStringLiteral("T"));
    EXPECT_EQ(ref->id, QStringLiteral("i")) << "the first text of entity_id, id";
    EXPECT_EQ(ref->subtitle, QStringLiteral("E"));
    EXPECT_EQ(ref->colorText, std::nullopt);
}

} // namespace
