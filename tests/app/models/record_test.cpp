// The shared record rules, on a small record of every field type.
#include "app/models/record.h"

#include "app/models/enums/task_priority.h"
#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

#include <functional>

using namespace models;

namespace {

// Members become JSON only through the table in fields(), whose order is also the order of written
// keys and printed fields. A member added to the struct but not to the table would still count in
// the defaulted equality.
struct Sample {
    QString id;
    std::optional<QString> note;
    qint64 count = 0;
    // A default other than zero, so a test can tell "default kept" from "read as zero".
    double ratio = 1.5;
    bool flag = false;
    std::optional<Timestamp> at;
    TaskPriority priority = TaskPriority::none;
    QList<qint64> numbers;
    QMap<QString, qint64> totals;
    JsonValue extra;
    std::optional<QString> token;

    static constexpr std::string_view kRecordName = "Sample";
    static constexpr auto fields()
    {
        // Only id is required; the others fall back to their member defaults. The token combines
        // two flags: it prints as redacted, and its key is written only when it has a value.
        return FieldTable{field("id", &Sample::id, kRequired), field("note", &Sample::note),
                          field("count", &Sample::count), field("ratio", &Sample::ratio),
                          field("flag", &Sample::flag), field("at", &Sample::at),
                          field("priority", &Sample::priority), field("numbers", &Sample::numbers),
                          field("totals", &Sample::totals), field("extra", &Sample::extra),
                          field("token", &Sample::token, kSecret | kWhenSet)};
    }
    friend bool operator==(const Sample &, const Sample &) = default;
};

// An update request: patch fields beside a plain optional one.
struct SampleChange {
    // A plain optional has two states, so this field can be set or left out but cannot ask for a
    // clear. The Patch fields add that third state.
    std::optional<QString> title;
    Patch<QString> note;
    Patch<qint64> count;
    Patch<Timestamp> day;
    Patch<QString> pin;
    Patch<QString> parent;
    Patch<QString> place; // cleared by any change of the parent
    Patch<qint64> span;   // cleared by a cleared parent
    Patch<QString> token;

    static constexpr std::string_view kRecordName = "SampleChange";
    // Turns the day into a date key such as "2024-03-14", dropping the time of day, or into null
    // when there is none. It has the shape convertedField takes: an optional value in, Json out.
    static Json writeDay(const std::optional<Timestamp> &day)
    {
        return day ? Json(LocalDate::of(*day).toKey().toStdString()) : Json(nullptr);
    }
    static constexpr auto fields()
    {
        using R = SampleChange;
        // The two followers differ in their flags: a set parent clears place but leaves span
        // alone, while a cleared parent clears both. With kClearOnly, a value given to pin is not
        // written; only its clear is.
        return FieldTable{
            field("title", &R::title, kWhenSet),
            field("note", &R::note),
            field("count", &R::count),
            convertedField("day", &R::day, &R::writeDay),
            field("pin", &R::pin, kClearOnly),
            field("parent", &R::parent),
            field("place", &R::place).clearedWith<&R::parent>(kLeaderCleared | kLeaderSet),
            field("span", &R::span).clearedWith<&R::parent>(kLeaderCleared),
            field("token", &R::token, kSecret),
        };
    }
    friend bool operator==(const SampleChange &, const SampleChange &) = default;
};

// The same shape with every clear after every value.
struct SampleClearsLast {
    Patch<QString> first;
    // Not a patch, so it is written in every body. It shows where a plain value lands relative to
    // the clears.
    qint64 always = 1;
    Patch<QString> second;
    Patch<QString> third;

    static constexpr std::string_view kRecordName = "SampleClearsLast";
    static constexpr bool kClearsLast = true;
    static constexpr auto fields()
    {
        using R = SampleClearsLast;
        // The table mixes patches around the plain field, so moving the clears to the end visibly
        // changes the key order.
        return FieldTable{field("first", &R::first), field("always", &R::always),
                          field("second", &R::second), field("third", &R::third)};
    }
    friend bool operator==(const SampleClearsLast &, const SampleClearsLast &) = default;
};

Json parse(const char *text)
{
    return Json::parse(text);
}

TEST(RecordRules, KeysAreSnakeCaseOfFieldNames)
{
    // Checked while compiling, so a wrong conversion breaks the build instead of failing a test
    // run. Each capital becomes an underscore and its small letter, as in recurrenceMonthDay to
    // recurrence_month_day.
    static_assert(snakeCase("descriptionDelta").view() == "description_delta");
    static_assert(snakeCase("recurrenceMonthDay").view() == "recurrence_month_day");
    static_assert(snakeCase("id").view() == "id");
}

TEST(RecordRules, MissingAndNullReadAlikeAndDefaultsApply)
{
    // The first text leaves the keys out and the second sends them as null; both must give the
    // same record, so null never overwrites a default. For ratio that means 1.5, not 0.
    for (const char *text : {R"({"id": "s1"})",
                             R"({"id": "s1", "note": null, "count": null, "ratio": null,
                                 "flag": null, "at": null, "priority": null, "numbers": null})"}) {
        const Sample s = fromJson<Sample>(parse(text));
        EXPECT_EQ(s.note, std::nullopt);
        EXPECT_EQ(s.count, 0);
        EXPECT_EQ(s.ratio, 1.5);
        EXPECT_FALSE(s.flag);
        EXPECT_EQ(s.priority, TaskPriority::none);
        EXPECT_TRUE(s.numbers.isEmpty());
    }
}

