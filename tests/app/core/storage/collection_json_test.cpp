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
        EXPECT_EQ(parsed->dump(), Json::parse(text.toStdString()).dump()) << text.constData();
    }
}

TEST(CollectionJson, RepeatedNamesReplaceInPlace)
{
    const std::optional<Json> parsed =
        parseCollection(R"({"a":{"x":1,"y":2,"x":3},"b":2,"a":{"x":4}})", nullptr);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->dump(), R"({"a":{"x":4},"b":2})");
    const std::optional<Json> inner = parseCollection(R"({"a":{"x":1,"y":2,"x":3}})", nullptr);
    EXPECT_EQ(inner->dump(), R"({"a":{"x":3,"y":2}})");
}

TEST(CollectionJson, AnythingButAnObjectIsRefused)
{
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

} // namespace
} // namespace storage_test
