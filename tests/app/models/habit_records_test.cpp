/*
 * Checks how habits, check-ins, server replies and request bodies turn from JSON into typed values
 * and back. Sample texts are parsed, often altered in one key, and go through readBoth when the
 * read must succeed or tryReadBoth when it may fail; toJson, encode and toString then cover the
 * output side. Three outcomes are kept apart: an optional value that is missing or null takes a
 * default, a bad row in certain lists is dropped, and a missing required or mistyped value fails
 * the read. Request tests start from structs instead and check which keys are written.
 */
#include "app/models/habit.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

using namespace models;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::expectRequired;
using record_checks::expectRoundTrip;
using record_checks::keysOf;

namespace {

// Holds all 31 keys that toJson writes for a habit, so a round trip can be compared in full. The
// period target of 8.5 would show up any cut to a whole number, and the two reminders differ in id
// and time, so a change of their order can be detected.
const char *kHabit = R"({"id": "h1", "user_id": "u1", "title": "Drink water",
  "description": "Eight glasses", "habit_kind": "measurable", "schedule_type": "weekdays",
  "schedule_interval": null, "scheduled_weekdays": [1, 3, 5], "period": "week",
  "period_target": 8.5, "goal_direction": "at_most", "allow_multiple_per_day": true,
  "unit": "glasses", "week_start": "sunday", "color": "blue", "icon": "water_drop",
  "sort_order": 2, "archived_at": null, "version": 4,
  "created_at": "2025-01-01T08:00:00.000Z", "updated_at": "2025-03-09T20:15:00.250Z",
  "created_local_date": "2025-01-01",
  "today_value": 3.0, "today_skipped": false, "period_value": 12.5, "period_complete": false,
  "is_expected_today": true, "last_checkin_at": "2025-03-09T19:00:00.000Z",
  "current_streak": 6, "longest_streak": 21,
  "reminders": [{"id": "r1", "habit_id": "h1", "remind_at": "09:00:00"},
                {"id": "r2", "habit_id": "h1", "remind_at": "18:30:00"}]})";

// Carries just the five keys a habit cannot be read without: id, user_id, title, created_at and
// updated_at. Whatever else the parsed habit holds is therefore a default.
const char *kMinimalHabit = R"({"id": "h2", "user_id": "u1", "title": "Read",
  "created_at": "2025-01-01T00:00:00Z", "updated_at": "2025-01-01T00:00:00Z"})";

const char *kCheckin = R"({"id": "c1", "habit_id": "h1", "value": 2.5, "note": "after lunch",
  "skipped": false, "local_date": "2025-03-09", "checked_at": "2025-03-09T12:30:00.000Z"})";


// Reads the full sample, writes it again and compares the two, then spot-checks values that a
// symmetrical mistake in reading and writing could hide.
TEST(HabitRecord, ReadsTheServerFormAndWritesItBackKeyForKey)
{
    // expectRoundTrip hands back the habit it read, so the checks below look at the same value
    // that was compared.
    const Habit habit = expectRoundTrip<Habit>(Json::parse(kHabit));
    EXPECT_EQ(habit.scheduledWeekdays, (QList<qint64>{1, 3, 5}));
    // The reminders are optional, so this has to stop the test before the next line dereferences
    // them.
    ASSERT_TRUE(habit.reminders);
    EXPECT_EQ(habit.reminders->at(1).remindAt, QStringLiteral("18:30:00"));
    EXPECT_EQ(habit.createdLocalDate, toolkit::time::LocalDate(2025, 1, 1)) << "the day as the server counts it";
    // For a JSON object, size is the number of its keys. The sample's nulls, such as
    // schedule_interval and archived_at, count too, because null values are written rather than
    // left out.
    EXPECT_EQ(toJson(habit).size(), 31u);
}