TEST(RecordRules, WholeNumbersDropTheirFractionAndMustFit)
{
    // The fraction is cut towards zero, so -2.9 gives -2, not -3. The limits of qint64 are
    // accepted exactly, and one above the upper limit is refused rather than wrapped or clamped. A
    // quoted number and a boolean are not converted.
    const std::vector<std::pair<const char *, std::optional<qint64>>> cases = {
        {"2.9", 2}, {"-2.9", -2}, {"7", 7}, {"-9223372036854775808", INT64_MIN},
        {"9223372036854775807", INT64_MAX}, {"9223372036854775808", std::nullopt},
        {"1e19", std::nullopt}, {"1e300", std::nullopt}, {"-1e300", std::nullopt},
        {"\"3\"", std::nullopt}, {"true", std::nullopt}};
    for (const auto &[number, expected] : cases) {
        // The number is pasted in as text, so the JSON parser sees the digits as written and they
        // are not first rounded through a C++ double.
        const std::string text = std::string(R"({"id": "s", "count": )") + number + "}";
        QString error;
        const auto s = tryFromJson<Sample>(Json::parse(text), &error);
        if (expected) {
            ASSERT_TRUE(s) << number << ": " << error.toStdString();
            EXPECT_EQ(s->count, *expected) << number;
        } else {
            EXPECT_FALSE(s) << number;
            // The message has to name the field, since a failed read returns no record to inspect.
            EXPECT_TRUE(error.contains(QStringLiteral("count"))) << error.toStdString();
        }
    }
}

TEST(RecordRules, WrongTypesFailTheWholeRead)
{
    // Covers near misses as well as plain mismatches: 1 is not taken for true, "soon" is a string
    // but no timestamp, and one bad item fails the whole list. The last two texts are not objects
    // at all.
    for (const char *text :
         {R"({"id": 5})", R"({"id": "s", "flag": 1})", R"({"id": "s", "note": []})",
          R"({"id": "s", "at": 12})", R"({"id": "s", "at": "soon"})",
          R"({"id": "s", "numbers": [1, "2"]})", R"({"id": "s", "numbers": 1})",
          R"({"id": "s", "totals": []})", R"([])", R"("s")"}) {
        EXPECT_FALSE(tryFromJson<Sample>(parse(text))) << text;
    }
}

TEST(RecordRules, AbsurdlyNestedValuesFailTheRead)
{
    // Builds arrays inside arrays in the free-form field: a depth of 3 gives "extra": [[[]]].
    const auto nested = [](int depth) {
        return std::string(R"({"id": "s", "extra": )") + std::string(size_t(depth), '[')
               + std::string(size_t(depth), ']') + "}";
    };
    // The accepted depth ends somewhere between 100 and 5000. Json::parse runs outside tryFromJson
    // and has to accept both texts, so the refusal comes from the record read itself.
    EXPECT_TRUE(tryFromJson<Sample>(Json::parse(nested(100))));
    EXPECT_FALSE(tryFromJson<Sample>(Json::parse(nested(5000))));
}

TEST(RecordRules, EnumTextOutsideTheTableFailsWithItsMessage)
{
    QString error;
    // The error is compared as a whole: it quotes the rejected text and lists the accepted ones,
    // without the record and field name that a number error starts with.
    EXPECT_FALSE(tryFromJson<Sample>(parse(R"({"id": "s", "priority": "urgent"})"), &error));
    EXPECT_EQ(error, QStringLiteral(
                         "`urgent` is not one of the supported values: none, low, medium, high"));
}

