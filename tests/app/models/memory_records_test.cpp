/*
 * Reads memory JSON in the server's form into records, compares the fields, and writes the records
 * back to check keys, order and nulls. Most tests start from one complete memory and change or
 * erase a single key, so a failure points at that key. The readers used here come from
 * record_checks: readBoth hands back the record, while tryReadBoth gives a result that can be
 * empty and can fill an error text. Later tests cover the replies that wrap memories, suppressed
 * items, hidden dates, and equality, hash and printed form.
 */
#include "app/models/memory.h"

#include "toolkit/log/log.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

using namespace models;
using record_checks::expectRoundTrip;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::keysOf;

namespace {


// The same hero object as inside kFullMemory, kept apart so that its key list can be compared with
// that of a written hero.
const char *kHero = R"({"entity_type": "note", "entity_id": "n1", "title": "Trip plan",
  "snippet": "Pack the tent", "occurred_at": "2023-03-11T09:30:00.000Z", "years_ago": 1,
  "months_ago": null})";

// Base for nearly all memory cases. It carries each key, with months_ago null at the top and in
// the hero but 12 in the one "more" item, so both forms of that optional number are read.
const char *kFullMemory = R"({"id": "m1", "local_date": "2024-03-11", "tier": "on_this_day",
  "years_ago": 1, "months_ago": null, "headline": "A year ago", "body": "You planned a trip.",
  "tone": "warm",
  "hero": {"entity_type": "note", "entity_id": "n1", "title": "Trip plan",
           "snippet": "Pack the tent", "occurred_at": "2023-03-11T09:30:00.000Z", "years_ago": 1,
           "months_ago": null},
  "more": [{"entity_type": "task", "entity_id": "t1", "title": "Buy tent", "snippet": "",
            "occurred_at": "2023-03-12T10:00:00.000Z", "years_ago": 1, "months_ago": 12}],
  "feedback": {"value": "negative", "reason": "too_repetitive"}})";

// Parses the base text afresh on each call, so a change made for one case cannot leak into the
// next. Passing nullptr leaves the key present with a null value; a test that needs the key absent
// has to erase it itself.
Json memoryWith(const char *key, const Json &value)
{
    Json m = Json::parse(kFullMemory);
    m[key] = value;
    return m;
}

TEST(LookingBackRecords, MemoryReadsAndWritesBackKeyForKey)
{
    const Json server = Json::parse(kFullMemory);
    const Memory m = expectRoundTrip<Memory>(server);
    EXPECT_EQ(m.tier, MemoryTier::onThisDay);
    EXPECT_EQ(m.feedback, (MemoryFeedback{MemoryFeedbackValue::negative,
                                          MemoryFeedbackReason::tooRepetitive}));
    EXPECT_EQ(m.more.at(0).monthsAgo, 12);
    // months_ago is null in the hero, so equal key lists also show that an unset number is written
    // as null and not left out.
    EXPECT_EQ(keysOf(toJson(m)["hero"]), keysOf(Json::parse(kHero)));
}

TEST(LookingBackRecords, TierTextsAndTheirFallback)
{
    // The last two rows are the fallback: an unknown text, and the enumerator's own spelling
    // "onThisDay", both read as monthsAgo. Only the underscore form is matched.
    const std::pair<const char *, MemoryTier> cases[] = {
        {"on_this_day", MemoryTier::onThisDay}, {"around_this_time", MemoryTier::aroundThisTime},
        {"this_week", MemoryTier::thisWeek},    {"months_ago", MemoryTier::monthsAgo},
        {"decades_ago", MemoryTier::monthsAgo}, {"onThisDay", MemoryTier::monthsAgo},
    };
    for (const auto &[text, tier] : cases)
        EXPECT_EQ(readBoth<Memory>(memoryWith("tier", text)).tier, tier) << text;
    EXPECT_EQ(toJson(readBoth<Memory>(memoryWith("tier", "around_this_time")))["tier"],
              "around_this_time");

    // The fallback is for unknown texts only. A missing key, a null or a number fails the whole
    // memory, and the message for a missing key lists the four supported texts.
    QString error;
    Json missing = Json::parse(kFullMemory);
    missing.erase("tier");
    EXPECT_FALSE(tryReadBoth<Memory>(missing, &error));
    EXPECT_EQ(error, QStringLiteral("A value must be provided. Supported values: on_this_day, "
                                    "around_this_time, this_week, months_ago"));
    EXPECT_FALSE(tryReadBoth<Memory>(memoryWith("tier", nullptr)));
    EXPECT_FALSE(tryReadBoth<Memory>(memoryWith("tier", 2))) << "not a text";
}