// Covers the defaults from three sides: reading with keys missing, writing the defaulted habit,
// and reading with the same keys set to null.
TEST(HabitRecord, AMinimalHabitTakesEveryDefault)
{
    const Habit h = readBoth<Habit>(Json::parse(kMinimalHabit));
    EXPECT_EQ(h.habitKind, QStringLiteral("boolean"));
    EXPECT_EQ(h.scheduleType, QStringLiteral("daily"));
    EXPECT_EQ(h.period, QStringLiteral("day"));
    // The default target is a real number, 1.0, which together with the period "day" and the
    // direction "at_least" means at least once a day.
    EXPECT_EQ(h.periodTarget, 1.0);
    EXPECT_EQ(h.goalDirection, QStringLiteral("at_least"));
    EXPECT_FALSE(h.allowMultiplePerDay);
    EXPECT_EQ(h.weekStart, QStringLiteral("monday"));
    EXPECT_EQ(h.sortOrder, 0);
    EXPECT_EQ(h.version, 1);
    EXPECT_EQ(h.description, std::nullopt);
    EXPECT_EQ(h.scheduleInterval, std::nullopt);
    EXPECT_EQ(h.scheduledWeekdays, std::nullopt) << "null, not an empty list";
    EXPECT_EQ(h.reminders, std::nullopt) << "null, not an empty list";
    EXPECT_EQ(h.todayValue, std::nullopt);
    EXPECT_EQ(h.currentStreak, std::nullopt);
    // The minimal habit has no archived_at, and that alone makes it active here; the helper test
    // further down sets archivedAt and expects the opposite.
    EXPECT_TRUE(habitIsActive(h));

    const Json written = toJson(h);
    // Five keys went in and 31 come out: the written form has a fixed set of keys, whatever the
    // input left out.
    EXPECT_EQ(written.size(), 31u);
    // Indexing is done only after the key is known to exist, so the null found on the next line
    // was really written.
    ASSERT_TRUE(written.contains("reminders"));
    EXPECT_TRUE(written["reminders"].is_null());
    EXPECT_TRUE(written["scheduled_weekdays"].is_null());

    // Starts again from the minimal text and adds explicit nulls for eleven keys. The list mixes
    // fields with a real default, such as version, and fields whose default is none, such as
    // reminders, because both kinds must treat null as missing.
    Json nulls = Json::parse(kMinimalHabit);
    for (const char *key : {"habit_kind", "schedule_type", "period", "period_target",
                            "goal_direction", "allow_multiple_per_day", "week_start",
                            "sort_order", "version", "scheduled_weekdays", "reminders"})
        nulls[key] = nullptr;
    EXPECT_EQ(readBoth<Habit>(nulls), h) << "null reads like a missing key";
}

// Whole-number fields drop the fraction instead of rounding or failing: 3.9 becomes 3, 2.7 becomes
// 2 and 3.99 becomes 3. Real fields work the other way round and turn a whole 8 into 8.0.
TEST(HabitRecord, NumbersAreTruncatedOrKeptRealAsTheirFieldSays)
{
    Json object = Json::parse(kMinimalHabit);
    // Truncation also applies to each element of a list, so the middle day 3.9 is read as 3 and
    // the list stays the same length.
    object["scheduled_weekdays"] = Json::parse("[1, 3.9, 5]");
    object["schedule_interval"] = 2.7;
    object["sort_order"] = 4.2;
    object["version"] = 3.99;
    object["current_streak"] = 5.5;
    // A whole number is given on purpose, to see that the field remains real when it is written.
    object["period_target"] = 8;
    const Habit h = readBoth<Habit>(object);
    EXPECT_EQ(h.scheduledWeekdays, (QList<qint64>{1, 3, 5}));
    EXPECT_EQ(h.scheduleInterval, 2);
    EXPECT_EQ(h.sortOrder, 4);
    EXPECT_EQ(h.version, 3);
    EXPECT_EQ(h.currentStreak, 5);
    EXPECT_EQ(h.periodTarget, 8.0);
    // The encoded text is searched because comparing parsed numbers would not tell 8 from 8.0. The
    // full text is added to the failure message.
    EXPECT_NE(encode(h).find(R"("period_target":8.0)"), std::string::npos) << encode(h);
    EXPECT_TRUE(toString(h).contains(QStringLiteral(", periodTarget: 8.0, ")));
}