TEST(RecordRules, PrintedForm)
{
    // Each value exercises one printing rule: a whole real keeps its ".0", milliseconds are padded
    // to three digits, an enum carries its type name, and texts stand without quotes even inside
    // nested JSON.
    Sample s;
    s.id = QStringLiteral("s1");
    s.count = 3;
    s.ratio = 2.0;
    s.at = Timestamp::utc(2024, 3, 10, 9, 0, 0, 5);
    s.priority = TaskPriority::high;
    s.numbers = {1, 2};
    s.totals = {{QStringLiteral("a"), 1}};
    s.extra = JsonValue(parse(R"({"k": [1, "x", null]})"));
    s.token = QStringLiteral("secret-token");
    EXPECT_EQ(toString(s),
              QStringLiteral("Sample(id: s1, note: null, count: 3, ratio: 2.0, flag: false, "
                             "at: 2024-03-10 09:00:00.005Z, priority: TaskPriority.high, "
                             "numbers: [1, 2], totals: {a: 1}, extra: {k: [1, x, null]}, "
                             "token: <redacted>)"));
    // The comma belongs to the match, so a longer form such as 0.10000000000000001 would not pass.
    s.ratio = 0.1;
    EXPECT_TRUE(toString(s).contains(QStringLiteral("ratio: 0.1,")));
}

TEST(RecordRules, EqualityAndHashAgree)
{
    // The two texts differ only in the key order inside extra. Since such values compare equal,
    // the hash must not depend on that order either, or equal records could land in different hash
    // buckets.
    Sample a = fromJson<Sample>(parse(R"({"id": "s", "numbers": [1, 2], "extra": {"x": 1, "y": 2}})"));
    Sample b = fromJson<Sample>(parse(R"({"id": "s", "numbers": [1, 2], "extra": {"y": 2, "x": 1}})"));
    EXPECT_EQ(a, b) << "object keys in another order are the same map";
    EXPECT_EQ(hashRecord(a), hashRecord(b));
    Sample c = a;
    EXPECT_EQ(c, a);
    EXPECT_EQ(hashRecord(c), hashRecord(a));
    // For lists the order does count: [2, 1] is another value than [1, 2].
    c.numbers = {2, 1};
    EXPECT_NE(c, a);
    EXPECT_NE(hashRecord(c), hashRecord(a));
    Sample d = a;
    // Qt treats a null QString and an empty one as equal, but the optional around it now holds a
    // value, and that alone separates it from nullopt.
    d.note = QString(); // an empty text is not none
    EXPECT_NE(d, a);
}

TEST(RecordRules, WriterEmitsEveryKeyInOrderAndReadsBackEqual)
{
    Sample s;
    s.id = QStringLiteral("s1");
    // The last two arguments are milliseconds and microseconds: 6 and 7 are written as the
    // fraction .006007, so neither part may be dropped.
    s.at = Timestamp::utc(2024, 1, 2, 3, 4, 5, 6, 7);
    s.extra = JsonValue(parse(R"({"b": 1, "a": 2})"));
    const Json written = toJson(s);
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it)
        keys.push_back(it.key());
    // Ten keys for eleven fields. The empty note is still written, as null, and only the when-set
    // token disappears.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "note", "count", "ratio", "flag", "at",
                                              "priority", "numbers", "totals", "extra"}))
        << "a when-set field without a value is left out";
    EXPECT_EQ(written["at"], "2024-01-02T03:04:05.006007Z");
    EXPECT_EQ(fromJson<Sample>(Json::parse(encode(s))), s);
}

TEST(PatchFields, AbsentReadsAsKeptNullAsClearedAndAValueAsSet)
{
    // All three states in one read: note is null and so cleared, count is present and so set even
    // though it is 0, and day is absent and so kept.
    const auto r = fromJson<SampleChange>(parse(R"({"note": null, "count": 0, "title": "T"})"));
    EXPECT_TRUE(r.note.isCleared());
    EXPECT_TRUE(r.count.isSet());
    EXPECT_EQ(r.count.value(), 0);
    EXPECT_TRUE(r.day.isKept());
    EXPECT_EQ(r.title, QStringLiteral("T"));

    QString error;
    EXPECT_FALSE(tryFromJson<SampleChange>(parse(R"({"count": "3"})"), &error));
    // The prefix gives record and field, which locates the fault when several fields could have
    // failed.
    EXPECT_TRUE(error.startsWith(QStringLiteral("SampleChange.count: expected a number")))
        << error.toStdString();

    // Kept, cleared and set each come back as they were written.
    SampleChange each;
    each.note = QString(); // an empty text is set, not cleared
    each.count = cleared;
    each.token = QStringLiteral("t");
    // The untouched fields must come back as kept, which works because they are not written at
    // all; a null in their place would read as a clear. The secret token survives as well, since
    // redaction applies to printing and not to the JSON.
    EXPECT_EQ(fromJson<SampleChange>(toJson(each)), each);
}

// `set` is applied to a fresh SampleChange, so a row describes its whole change and cannot inherit
// anything from the row before it.
struct PatchWriteCase {
    const char *name;
    std::function<void(SampleChange &)> set;
    const char *body;
};

