/*
 * Checks the JSON helpers in two groups, one for the free functions on Json values and one for
 * JsonText, which holds a body as text, as a tree or as both. Text goes in through tryParse or
 * Json::parse, and what comes out is compared as a tree, as dumped text or through the Qt
 * conversions. Where sharing matters, the tests compare addresses rather than values. Failures are
 * expected as an empty optional with a message from tryParse, and as a type_error from the list
 * conversion.
 */
#include "toolkit/json/json.h"
#include "toolkit/json/json_text.h"

#include <gtest/gtest.h>

#include <vector>

// GoogleTest finds this through argument-dependent lookup, so it has to stand in QString's own
// global namespace; inside the unnamed namespace below it would not be picked up.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace {

using toolkit::json::Json;

TEST(JsonTest, TryParseOfInvalidTextReturnsNoneWithMessage)
{
    // Covers empty input, cut-off text, a trailing comma, a missing value, extra text after a
    // complete value, a raw byte that is not UTF-8, and single quotes.
    const std::vector<std::string> invalid = {
        "", "{", "[1,]", "{\"a\":}", "nul", "{} trailing", "{\"a\": \"\xff\"}", "{'a': 1}",
    };
    for (const std::string &text : invalid) {
        SCOPED_TRACE(text);
        QString error;
        EXPECT_EQ(toolkit::json::tryParse(text, &error), std::nullopt);
        EXPECT_FALSE(error.isEmpty());

        QString bytesError;
        EXPECT_EQ(toolkit::json::tryParse(QByteArray::fromStdString(text), &bytesError), std::nullopt);
        EXPECT_FALSE(bytesError.isEmpty());

        // The error pointer is optional; leaving it out must not change the result.
        EXPECT_EQ(toolkit::json::tryParse(text), std::nullopt);
    }

    QString error;
    const auto parsed = toolkit::json::tryParse(std::string_view(R"({"a": [1, null]})"), &error);
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)["a"][0], 1);
    // A successful parse leaves the message empty.
    EXPECT_TRUE(error.isEmpty());
}

// Copying, printing and comparing a tree recurse once per level: text nested deeper than the
// limit is refused by the parse, whatever else it holds, and says why.
TEST(JsonTest, TryParseRefusesNestingDeeperThanTheLimit)
{
    // Builds nested lists: arrays(3) is [[[]]], so the depth equals the number of opening
    // brackets.
    const auto arrays = [](int depth) {
        return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
    };
    // The loop adds depth - 1 openers and the innermost {} is the last level: objects(3) is
    // {"a":{"a":{}}}.
    const auto objects = [](int depth) {
        std::string text;
        for (int i = 1; i < depth; ++i)
            text += R"({"a":)";
        return text + "{}" + std::string(std::size_t(depth - 1), '}');
    };
    const int limit = toolkit::json::kMaxDepth;
    ASSERT_EQ(limit, 512);
    // The siblings case wraps two lists of depth 511 in one more bracket. That makes 512 levels
    // but far more than 512 brackets, so the limit has to count open levels, not brackets seen.
    const struct {
        const char *what;
        std::string text;
        bool parses;
    } cases[] = {
        {"arrays at the limit", arrays(limit), true},
        {"arrays one past it", arrays(limit + 1), false},
        {"objects at the limit", objects(limit), true},
        {"objects one past it", objects(limit + 1), false},
        {"siblings each at the limit", "[" + arrays(limit - 1) + "," + arrays(limit - 1) + "]", true},
        {"100,000 deep", arrays(100000), false},
        {"100,000 deep and never closed", std::string(100000, '['), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const std::optional<Json> parsed = toolkit::json::tryParse(c.text, &error);
        EXPECT_EQ(parsed.has_value(), c.parses);
        // The unclosed input must report its depth too, so the limit has to trigger before the
        // parser reaches the end of the text.
        EXPECT_EQ(error, c.parses ? QString() : QStringLiteral("nested deeper than 512 levels"));
        EXPECT_EQ(toolkit::json::tryParse(QByteArray::fromStdString(c.text)).has_value(), c.parses);
    }
    // A caller may ask for less.
    QString error;
    EXPECT_TRUE(toolkit::json::tryParse(arrays(3), nullptr, 3));
    EXPECT_FALSE(toolkit::json::tryParse(arrays(3), &error, 2));
    EXPECT_EQ(error, QStringLiteral("nested deeper than 2 levels"));
}

TEST(JsonTest, DumpKeepsKeyOrder)
{
    // The keys are deliberately not alphabetical at any level, so a tree that sorts its keys would
    // fail here.
    const std::string text = R"({"zeta":1,"alpha":{"y":2,"b":3},"mid":[{"z":0,"a":0}]})";
    const auto parsed = toolkit::json::tryParse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(toolkit::json::dump(*parsed), text);

    Json built;
    // Indexing a null Json turns it into an object, and new keys are added at the end, so the
    // order of these statements is the order in the text.
    built["zeta"] = 1;
    built["alpha"]["y"] = 2;
    built["alpha"]["b"] = 3;
    built["mid"] = Json::array({Json{{"z", 0}, {"a", 0}}});
    EXPECT_EQ(toolkit::json::dump(built), text);
    EXPECT_EQ(toolkit::json::dumpBytes(built), QByteArray::fromStdString(text));
}

TEST(JsonTest, DumpReplacesInvalidUtf8InsteadOfThrowing)
{
    // The literal is split because a hex escape takes every hex digit that follows; without the
    // split, the b would become part of \xfe.
    const Json value = {{"ok", "fine"}, {"bad", std::string("a\xff\xfe" "b")}};
    std::string text;
    ASSERT_NO_THROW(text = toolkit::json::dump(value));
    // EF BF BD is U+FFFD, the replacement character, in UTF-8.
    EXPECT_NE(text.find("a\xEF\xBF\xBD"), std::string::npos) << text;
    EXPECT_NE(text.find("fine"), std::string::npos);
    EXPECT_TRUE(toolkit::json::tryParse(text)) << "the output must itself be valid";
    EXPECT_NO_THROW((void)toolkit::json::dumpBytes(value, 2));
}

TEST(JsonTest, MemberTreatsMissingAndNullAlike)
{
    const Json object = Json::parse(R"({"null": null, "false": false, "zero": 0, "empty": "",
                                        "list": [], "object": {}})");
    EXPECT_EQ(toolkit::json::member(object, "missing"), nullptr);
    EXPECT_EQ(toolkit::json::member(object, "null"), nullptr);
    for (const char *present : {"false", "zero", "empty", "list", "object"}) {
        SCOPED_TRACE(present);
        const Json *found = toolkit::json::member(object, present);
        ASSERT_NE(found, nullptr);
        // The result points into the object itself and is not a copy, so it is valid only as long
        // as the object is.
        EXPECT_EQ(found, &object.at(present));
    }
    // A value that is not an object has no members: "0" is not taken as an index, and a string is
    // not searched.
    EXPECT_EQ(toolkit::json::member(Json::array({1}), "0"), nullptr);
    EXPECT_EQ(toolkit::json::member(Json("text"), "text"), nullptr);
}

