/*
 * Holds parseCollection() to the result of Json::parse() for objects, member order included, and
 * requires an error text for whatever it refuses. The same checks run on short texts, on thousands
 * of members and on texts large enough to be split, where a cut in the wrong place or a lost
 * repeat would show. Copying a collection's members and dumping it one member a line are checked
 * for order and exact bytes.
 */
#include "app/core/storage/collection_json.h"

#include <gtest/gtest.h>

namespace storage_test {
namespace {

using storage::Json;
using storage::parseCollection;

TEST(CollectionJson, ParsesLikeTheOrdinaryParserKeepingOrder)
{
    const QByteArray cases[] = {
        R"({})",
        R"({"b":{"z":1,"a":[1,{"y":null,"x":[]}],"m":"é"},"a":{"k":-2.5e3,"t":true}})",
        R"({"1":{"id":"1","nested":{"deep":{"deeper":[[1],[2,3]]}}},"2":[],"3":"text"})",
    };
    for (const QByteArray &text : cases) {
        QString error;
        const std::optional<Json> parsed = parseCollection(text, &error);
        ASSERT_TRUE(parsed) << text.constData() << " " << error.toStdString();
        // Equal dumps mean equal member order as well as equal values.
        EXPECT_EQ(parsed->dump(), Json::parse(text.toStdString()).dump()) << text.constData();
    }
}

TEST(CollectionJson, RepeatedNamesReplaceInPlace)
{
    const std::optional<Json> parsed =
        parseCollection(R"({"a":{"x":1,"y":2,"x":3},"b":2,"a":{"x":4}})", nullptr);
    ASSERT_TRUE(parsed);
    // The second "a" replaces the whole value, so y is gone, yet it stays ahead of "b" where the
    // first one stood.
    EXPECT_EQ(parsed->dump(), R"({"a":{"x":4},"b":2})");
    const std::optional<Json> inner = parseCollection(R"({"a":{"x":1,"y":2,"x":3}})", nullptr);
    // The same rule one level down: x ends as 3 but keeps its place before y.
    EXPECT_EQ(inner->dump(), R"({"a":{"x":3,"y":2}})");
}

TEST(CollectionJson, AnythingButAnObjectIsRefused)
{
    // Besides values that are no object, this covers an object left open, text after a closed one,
    // and a byte that can never occur in UTF-8.
    const QByteArray cases[] = {"", "[]", "[1]", "1", "\"x\"", "null", R"({"a":1)",
                                R"({"a":1} x)", "{\"a\":\"\xff\"}"};
    for (const QByteArray &text : cases) {
        QString error;
        EXPECT_FALSE(parseCollection(text, &error)) << text.constData();
        EXPECT_FALSE(error.isEmpty()) << text.constData();
    }
}

TEST(CollectionJson, ManyMembersWithTrickyStringsAndRepeats)
{
    QByteArray text = " {";
    for (int i = 0; i < 3000; ++i) {
        // Names 0 to 499 come twice: i = 5 and i = 2505 both give "5", and the later id wins. The
        // quotes, commas and brackets inside the strings are there to mislead a scan that takes
        // them for structure.
        text += (i ? "," : "") + QByteArray("\"") + QByteArray::number(i % 2500)
            + R"(":{"id":")" + QByteArray::number(i)
            + R"(","t":"a, \"b\": {c} [d], e\\","n":[1,{"x":"}"}]})";
    }
    text += "} \n";
    QString error;
    const std::optional<Json> parsed = parseCollection(text, &error);
    ASSERT_TRUE(parsed) << error.toStdString();
    EXPECT_EQ(parsed->size(), 2500u); // a repeated name replaces the member in its place
    EXPECT_EQ(parsed->dump(), Json::parse(text.toStdString()).dump());
    EXPECT_EQ((*parsed)["5"]["id"], "2505");
}

// Large enough to be parsed in pieces on several threads.
QByteArray largeCollection(int members, int distinctNames)
{
    QByteArray text = "\n {";
    for (int i = 0; i < members; ++i) {
        // Names start over at i = distinctNames: with 9000 of them, member 9000 is named "0"
        // again. In every seventh member "z" ends in an escaped backslash right before its closing
        // quote, so a scan that took that quote for an escaped one would run past the end of the
        // string.
        text += (i ? " ,\n" : "") + QByteArray("\"") + QByteArray::number(i % distinctNames)
            + R"(":{"id":")" + QByteArray::number(i)
            + R"(","t":"a, \"b\": {c} [d], e\\","u":"\u00e9\ud83d\ude00","n":[1,{"x":"}],"}],)"
            + R"("z":")" + QByteArray(i % 7 == 0 ? "\\\\" : ",") + R"("})";
    }
    text += "}\t";
    return text;
}

TEST(CollectionJson, LargeCollectionsParseLikeTheOrdinaryParser)
{
    struct Case {
        const char *name;
        int members;
        int distinctNames;
    };
    const Case cases[] = {
        {"distinct names", 12000, 12000},
        // Repeats far apart land in different pieces and must still replace in place.
        {"repeated names", 12000, 9000},
    };
    for (const Case &c : cases) {
        const QByteArray text = largeCollection(c.members, c.distinctNames);
        // Keeps the text above 524288 bytes, so that shortening the members cannot quietly turn
        // this into another test of small texts.
        ASSERT_GT(text.size(), 1024 * 1024 / 2) << c.name;
        QString error;
        const std::optional<Json> parsed = parseCollection(text, &error);
        ASSERT_TRUE(parsed) << c.name << " " << error.toStdString();
        EXPECT_EQ(parsed->size(), std::size_t(c.distinctNames)) << c.name;
        EXPECT_EQ(parsed->dump(), Json::parse(text.toStdString()).dump()) << c.name;
    }
}

TEST(CollectionJson, LargeMalformedCollectionsAreRefused)
{
    const QByteArray good = largeCollection(12000, 12000);
    // With the colon, the pattern matches only the member's name, since the id "6000" is followed
    // by a comma. The position is that of the opening quote, so text inserted there stands between
    // two members.
    const qsizetype middle = good.indexOf("\"6000\":");
    ASSERT_GT(middle, 0);
    struct Case {
        const char *name;
        QByteArray text;
    };
    // Each text has one error in an otherwise good collection, at its start, middle or end, so the
    // error may lie in any piece of a split text.
    const Case cases[] = {
        {"trailing comma", good.left(good.lastIndexOf('}')) + ",}"},
        {"leading comma", "{," + good.mid(good.indexOf('{') + 1)},
        {"double comma", good.left(middle) + "," + good.mid(middle)},
        {"unclosed", good.left(good.lastIndexOf('}'))},
        {"unbalanced inside", good.left(middle) + "\"x\":{]," + good.mid(middle)},
        {"text after", good + "x"},
        {"member without value", good.left(middle) + "\"x\"," + good.mid(middle)},
        {"bad byte in a string", good.left(middle) + "\"x\":\"\xff\"," + good.mid(middle)},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(parseCollection(c.text, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(CollectionJson, CopiedMembersKeepTheirOrderAtEverySize)
{
    // Around the size from which the copy is split across threads, and uneven slices.
    for (const int count : {0, 1, 1999, 2000, 2001, 10007}) {
        storage::CollectionBuilder builder;
        // Names are set from count down to 1, so for the larger counts a copy that came back
        // sorted by number or by text would not match.
        for (int i = count; i > 0; --i)
            builder.set(std::to_string(i), Json{{"id", i}, {"t", std::string(20, char('a' + i % 26))}});
        const Json collection = builder.take();
        const QList<Json> rows = storage::copyMembers(collection);
        // The sizes must agree before the loop below indexes rows in step with the collection.
        ASSERT_EQ(rows.size(), count);
        qsizetype i = 0;
        for (const auto &member : collection.items())
            ASSERT_EQ(rows[i++], member.value()) << count;
    }
    // An array is no collection and yields no rows, even though it has elements.
    EXPECT_TRUE(storage::copyMembers(Json::array({1, 2})).isEmpty());
}

// Written one member a line, with no other line end: readers cut the text there.
TEST(CollectionJson, DumpsOneMemberALine)
{
    const Json collection = Json::parse(R"({"a":{"t":"line\nend","n":[1,{"x":2}]},"b":{},"c":3})");
    const QByteArray text = storage::dumpCollection(collection);
    // The line end inside "t" is written as a backslash and an n, so the real line ends are only
    // those around members. Nested values stay on their member's line.
    EXPECT_EQ(text, QByteArray("{\n\"a\":{\"t\":\"line\\nend\",\"n\":[1,{\"x\":2}]},\n\"b\":{},\n\"c\":3\n}"));
    EXPECT_EQ(parseCollection(text, nullptr), collection);
    // With no members there are no line ends either.
    EXPECT_EQ(storage::dumpCollection(Json::object()), QByteArray("{}"));
}

} // namespace
} // namespace storage_test