TEST(PatchFields, WrittenOnlyWhenTheyChangeNullWhenCleared)
{
    const std::vector<PatchWriteCase> cases = {
        {"nothing", [](auto &) {}, "{}"},
        {"setAndCleared",
         [](auto &r) {
             // Set in the reverse of the table's order; the body still comes out as title, note,
             // count.
             r.count = cleared;
             r.note = QStringLiteral("n");
             r.title = QStringLiteral("T");
         },
         R"({"title": "T", "note": "n", "count": null})"},
        {"zeroIsAValue", [](auto &r) { r.count = 0; }, R"({"count": 0})"},
        {"aLaterClearReplacesTheValue",
         [](auto &r) {
             // A patch holds one state, so the last assignment wins and no trace of "n" reaches
             // the body.
             r.note = QStringLiteral("n");
             r.note = cleared;
         },
         R"({"note": null})"},
        {"keptAgain",
         [](auto &r) {
             r.note = cleared;
             // Assigning {} returns the field to kept, which withdraws the earlier clear and
             // leaves the body empty.
             r.note = {};
         },
         "{}"},
        {"convertedValue", [](auto &r) { r.day = Timestamp::local(2024, 3, 14, 9); },
         R"({"day": "2024-03-14"})"},
        {"convertedClear", [](auto &r) { r.day = cleared; }, R"({"day": null})"},
        {"clearOnlyValueStaysOut", [](auto &r) { r.pin = QStringLiteral("p"); }, "{}"},
        {"clearOnlyClearTravels", [](auto &r) { r.pin = cleared; }, R"({"pin": null})"},
        {"leaderSetClearsOneFollower", [](auto &r) { r.parent = QStringLiteral("p"); },
         R"({"parent": "p", "place": null})"},
        {"leaderClearedClearsBoth", [](auto &r) { r.parent = cleared; },
         R"({"parent": null, "place": null, "span": null})"},
        {"aFollowersOwnChangeWins",
         [](auto &r) {
             // The cleared parent would null both followers, but each has a value of its own, and
             // that is what gets written.
             r.parent = cleared;
             r.place = QStringLiteral("q");
             r.span = 5;
         },
         R"({"parent": null, "place": "q", "span": 5})"},
        {"followersAloneDoNotMoveTheLeader", [](auto &r) { r.place = cleared; r.span = 2; },
         R"({"place": null, "span": 2})"},
    };
    for (const PatchWriteCase &c : cases) {
        SampleChange r;
        c.set(r);
        const Json body = toJson(r);
        // Keys are compared first and separately, so a wrong order or an extra key shows up as
        // such before the values are compared.
        EXPECT_EQ(record_checks::keysOf(body), record_checks::keysOf(parse(c.body))) << c.name;
        EXPECT_EQ(body, parse(c.body)) << c.name << ": " << body.dump();
    }
}

TEST(PatchFields, ARecordMayWriteItsClearsAfterItsValues)
{
    SampleClearsLast r;
    // Fields are changed from last to first so that neither group can owe its order to the
    // assignments. Values come out in table order (always, second), then the clears, also in table
    // order (first, third).
    r.third = cleared;
    r.second = QStringLiteral("s");
    r.first = cleared;
    const Json body = toJson(r);
    EXPECT_EQ(record_checks::keysOf(body),
              (std::vector<std::string>{"always", "second", "first", "third"}))
        << body.dump();
    // Moving a clear to the end must not change what it says: the key is there and its value is
    // null.
    EXPECT_TRUE(body["first"].is_null());
}

TEST(PatchFields, EqualityHashAndPrintedFormTellTheThreeApart)
{
    SampleChange kept;
    SampleChange clearedNote = kept;
    clearedNote.note = cleared;
    SampleChange emptyNote = kept;
    emptyNote.note = QString();
    // The three records differ only in the state of note. The loops compare all nine ordered
    // pairs: the three with i == j must be equal, and the other six must differ in both equality
    // and hash.
    const std::vector<SampleChange> all = {kept, clearedNote, emptyNote};
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = 0; j < all.size(); ++j) {
            EXPECT_EQ(all[i] == all[j], i == j) << i << " " << j;
            if (i != j) {
                EXPECT_NE(hashRecord(all[i]), hashRecord(all[j])) << i << " " << j;
            }
        }
    // A copy must hash the same, which rules out a hash that differs merely because it is taken
    // from another object.
    SampleChange again = clearedNote;
    EXPECT_EQ(hashRecord(again), hashRecord(clearedNote));

    // The plain optional title prints null when empty, while patches print "kept", "cleared" or
    // their value. The token is set here, and its text must still not appear.
    SampleChange printed;
    printed.note = cleared;
    printed.count = 3;
    printed.token = QStringLiteral("secret-token");
    EXPECT_EQ(toString(printed),
              QStringLiteral("SampleChange(title: null, note: cleared, count: 3, day: kept, "
                             "pin: kept, parent: kept, place: kept, span: kept, "
                             "token: <redacted>)"));
}

} // namespace