TEST(LookingBackRecords, RequiredFieldsFailTheMemory)
{
    for (const char *key : {"id", "local_date", "headline", "body", "tone", "hero"}) {
        // Null and a list are both tried, because a reader could refuse one and let the other
        // through. The list is a wrong kind for the text fields and for the hero object alike.
        EXPECT_FALSE(tryReadBoth<Memory>(memoryWith(key, nullptr))) << key;
        EXPECT_FALSE(tryReadBoth<Memory>(memoryWith(key, Json::array()))) << key;
    }
    // A fault inside the hero fails the memory around it, unlike a fault inside an item of "more",
    // which costs just that item.
    Json badHero = Json::parse(kFullMemory);
    badHero["hero"].erase("occurred_at");
    EXPECT_FALSE(tryReadBoth<Memory>(badHero));
}

TEST(LookingBackRecords, MoreDefaultsToEmptyAndDropsOnlyABadItem)
{
    // An empty list is the reference value; a null and an absent key must both give a record equal
    // to it.
    const Memory withEmpty = readBoth<Memory>(memoryWith("more", Json::array()));
    EXPECT_EQ(readBoth<Memory>(memoryWith("more", nullptr)), withEmpty);
    Json missing = Json::parse(kFullMemory);
    missing.erase("more");
    EXPECT_EQ(readBoth<Memory>(missing), withEmpty);
    EXPECT_TRUE(withEmpty.more.isEmpty());

    Json twoItems = Json::parse(kFullMemory);
    // This second item has only its type and id, so it cannot be read. It is dropped, and the list
    // goes from two items to one with t1 still in front.
    twoItems["more"].push_back(Json::parse(R"({"entity_type": "goal", "entity_id": "g1"})"));
    const Memory m = readBoth<Memory>(twoItems);
    // Stops the test on a wrong size, since the next line indexes the list.
    ASSERT_EQ(m.more.size(), 1);
    EXPECT_EQ(m.more[0].entityId, QStringLiteral("t1"));
}

TEST(LookingBackRecords, FeedbackCheck)
{
    // One row gives the feedback as sent, the feedback expected in the record, and whether a
    // "Dropping unreadable" line must appear in the log.
    struct Case {
        const char *name;
        Json feedback;
        std::optional<MemoryFeedback> expected;
        bool logged;
    };
    // Bad feedback does not fail the memory. An unknown value loses the whole rating even when its
    // reason is a known one, as with "meh" and "not_meaningful". An unknown reason loses only the
    // reason: "negative" with "boring" stays negative with none, and is still logged. Absent
    // parts, such as a null feedback or a null reason, are normal and log nothing.
    const Case cases[] = {
        {"missing value", nullptr, std::nullopt, false},
        {"positive without reason", Json::parse(R"({"value": "positive"})"),
         MemoryFeedback{MemoryFeedbackValue::positive, std::nullopt}, false},
        {"a text", "negative", std::nullopt, true},
        {"a list", Json::parse(R"([{"value": "positive"}])"), std::nullopt, true},
        {"unknown value", Json::parse(R"({"value": "meh", "reason": "not_meaningful"})"),
         std::nullopt, true},
        {"value missing", Json::parse(R"({"reason": "not_meaningful"})"), std::nullopt, true},
        {"negative with an unknown reason",
         Json::parse(R"({"value": "negative", "reason": "boring"})"),
         MemoryFeedback{MemoryFeedbackValue::negative, std::nullopt}, true},
        {"negative with a null reason", Json::parse(R"({"value": "negative", "reason": null})"),
         MemoryFeedback{MemoryFeedbackValue::negative, std::nullopt}, false},
        {"dont_show_topic", Json::parse(R"({"value": "negative", "reason": "dont_show_topic"})"),
         MemoryFeedback{MemoryFeedbackValue::negative, MemoryFeedbackReason::dontShowTopic}, false},
    };
    for (const Case &c : cases) {
        // Created inside the loop so that each row is judged by a capture of its own and not by a
        // line logged for an earlier row.
        toolkit::log::Capture log;
        QString error;
        const auto m = tryReadBoth<Memory>(memoryWith("feedback", c.feedback), &error);
        // Must hold before m is dereferenced below; the row name and the read error go into the
        // failure text.
        ASSERT_TRUE(m) << c.name << ": " << error.toStdString();
        EXPECT_EQ(m->feedback, c.expected) << c.name;
        EXPECT_EQ(log.contains(QStringLiteral("Dropping unreadable")), c.logged) << c.name;
    }
    // On its own, a rating with an unknown value is no rating at all.
    EXPECT_FALSE(tryReadBoth<MemoryFeedback>(Json::parse(R"({"value": "meh"})")));
    EXPECT_FALSE(tryReadBoth<MemoryFeedback>(Json::parse(R"({"reason": "boring"})")));
}

TEST(LookingBackRecords, FeedbackBodyAlwaysCarriesTheReason)
{
    // Compared as exact text, so key order, the absence of spaces and the written null all count.
    EXPECT_EQ(encode(MemoryFeedback{MemoryFeedbackValue::positive, std::nullopt}),
              R"({"value":"positive","reason":null})");
    EXPECT_EQ(encode(MemoryFeedback{MemoryFeedbackValue::negative,
                                    MemoryFeedbackReason::notMeaningful}),
              R"({"value":"negative","reason":"not_meaningful"})");
}