// Missing keys and wrong kinds are both fatal, but only five keys are required; the others may be
// left out and still fail when they hold a value of the wrong kind.
TEST(HabitRecord, RequiredAndMistypedValuesFailTheRead)
{
    expectRequired<Habit>(Json::parse(kHabit), {"id", "user_id", "title", "created_at", "updated_at"});
    // Each pair is a key and the JSON text to put there. Conversions that might seem harmless are
    // refused: "1" is no number, 0 is no false, and 1741510800 is no timestamp. A single text
    // element makes scheduled_weekdays fail as a whole, while a bad reminder is merely dropped;
    // yet reminders given as an object instead of a list fail too.
    const std::vector<std::pair<const char *, const char *>> mistyped = {
        {"scheduled_weekdays", R"(["1"])"}, {"scheduled_weekdays", "1"},
        {"period_target", R"("1")"},        {"allow_multiple_per_day", R"("yes")"},
        {"today_skipped", "0"},             {"habit_kind", "1"},
        {"archived_at", R"("soon")"},       {"last_checkin_at", "1741510800"},
        {"reminders", "{}"},                {"version", R"("2")"}};
    for (const auto &[key, value] : mistyped) {
        // Parsed afresh on each pass so that exactly one key is wrong; with leftovers from an
        // earlier pass a failure would prove nothing about the current key.
        Json object = Json::parse(kHabit);
        object[key] = Json::parse(value);
        EXPECT_FALSE(tryReadBoth<Habit>(object)) << key << " = " << value;
    }
}

// Reminders are read leniently inside a habit and strictly on their own. The first half shows the
// habit surviving bad rows, the second shows that a reminder read directly still fails.
TEST(HabitRecord, AnUnreadableReminderDoesNotHideTheHabit)
{
    Json object = Json::parse(kHabit);
    // Four rows go in, the two good ones of the sample followed by these two bad ones, and two
    // come out.
    object["reminders"].push_back("21:00:00");                          // not an object
    object["reminders"].push_back(Json::parse(R"({"id": "r4", "habit_id": "h1"})")); // no time
    QString error;
    const auto habit = tryReadBoth<Habit>(object, &error);
    ASSERT_TRUE(habit) << error.toStdString();
    ASSERT_TRUE(habit->reminders);
    EXPECT_EQ(habit->reminders->size(), 2);
    EXPECT_EQ(habit->reminders->at(0).id, QStringLiteral("r1"));

    for (const char *key : {"id", "habit_id", "remind_at"}) {
        Json reminder = Json::parse(R"({"id": "r1", "habit_id": "h1", "remind_at": "09:00:00"})");
        // The number 9 is the wrong kind for the ids and for the time alike, so one value serves
        // all three keys.
        reminder[key] = 9;
        EXPECT_FALSE(tryReadBoth<HabitReminder>(reminder)) << key;
    }
}

// Equality is by value and takes in list order and the difference between an empty list and none.
// Equal habits must also share a hash.
TEST(HabitRecord, EqualityHashAndPrintedForm)
{
    const Habit a = readBoth<Habit>(Json::parse(kHabit));
    Habit b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashRecord(a), hashRecord(b));
    // The same two reminders in the other order make a different habit. Only the copy is changed,
    // so the original stays valid for the comparison.
    std::swap((*b.reminders)[0], (*b.reminders)[1]);
    EXPECT_NE(a, b);
    Habit c = a;
    // Both copies differ from the original, but what counts is that they differ from each other: a
    // habit with no chosen weekdays is not the same as one where weekdays are not given.
    c.scheduledWeekdays = QList<qint64>{};
    Habit d = a;
    d.scheduledWeekdays = std::nullopt;
    EXPECT_NE(c, d) << "an empty list is not none";

    // Only the start and the end are compared, which fixes the field order, the bare text values,
    // null for a missing value and the nested form of reminders, without listing all fields.
    const QString printed = toString(a);
    EXPECT_TRUE(printed.startsWith(QStringLiteral(
        "Habit(id: h1, userId: u1, title: Drink water, description: Eight glasses, "
        "habitKind: measurable, scheduleType: weekdays, scheduleInterval: null, "
        "scheduledWeekdays: [1, 3, 5], period: week, periodTarget: 8.5, ")))
        << printed.toStdString();
    EXPECT_TRUE(printed.endsWith(QStringLiteral(
        ", longestStreak: 21, reminders: [HabitReminder(id: r1, habitId: h1, remindAt: 09:00:00), "
        "HabitReminder(id: r2, habitId: h1, remindAt: 18:30:00)])")))
        << printed.toStdString();
}