// The emoji lies outside the 16-bit range, so it is two units in a QString and four bytes in
// UTF-8; the quotes and the newline need escaping in JSON.
const QString kNonAscii = QStringLiteral("Grüße, 日本語, 🙂, \"quoted\"\n");

template<typename J>
void expectQStringRoundTrip()
{
    const J value = kNonAscii;
    EXPECT_EQ(value.template get<std::string>(), kNonAscii.toUtf8().toStdString()) << "stored as UTF-8";
    EXPECT_EQ(J::parse(value.dump()).template get<QString>(), kNonAscii);
}

TEST(JsonTest, QStringRoundTripsNonAsciiText)
{
    // The conversion has to work for the plain nlohmann type as well as for Json.
    expectQStringRoundTrip<Json>();
    expectQStringRoundTrip<nlohmann::json>();
}

TEST(JsonTest, QStringListRoundTripsNonAsciiText)
{
    // The null QString in the last list comes back as an empty one, which Qt treats as equal.
    const std::vector<QStringList> lists = {
        {},
        {kNonAscii},
        {QStringLiteral("a"), QString(), QStringLiteral("日本語"), QStringLiteral("🙂")},
    };
    for (const QStringList &list : lists) {
        SCOPED_TRACE(list.join(QLatin1Char('|')).toStdString());
        const Json value = {{"list", list}};
        ASSERT_TRUE(value["list"].is_array());
        EXPECT_EQ(value["list"].size(), size_t(list.size()));
        EXPECT_EQ(Json::parse(value.dump())["list"].get<QStringList>(), list);
    }
}

TEST(JsonTest, QStringListFromNonArrayThrows)
{
    for (const char *text : {"\"abc\"", "null", "1", "{\"a\": \"b\"}"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)Json::parse(text).get<QStringList>(), Json::type_error);
    }
    // One element of the wrong type fails the whole list; it is neither skipped nor converted.
    EXPECT_THROW((void)Json::parse("[\"a\", 1]").get<QStringList>(), Json::type_error);
}

} // namespace

namespace {

using toolkit::json::JsonText;

// A reply body: its tree comes from its text only when asked for, shared by every copy, and
// reads as the HTTP client always read bodies (empty is null, not JSON is the text itself).
TEST(JsonTextTest, TheTreeIsTheTextParsedOnceWhenAskedFor)
{
    struct Case {
        QByteArray text;
        Json tree;
    };
    const Case cases[] = {
        {"", Json()},
        {R"({"b":1,"a":[true,null]})", Json::parse(R"({"b":1,"a":[true,null]})")},
        {"Bad gateway", Json("Bad gateway")},
        {"{\"torn\":", Json("{\"torn\":")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const JsonText body(c.text);
        // The copy is made before anyone asks for the tree, so the two can only end up with the
        // same tree if they share the place where it is kept.
        const JsonText copy = body;
        EXPECT_TRUE(body.isText());
        EXPECT_EQ(body.text(), c.text);
        EXPECT_EQ(body.tree(), c.tree);
        EXPECT_EQ(&copy.tree(), &body.tree()); // parsed once, for every copy
    }
    // Key order survives the parse.
    EXPECT_EQ(JsonText(QByteArray(R"({"b":1,"a":2})")).tree().begin().key(), "b");
}

TEST(JsonTextTest, ABodyMadeFromATreeGivesItsTextWhenAsked)
{
    const JsonText body(Json{{"z", 1}, {"a", "x"}});
    EXPECT_FALSE(body.isText());
    EXPECT_EQ(body.text(), QByteArray(R"({"z":1,"a":"x"})"));
    EXPECT_EQ(body.view(), R"({"z":1,"a":"x"})");
    // A null tree counts as an empty body, matching empty text reading as null above.
    EXPECT_TRUE(JsonText(Json()).isEmpty());
    EXPECT_TRUE(JsonText().tree().is_null());
}

} // namespace
