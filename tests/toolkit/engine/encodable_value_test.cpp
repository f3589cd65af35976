/*
 * Pins how EncodableValue chooses its type from a C++ value, what its accessors give on the wrong
 * type, how it compares, how it serves as a map key and how it prints. The values are built
 * directly, with no codec in between. The equality checked here is also what the codec and channel
 * tests rest on when they compare a decoded value with the one that was sent.
 */
#include "tests/toolkit/engine/encodable_value_printer.h"
#include "toolkit/engine/encodable_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace toolkit::engine {
namespace {

using Type = EncodableValue::Type;

TEST(EncodableValueTest, ConstructorsPickTheIntendedType)
{
    struct Case {
        const char *name;
        EncodableValue value;
        Type type;
    };
    // The literal row guards overload choice: in C++ a const char pointer converts to bool by a
    // built-in conversion, which ranks ahead of a user-defined one through QString, so text could
    // end up as Bool.
    const Case cases[] = {
        {"default", EncodableValue(), Type::Null},
        {"nullptr", EncodableValue(nullptr), Type::Null},
        {"bool", EncodableValue(true), Type::Bool},
        {"int", EncodableValue(7), Type::Int},
        {"unsigned", EncodableValue(7u), Type::Int},
        {"long", EncodableValue(7L), Type::Int},
        {"long long", EncodableValue(7LL), Type::Int},
        {"double", EncodableValue(7.0), Type::Double},
        {"float", EncodableValue(7.0f), Type::Double},
        {"literal", EncodableValue("text"), Type::String},
        {"QString", EncodableValue(QStringLiteral("text")), Type::String},
        {"QByteArray", EncodableValue(QByteArray("\x01", 1)), Type::Bytes},
        {"list", EncodableValue(EncodableList{1, "a"}), Type::List},
        {"map", EncodableValue(EncodableMap{{"a", 1}}), Type::Map},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.type(), c.type);
    }
}

TEST(EncodableValueTest, AccessorsOfAnotherTypeGiveEmptyValues)
{
    // The text looks like a number on purpose: accessors do not parse or convert, so "5" gives 0
    // from toInt().
    const EncodableValue text("5");
    EXPECT_EQ(text.toInt(), 0);
    EXPECT_FALSE(text.toBool());
    EXPECT_TRUE(text.toList().empty());
    EXPECT_TRUE(text.toMap().empty());
    EXPECT_EQ(EncodableValue(5).toString(), QString());
    EXPECT_EQ(EncodableValue(5).toDouble(), 0.0);
    // The lowest 64-bit value must come back whole, which a path through 32 bits would not manage.
    EXPECT_EQ(EncodableValue(std::numeric_limits<std::int64_t>::min()).toInt(),
              std::numeric_limits<std::int64_t>::min());
}

TEST(EncodableValueTest, EqualityIsDeepAndTypeStrict)
{
    const EncodableValue a(EncodableMap{{"list", EncodableList{1, 2.5, "x"}}, {"n", nullptr}});
    // The same entries in another order: equality must not depend on how the map was filled.
    const EncodableValue same(EncodableMap{{"n", nullptr}, {"list", EncodableList{1, 2.5, "x"}}});
    const EncodableValue nestedDiffers(
        EncodableMap{{"list", EncodableList{1, 2.5, "y"}}, {"n", nullptr}});
    EXPECT_EQ(a, same);
    EXPECT_NE(a, nestedDiffers);
    EXPECT_NE(EncodableValue(1), EncodableValue(1.0));
    EXPECT_NE(EncodableValue(1), EncodableValue(true));
    EXPECT_NE(EncodableValue("1"), EncodableValue(QByteArray("1")));
    // Both lines differ from the == of plain doubles, where NaN is unequal to itself and 0.0
    // equals -0.0. The codec's round trips of NaN and negative zero need this stricter comparison
    // to mean anything.
    EXPECT_EQ(EncodableValue(std::nan("")), EncodableValue(std::nan("")));
    EXPECT_NE(EncodableValue(0.0), EncodableValue(-0.0));
}

TEST(EncodableValueTest, MapKeysOfDifferentTypesStayApart)
{
    EncodableMap map;
    map[1] = "int";
    map[1.0] = "double";
    map["1"] = "text";
    map[EncodableList{1}] = "list";
    // Overwrites the entry of the first line, so five assignments leave four keys.
    map[1] = "int again";
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(map.at(1), EncodableValue("int again"));
    EXPECT_EQ(map.at("1"), EncodableValue("text"));
    EXPECT_EQ(map.at(EncodableList{1}), EncodableValue("list"));
}

TEST(EncodableValueTest, DebugStringShowsTypesApart)
{
    const EncodableValue value(EncodableList{nullptr, true, 1, 1.0, 2.5, "say \"hi\"",
                                             QByteArray("\x01\xff", 2), QByteArray(),
                                             EncodableMap{{"k", EncodableList{}}}});
    EXPECT_EQ(value.toDebugString(),
              QStringLiteral(R"([null, true, 1, 1.0, 2.5, "say \"hi\"", <bytes 01 ff>, <bytes>, )"
                             R"({"k": []}])"));
}

} // namespace
} // namespace toolkit::engine