// A day without a time and a moment in UTC are kept as two types. The day must come back as the
// plain "2025-03-09" with no time added.
TEST(HabitCheckinRecord, DateKeyReadsAsADateAndIsWrittenAsOne)
{
    const HabitCheckin c = readBoth<HabitCheckin>(Json::parse(kCheckin));
    EXPECT_EQ(c.localDate, LocalDate(2025, 3, 9));
    const Json written = toJson(c);
    EXPECT_EQ(keysOf(written), keysOf(Json::parse(kCheckin)));
    EXPECT_EQ(written["local_date"], "2025-03-09");
    EXPECT_EQ(written["checked_at"], "2025-03-09T12:30:00.000Z");
    // Reading what was written closes the circle, so nothing was lost on either side.
    EXPECT_EQ(readBoth<HabitCheckin>(written), c);

    // Leaves out value, skipped and note. A check-in without a value counts as 1.0, not as 0, so a
    // plain tick adds one.
    const HabitCheckin plain = readBoth<HabitCheckin>(Json::parse(
        R"({"id": "c2", "habit_id": "h1", "local_date": "2025-03-10",
            "checked_at": "2025-03-10T07:00:00Z"})"));
    EXPECT_EQ(plain.value, 1.0);
    EXPECT_FALSE(plain.skipped);
    EXPECT_EQ(plain.note, std::nullopt);

    expectRequired<HabitCheckin>(Json::parse(kCheckin), {"id", "habit_id", "local_date", "checked_at"});
    Json badDay = Json::parse(kCheckin);
    // The text has the right shape, but February has no 30th. The read must fail rather than roll
    // over to 2 March.
    badDay["local_date"] = "2025-02-30";
    EXPECT_FALSE(tryReadBoth<HabitCheckin>(badDay));
}

// Only the day is required. A summary without totals reads as 0.0 and not complete, and both
// defaults are written out.
TEST(HabitDaySummaryRecord, DefaultsAndTheDayWrittenAsADate)
{
    const HabitDaySummary d = readBoth<HabitDaySummary>(Json::parse(R"({"day": "2025-03-09"})"));
    EXPECT_EQ(d.day, LocalDate(2025, 3, 9));
    EXPECT_EQ(d.total, 0.0);
    EXPECT_FALSE(d.complete);
    EXPECT_EQ(toJson(d), Json::parse(R"({"day": "2025-03-09", "total": 0.0,
                                         "complete": false})"));
    EXPECT_FALSE(tryReadBoth<HabitDaySummary>(Json::parse(R"({"total": 2})")));
}

