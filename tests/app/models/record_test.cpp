// The shared record rules, on a small record of every field type.
#include "app/models/record.h"

#include "app/models/enums/task_priority.h"

#include <gtest/gtest.h>

using namespace models;

namespace {

struct Sample {
    QString id;
    std::optional<QString> note;
    qint64 count = 0;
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
        return std::tuple{field("id", &Sample::id, kRequired), field("note", &Sample::note),
                          field("count", &Sample::count), field("ratio", &Sample::ratio),
                          field("flag", &Sample::flag), field("at", &Sample::at),
                          field("priority", &Sample::priority), field("numbers", &Sample::numbers),
                          field("totals", &Sample::totals), field("extra", &Sample::extra),
                          field("token", &Sample::token, kSecret | kWhenSet)};
    }
    friend bool operator==(const Sample &, const Sample &) = default;
};

Json parse(const char *text)
{
    return Json::parse(text);
}

TEST(RecordRules, KeysAreSnakeCaseOfFieldNames)
{
    static_assert(snakeCase("descriptionDelta").view() == "description_delta");
    static_assert(snakeCase("recurrenceMonthDay").view() == "recurrence_month_day");
    static_assert(snakeCase("id").view() == "id");
}

TEST(RecordRules, MissingAndNullReadAlikeAndDefaultsApply)
{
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
    const std::vector<std::pair<const char *, std::optional<qint64>>> cases = {
        {"2.9", 2}, {"-2.9", -2}, {"7", 7}, {"-9223372036854775808", INT64_MIN},
        {"9223372036854775807", INT64_MAX}, {"9223372036854775808", std::nullopt},
        {"1e19", std::nullopt}, {"1e300", std::nullopt}, {"-1e300", std::nullopt},
        {"\"3\"", std::nullopt}, {"true", std::nullopt}};
    for (const auto &[number, expected] : cases) {
        const std::string text = std::string(R"({"id": "s", "count": )") + number + "}";
        QString error;
        const auto s = tryFromJson<Sample>(Json::parse(text), &error);
        if (expected) {
            ASSERT_TRUE(s) << number << ": " << error.toStdString();
            EXPECT_EQ(s->count, *expected) << number;
        } else {
            EXPECT_FALSE(s) << number;
            EXPECT_TRUE(error.contains(QStringLiteral("count"))) << error.toStdString();
        }
    }
}

TEST(RecordRules, WrongTypesFailTheWholeRead)
{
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
    const auto nested = [](int depth) {
        return std::string(R"({"id": "s", "extra": )") + std::string(size_t(depth), '[')
               + std::string(size_t(depth), ']') + "}";
    };
    EXPECT_TRUE(tryFromJson<Sample>(Json::parse(nested(100))));
    EXPECT_FALSE(tryFromJson<Sample>(Json::parse(nested(5000))));
}

TEST(RecordRules, EnumTextOutsideTheTableFailsWithItsMessage)
{
    QString error;
    EXPECT_FALSE(tryFromJson<Sample>(parse(R"({"id": "s", "priority": "urgent"})"), &error));
    EXPECT_EQ(error, QStringLiteral(
                         "`urgent` is not one of the supported values: none, low, medium, high"));
}

TEST(RecordRules, PrintedForm)
{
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
    s.ratio = 0.1;
    EXPECT_TRUE(toString(s).contains(QStringLiteral("ratio: 0.1,")));
}

TEST(RecordRules, EqualityAndHashAgree)
{
    Sample a = fromJson<Sample>(parse(R"({"id": "s", "numbers": [1, 2], "extra": {"x": 1, "y": 2}})"));
    Sample b = fromJson<Sample>(parse(R"({"id": "s", "numbers": [1, 2], "extra": {"y": 2, "x": 1}})"));
    EXPECT_EQ(a, b) << "object keys in another order are the same map";
    EXPECT_EQ(hashRecord(a), hashRecord(b));
    Sample c = a;
    EXPECT_EQ(c, a);
    EXPECT_EQ(hashRecord(c), hashRecord(a));
    c.numbers = {2, 1};
    EXPECT_NE(c, a);
    EXPECT_NE(hashRecord(c), hashRecord(a));
    Sample d = a;
    d.note = QString(); // an empty text is not none
    EXPECT_NE(d, a);
}

TEST(RecordRules, WriterEmitsEveryKeyInOrderAndReadsBackEqual)
{
    Sample s;
    s.id = QStringLiteral("s1");
    s.at = Timestamp::utc(2024, 1, 2, 3, 4, 5, 6, 7);
    s.extra = JsonValue(parse(R"({"b": 1, "a": 2})"));
    const Json written = toJson(s);
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "note", "count", "ratio", "flag", "at",
                                              "priority", "numbers", "totals", "extra"}))
        << "a when-set field without a value is left out";
    EXPECT_EQ(written["at"], "2024-01-02T03:04:05.006007Z");
    EXPECT_EQ(fromJson<Sample>(Json::parse(encode(s))), s);
}

} // namespace