TEST(LookingBackRecords, TodayAndHistoryReplies)
{
    // An empty reply and an explicit null both mean there is no memory today.
    EXPECT_EQ(readBoth<TodayMemoryResponse>(Json::object()).memory, std::nullopt);
    EXPECT_EQ(readBoth<TodayMemoryResponse>(Json::parse(R"({"memory": null})")).memory,
              std::nullopt);
    Json today = Json::object();
    today["memory"] = Json::parse(kFullMemory);
    EXPECT_EQ(readBoth<TodayMemoryResponse>(today).memory->id, QStringLiteral("m1"));
    EXPECT_EQ(keysOf(toJson(TodayMemoryResponse{})), (std::vector<std::string>{"memory"}));

    // An empty object is a complete history reply: no memories and no cursor. Written back, it
    // still has both keys.
    const auto last = readBoth<MemoryHistoryResponse>(Json::object());
    EXPECT_TRUE(last.memories.isEmpty());
    EXPECT_EQ(last.nextCursor, std::nullopt) << "the last page";
    EXPECT_EQ(toJson(last), Json::parse(R"({"memories": [], "next_cursor": null})"));

    // A page with one unreadable memory keeps the others.
    Json page = Json::object();
    // The middle memory has a null hero and cannot be read. Two of three remain, in their order,
    // so index 1 holds m2.
    page["memories"] = Json::array({Json::parse(kFullMemory), memoryWith("hero", nullptr),
                                    memoryWith("id", "m2")});
    page["next_cursor"] = "c2";
    const auto history = readBoth<MemoryHistoryResponse>(page);
    ASSERT_EQ(history.memories.size(), 2);
    EXPECT_EQ(history.memories[1].id, QStringLiteral("m2"));
    EXPECT_EQ(history.nextCursor, QStringLiteral("c2"));
}

TEST(LookingBackRecords, SuppressionsAndHiddenDates)
{
    const auto item = readBoth<SuppressedItem>(
        Json::parse(R"({"entity_type": "task", "entity_id": "t1", "title": "Old"})"));
    EXPECT_EQ(suppressedItemTitle(item), QStringLiteral("Old"));
    EXPECT_EQ(toJson(item), Json::parse(R"({"entity_type": "task", "entity_id": "t1", "title": "Old"})"));
    for (const char *text : {R"({"entity_type": "task", "entity_id": "t1"})",
                             R"({"entity_type": "task", "entity_id": "t1", "title": "  "})"})
        EXPECT_EQ(suppressedItemTitle(readBoth<SuppressedItem>(Json::parse(text))),
                  QStringLiteral("No longer available"));
    EXPECT_FALSE(tryReadBoth<SuppressedItem>(Json::parse(R"({"entity_type": "task"})")));

    const auto leap = readBoth<HiddenDate>(Json::parse(R"({"month": 2, "day": 29})"));
    EXPECT_EQ(leap, (HiddenDate{2, 29}));
    // The day is placed in the year 2000, a leap year, so that 29 February exists as a date.
    EXPECT_EQ(hiddenDateDay(leap), LocalDate(2000, 2, 29));
    // A HiddenDate can hold a month and day that no calendar has; the impossibility shows only
    // here, as an empty result.
    EXPECT_EQ(hiddenDateDay(HiddenDate{2, 30}), std::nullopt);
    EXPECT_EQ(hiddenDateDay(HiddenDate{13, 1}), std::nullopt);
    EXPECT_FALSE(tryReadBoth<HiddenDate>(Json::parse(R"({"month": 2})")));
    EXPECT_EQ(toString(leap), QStringLiteral("HiddenDate(month: 2, day: 29)"));
}

TEST(LookingBackRecords, EqualityHashAndPrintedForm)
{
    const Memory a = readBoth<Memory>(Json::parse(kFullMemory));
    Memory b = a;
    // Equal records must hash alike. Nothing is asserted about the hashes of records that differ.
    EXPECT_EQ(hashRecord(a), hashRecord(b));
    b.more.push_back(b.hero);
    EXPECT_NE(a, b);
    // Back to an equal copy, so that the feedback reason is the only difference in the next
    // comparison.
    b = a;
    b.feedback->reason = std::nullopt;
    EXPECT_NE(a, b);
    const QString printed = toString(a);
    EXPECT_TRUE(printed.startsWith(QStringLiteral(
        "Memory(id: m1, localDate: 2024-03-11, tier: MemoryTier.onThisDay, yearsAgo: 1, "
        "monthsAgo: null, headline: A year ago, ")))
        << printed.toStdString();
    // Enumerators print under their code names and not their server texts. The two closing
    // brackets end the feedback and then the memory, which makes feedback the last field printed.
    EXPECT_TRUE(printed.endsWith(QStringLiteral(
        ", feedback: MemoryFeedback(value: MemoryFeedbackValue.negative, "
        "reason: MemoryFeedbackReason.tooRepetitive))")));
}

} // namespace