// In these replies a list that is missing or null reads as empty, and a row that can't be read is
// left out. A list key that holds something other than a list still fails the reply.
TEST(HabitReplies, MissingListsAreEmptyAndABadRowIsDropped)
{
    EXPECT_TRUE(readBoth<HabitCheckinRecordsResponse>(Json::object()).checkins.isEmpty());
    EXPECT_TRUE(readBoth<HabitHistoryResponse>(Json::parse(R"({"days": null})")).days.isEmpty());

    Json records = Json::object();
    // The middle row has only an id and is dropped. The outer two are the same check-in twice, and
    // both are kept: reading does not remove duplicates, hence the size of 2.
    records["checkins"] = Json::array({Json::parse(kCheckin), Json::parse(R"({"id": "broken"})"),
                                       Json::parse(kCheckin)});
    const auto checkins = readBoth<HabitCheckinRecordsResponse>(records);
    EXPECT_EQ(checkins.checkins.size(), 2) << "one bad check-in must not hide the others";

    // The first row is complete, the second has a day that is no date, and the third relies on
    // defaults for total and complete.
    const auto history = readBoth<HabitHistoryResponse>(Json::parse(
        R"({"days": [{"day": "2025-03-08", "total": 1, "complete": true}, {"day": "yesterday"},
                     {"day": "2025-03-09"}]})"));
    ASSERT_EQ(history.days.size(), 2);
    EXPECT_TRUE(history.days[0].complete);
    // The dropped row does not return on writing: three rows were received and two are sent.
    EXPECT_EQ(toJson(history)["days"].size(), 2u);

    EXPECT_FALSE(tryReadBoth<HabitCheckinRecordsResponse>(Json::parse(R"({"checkins": {}})")));
    EXPECT_FALSE(tryReadBoth<HabitHistoryResponse>(Json::parse(R"({"days": "none"})")));
}

// Not all parts of this reply carry the same weight. A fault in the check-in or the habit fails
// the read, while a fault in the award only empties that field.
TEST(CheckinResponseRecord, CheckinAndHabitRequiredAwardOptional)
{
    Json reply = Json::object();
    reply["checkin"] = Json::parse(kCheckin);
    reply["habit"] = Json::parse(kHabit);
    // A complete award, so that the cases below differ from a working one only in what they
    // replace.
    reply["gamification"] = Json::parse(
        R"({"xp_earned": 5, "total_xp": 105, "level": 2, "level_name": "Starter",
            "leveled_up": true, "new_achievements": []})");
    const CheckinResponse full = readBoth<CheckinResponse>(reply);
    ASSERT_TRUE(full.gamification);
    EXPECT_EQ(full.gamification->xpEarned, 5);
    // Goes through text with encode and parse, which also covers the nested habit, check-in and
    // award in one comparison.
    EXPECT_EQ(readBoth<CheckinResponse>(Json::parse(encode(full))), full);

    // The check-in is recorded by then: an award that is absent or unreadable is no award.
    for (const char *award : {"null", R"("none")", "true", R"({"xp_earned": 5})"}) {
        // Copies the good reply, so that only the award varies. The last award in the list is an
        // object with one of its keys, which counts as unreadable just like text or true.
        Json object = reply;
        object["gamification"] = Json::parse(award);
        QString error;
        const auto r = tryReadBoth<CheckinResponse>(object, &error);
        ASSERT_TRUE(r) << award << ": " << error.toStdString();
        EXPECT_EQ(r->gamification, std::nullopt) << award;
    }
    Json noAward = reply;
    // A key that is absent altogether ends the same way as null, and it is written back as an
    // explicit null.
    noAward.erase("gamification");
    EXPECT_EQ(readBoth<CheckinResponse>(noAward).gamification, std::nullopt);
    EXPECT_TRUE(toJson(readBoth<CheckinResponse>(noAward))["gamification"].is_null());

    for (const char *key : {"checkin", "habit"}) {
        Json object = reply;
        object.erase(key);
        EXPECT_FALSE(tryReadBoth<CheckinResponse>(object)) << key;
    }
    // The habit is present but lacks its title. The fault inside it passes up and fails the whole
    // reply, unlike one inside the award.
    Json badHabit = reply;
    badHabit["habit"].erase("title");
    EXPECT_FALSE(tryReadBoth<CheckinResponse>(badHabit));
}

// A create body has a fixed set of 15 keys, and fields not set are sent as null or as their
// default. This differs from an update, which leaves such keys out.
TEST(HabitRequests, CreateWritesEveryKeyNullsIncluded)
{
    CreateHabitRequest r;
    r.id = QStringLiteral("h9");
    r.title = QStringLiteral("Stretch");
    r.scheduleType = QStringLiteral("weekdays");
    r.scheduledWeekdays = QList<qint64>{1, 7};
    // Set as a whole number but written as 2.0, because the field is real.
    r.periodTarget = 2;
    const Json body = toJson(r);
    // Key order is checked apart from the contents below, so a failure shows which of the two went
    // wrong.
    EXPECT_EQ(keysOf(body),
              (std::vector<std::string>{"id", "title", "description", "habit_kind",
                                        "schedule_type", "schedule_interval",
                                        "scheduled_weekdays", "period", "period_target",
                                        "goal_direction", "allow_multiple_per_day", "unit",
                                        "week_start", "color", "icon"}));
    // The week start is null here, while a habit read without one takes "monday": the request does
    // not fill in that default itself.
    EXPECT_EQ(body, Json::parse(R"({"id": "h9", "title": "Stretch", "description": null,
        "habit_kind": "boolean", "schedule_type": "weekdays", "schedule_interval": null,
        "scheduled_weekdays": [1, 7], "period": "day", "period_target": 2.0,
        "goal_direction": "at_least", "allow_multiple_per_day": false, "unit": null,
        "week_start": null, "color": null, "icon": null})"));
    CreateHabitRequest serverId = r;
    // Without an id the key is still sent, as null.
    serverId.id = std::nullopt;
    EXPECT_TRUE(toJson(serverId)["id"].is_null());
}

// One row of the update table: a change to apply to a prepared request and the keys it should add
// to the body.
struct HabitUpdateCase {
    const char *name;
    // Takes the request by reference and alters it in place. The rows below pass generic lambdas,
    // which bind to this signature.
    std::function<void(UpdateHabitRequest &)> set;
    const char *extra; // keys beyond the always-written ones, in order
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const HabitUpdateCase &c, std::ostream *os)
{
    *os << c.name;
}

// Empty fixture that only ties the test to its parameter type.
class HabitUpdateBody : public ::testing::TestWithParam<HabitUpdateCase> {};

// Each case builds the same base request, applies one change and compares the body with the base
// keys plus the extra ones. A change that should send nothing has an empty object as its extra.
TEST_P(HabitUpdateBody, AlwaysWrittenKeysThenSetFieldsThenClears)
{
    UpdateHabitRequest r;
    r.title = QStringLiteral("Read");
    r.expectedVersion = 3;
    GetParam().set(r);
    Json expected = Json::parse(R"({"title": "Read", "habit_kind": "boolean",
        "schedule_type": "daily", "period": "day", "period_target": 1.0,
        "goal_direction": "at_least", "allow_multiple_per_day": false, "expected_version": 3})");
    const Json extra = Json::parse(GetParam().extra);
    // The extra keys land at the end here, though toJson may place them in the middle;
    // schedule_interval, for example, comes right after schedule_type. That is why the comparison
    // below ignores order.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        expected[it.key()] = it.value();
    const Json body = toJson(r);
    // Contents here; the key order has its own test.
    EXPECT_TRUE(jsonDeepEquals(body, expected)) << body.dump() << "\n" << expected.dump();
}

// Optional fields of an update have three states. Left alone or assigned {}, the key is absent;
// given a value, it is sent; assigned cleared, it is sent as null. The closing lambda makes each
// row's name part of the test name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HabitUpdateBody,
    ::testing::Values(
        HabitUpdateCase{"nothingOptional", [](auto &) {}, "{}"},
        HabitUpdateCase{"noIntervalAndNoClearWritesNoIntervalKey",
                        [](auto &r) { r.scheduleInterval = {}; }, "{}"},
        HabitUpdateCase{"setFields",
                        [](auto &r) {
                            r.scheduleInterval = 3;
                            r.scheduledWeekdays = QList<qint64>{2, 4};
                            r.unit = QStringLiteral("pages");
                            r.color = QStringLiteral("green");
                            r.icon = QStringLiteral("book");
                        },
                        R"({"schedule_interval": 3, "scheduled_weekdays": [2, 4],
                            "unit": "pages", "color": "green", "icon": "book"})"},
        HabitUpdateCase{"clearUnitWinsOverAUnit",
                        [](auto &r) {
                            r.unit = QStringLiteral("pages");
                            // The later assignment replaces the earlier one completely, so the
                            // body has unit as null and no trace of "pages".
                            r.unit = cleared;
                        },
                        R"({"unit": null})"},
        HabitUpdateCase{"everyClear",
                        [](auto &r) {
                            r.scheduleInterval = cleared;
                            r.scheduledWeekdays = cleared;
                            r.unit = cleared;
                            r.color = cleared;
                            r.icon = cleared;
                        },
                        R"({"schedule_interval": null, "scheduled_weekdays": null, "unit": null,
                            "color": null, "icon": null})"},
        HabitUpdateCase{"neverSentFields",
                        [](auto &r) {
                            // Values set on these three fields are not written, so the body equals
                            // the base. The description is special: the next case shows that
                            // clearing it does send a null.
                            r.description = QStringLiteral("d");
                            r.weekStart = QStringLiteral("sunday");
                            r.sortOrder = 9;
                        },
                        "{}"},
        HabitUpdateCase{"aClearedDescriptionStillTravels",
                        [](auto &r) { r.description = cleared; }, R"({"description": null})"}),
    [](const auto &info) { return std::string(info.param.name); });

// Values that are set keep their place among the fixed keys, such as unit before expected_version,
// while a cleared field follows at the end, as icon does here.
TEST(HabitRequests, UpdateKeysKeepTheTableOrder)
{
    UpdateHabitRequest r;
    r.title = QStringLiteral("Read");
    r.unit = QStringLiteral("pages");
    r.scheduleInterval = 2;
    r.icon = cleared;
    EXPECT_EQ(keysOf(toJson(r)),
              (std::vector<std::string>{"title", "habit_kind", "schedule_type",
                                        "schedule_interval", "period", "period_target",
                                        "goal_direction", "allow_multiple_per_day", "unit",
                                        "expected_version", "icon"}));
}

TEST(HabitRequests, CheckinWritesBothKeys)
{
    // An empty check-in request sends null for both keys rather than an empty object, and a value
    // without a note still sends the note as null.
    EXPECT_EQ(toJson(CheckinRequest{}), Json::parse(R"({"value": null, "note": null})"));
    EXPECT_EQ(toJson(CheckinRequest{2.5, std::nullopt}),
              Json::parse(R"({"value": 2.5, "note": null})"));
}

// Covers the archived side of habitIsActive and the date arithmetic of habitDayWindow.
TEST(HabitHelpers, ActiveHabitsAndDayWindows)
{
    Habit archived = readBoth<Habit>(Json::parse(kMinimalHabit));
    archived.archivedAt = Timestamp::utc(2025, 2, 1);
    EXPECT_FALSE(habitIsActive(archived));

    struct Case {
        LocalDate today;
        int days;
        const char *from;
    };
    // The windows end on today and start 90, 181 and 90 days earlier. The dates are chosen to
    // cross a year's end each time, and the second also crosses 29 February 2024, so counting by
    // months or by fixed-length years would miss the expected start.
    for (const Case &c : {Case{LocalDate(2025, 3, 1), kHabitCheckinDays, "2024-12-01"},
                          Case{LocalDate(2024, 3, 31), kHabitHistoryDays, "2023-10-02"},
                          Case{LocalDate(2025, 1, 15), kHabitCheckinDays, "2024-10-17"}}) {
        const HabitDayWindow w = habitDayWindow(c.today, c.days);
        EXPECT_EQ(w.from.toKey(), QString::fromLatin1(c.from));
        EXPECT_EQ(w.to, c.today);
    }
}

} // namespace
