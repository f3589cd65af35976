/*
 * Checks the binary form of single values from three sides: whatever is encoded decodes to an
 * equal value, known values give exact bytes, and malformed bytes end in a CodecError. A value is
 * a type byte followed by its data; strings, bytes, lists and maps put a size first, and doubles
 * are padded to a multiple of 8 counted from the start of the whole message. Round trips alone
 * would miss a mistake made the same way in both directions, which is why the exact layouts are
 * pinned as well. Sizes, padding and nesting depth are tested at their edges.
 */
#include "tests/toolkit/engine/encodable_value_printer.h"
#include "toolkit/engine/codec_error.h"
#include "toolkit/engine/standard_message_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace toolkit::engine {
namespace {

// QByteArray::fromHex skips characters that are not hex digits, so a typing slip gives other bytes
// and not an error.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Value counterpart of nestedBytes(): depth 0 is a null, and depth 2 is a list holding a list
// holding a null.
EncodableValue nested(int depth)
{
    EncodableValue value;
    for (int i = 0; i < depth; ++i)
        value = EncodableList{value};
    return value;
}

// Lists of one list each, `depth` deep, around a null.
QByteArray nestedBytes(int depth)
{
    // Written by hand and not by the encoder, which refuses to go past the depth limit. Each level
    // is 0c for a list and 01 for one item, so depth 2 gives 0c 01 0c 01 00.
    QByteArray bytes;
    for (int i = 0; i < depth; ++i)
        bytes.append("\x0c\x01", 2);
    return bytes.append('\0');
}

// --- Round trips -------------------------------------------------------------------------

// Values are made when the case runs: every test process registers all cases, and the
// large ones would slow each start.
struct RoundTripCase {
    RoundTripCase(std::string n, EncodableValue v)
        : name(std::move(n)), make([v = std::move(v)] { return v; })
    {
    }
    // The unused flag only sets this constructor apart from the one above, so that a two-part row
    // such as {"True", true} has its second part taken as a value. Use made() to get here.
    RoundTripCase(std::string n, std::function<EncodableValue()> m, bool /*lazy*/)
        : name(std::move(n)), make(std::move(m))
    {
    }
    std::string name;
    std::function<EncodableValue()> make;
};

RoundTripCase made(std::string name, std::function<EncodableValue()> make)
{
    return {std::move(name), std::move(make), true};
}

// GoogleTest finds this by argument type and shows the name. Without it the parameter would be
// printed as raw bytes of the object.
void PrintTo(const RoundTripCase &c, std::ostream *out)
{
    *out << c.name;
}

class StandardMessageCodecRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(StandardMessageCodecRoundTrip, DecodesWhatItEncoded)
{
    const EncodableValue value = GetParam().make();
    // Equality is strict about types, so an Int that came back as a Double would fail here, and it
    // treats NaN as equal to itself, so the NaN row can pass.
    EXPECT_EQ(StandardMessageCodec::decode(StandardMessageCodec::encode(value)), value);
}

std::vector<RoundTripCase> roundTripCases()
{
    // Kept as 64-bit so that i32max + 1 and i32min - 1 below are real values just outside the
    // 32-bit range and not overflows.
    constexpr std::int64_t i32max = std::numeric_limits<qint32>::max();
    constexpr std::int64_t i32min = std::numeric_limits<qint32>::min();
    // Takes 10 UTF-16 units in a QString but 15 bytes in UTF-8, so a size counted in the wrong
    // unit would cut the text short.
    const QString multiByte = QStringLiteral("héllo ✓ 😀");
    std::vector<RoundTripCase> cases = {
        {"Null", EncodableValue()},
        {"True", true},
        {"False", false},
        {"IntZero", 0},
        {"IntMinusOne", -1},
        {"Int32Max", i32max},
        {"Int32Min", i32min},
        {"Int32MaxPlusOne", i32max + 1},
        {"Int32MinMinusOne", i32min - 1},
        {"Int64Max", std::numeric_limits<std::int64_t>::max()},
        {"Int64Min", std::numeric_limits<std::int64_t>::min()},
        {"DoubleZero", 0.0},
        {"DoubleNegativeZero", -0.0},
        {"DoublePi", 3.141592653589793},
        {"DoubleTiny", std::numeric_limits<double>::denorm_min()},
        {"DoubleInfinity", std::numeric_limits<double>::infinity()},
        {"DoubleNaN", std::nan("")},
        {"StringEmpty", QString()},
        {"StringMultiByte", multiByte},
        {"BytesEmpty", QByteArray()},
        made("BytesAllValues",
             [] {
                 // Includes the zero byte, so the length has to come from the size and not from a
                 // terminator.
                 QByteArray b;
                 for (int i = 0; i < 256; ++i)
                     b.append(char(i));
                 return EncodableValue(b);
             }),
        {"ListEmpty", EncodableList{}},
        {"MapEmpty", EncodableMap{}},
        {"ListOfEveryType",
         EncodableList{nullptr, true, false, 1, i32max + 1, 1.5, "s", QByteArray("b"),
                       EncodableList{}, EncodableMap{}}},
        {"MapWithTextKeys", EncodableMap{{"title", "Plan"}, {"done", false}, {"n", 3}}},
        {"MapWithOtherKeys",
         EncodableMap{{1, "int"}, {2.5, "double"}, {nullptr, "null"}, {EncodableList{1}, "list"}}},
        {"DeeplyMixed",
         EncodableMap{{"a", EncodableList{EncodableMap{{"b", EncodableList{1.25, "x"}}}}}}},
        made("NestedToTheLimit", [] { return nested(StandardMessageCodec::kMaxDepth); }),
    };
    // Doubles after 1 to 8 bytes of other data, in lists and as map values.
    for (int lead = 1; lead <= 8; ++lead) {
        // The list header, the string header and the double's type byte take 5 bytes, so the
        // double's data would start at offset 5 + lead. With lead 3 that is 8 and needs no
        // padding; with lead 4 it is 9 and needs 7 bytes to reach 16. Eight leads in a row cover
        // every remainder.
        cases.push_back({"DoubleAfterString" + std::to_string(lead),
                         EncodableList{QString(lead, u'x'), -2.75, "after"}});
        cases.push_back({"DoubleInMapAfter" + std::to_string(lead),
                         EncodableMap{{QString(lead, u'k'), 1e300}, {"z", 0.5}}});
    }
    // Each size form at its edges: one byte below 254, 254 + uint16 up to 65535, then 255 + uint32.
    for (const int size : {253, 254, 255, 65535, 65536}) {
        const std::string n = std::to_string(size);
        cases.push_back(made("String" + n, [size] { return EncodableValue(QString(size, u'a')); }));
        cases.push_back(
            made("Bytes" + n, [size] { return EncodableValue(QByteArray(size, '\xab')); }));
        cases.push_back(made("List" + n, [size] {
            return EncodableValue(EncodableList(size_t(size), EncodableValue(1)));
        }));
        cases.push_back(made("Map" + n, [size] {
            // The keys are distinct integers, so the map really has as many entries as the size
            // under test.
            EncodableMap map;
            for (int i = 0; i < size; ++i)
                map[i] = i % 2 == 0;
            return EncodableValue(map);
        }));
    }
    return cases;
}

// The row's name becomes part of the test name, so names must be unique and made of letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Values, StandardMessageCodecRoundTrip, testing::ValuesIn(roundTripCases()),
                         [](const auto &info) { return info.param.name; });

// --- Exact layouts -----------------------------------------------------------------------

TEST(StandardMessageCodecTest, WritesKnownLayouts)
{
    struct Case {
        const char *name;
        EncodableValue value;
        QByteArray bytes;
    };
    // Numbers are little-endian: -2 is 03 and then fe ff ff ff. An integer outside 32 bits
    // switches to type 04 with 8 bytes, as 2^31 does. In the row with 9 bytes in front, the
    // double's type byte sits at offset 9, its data would start at 10, and 6 zero bytes move it to
    // 16.
    const Case cases[] = {
        {"null", {}, hex("00")},
        {"true", true, hex("01")},
        {"false", false, hex("02")},
        {"int32", -2, hex("03feffffff")},
        {"int32 max", std::numeric_limits<qint32>::max(), hex("03ffffff7f")},
        {"int64 above int32", std::int64_t(1) << 31, hex("040000008000000000")},
        {"int64 below int32", std::int64_t(std::numeric_limits<qint32>::min()) - 1,
         hex("04ffffff7fffffffff")},
        {"double padded to 8", 1.0,
         hex("0600000000000000"
             "000000000000f03f")},
        {"double after 3 bytes", EncodableList{true, 1.5}, hex("0c02010600000000000000000000f83f")},
        {"double after 9 bytes", EncodableList{"abcde", 1.5},
         hex("0c020705616263646506000000000000000000000000f83f")},
        {"string counts UTF-8 bytes", QStringLiteral("é"), hex("0702c3a9")},
        {"bytes", QByteArray("\x00\xff", 2), hex("080200ff")},
        {"list", EncodableList{1, "a"},
         hex("0c0203010000000701"
             "61")},
        {"map", EncodableMap{{"a", nullptr}},
         hex("0d01070161"
             "00")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as hex text so that a failure shows readable bytes.
        EXPECT_EQ(StandardMessageCodec::encode(c.value).toHex(), c.bytes.toHex());
    }
}

TEST(StandardMessageCodecTest, WritesEachSizeForm)
{
    struct Case {
        int size;
        QByteArray prefix;
    };
    // Type 07 followed by the size. 253 still fits in one byte, fd. From 254 on, the marker fe
    // comes first and then two bytes, so 254 is fe fe 00. 65536 no longer fits in those and takes
    // the marker ff with four bytes.
    const Case cases[] = {
        {253, hex("07fd")},
        {254, hex("07fefe00")},
        {65535, hex("07feffff")},
        {65536, hex("07ff00000100")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray bytes = StandardMessageCodec::encode(QString(c.size, u'a'));
        EXPECT_EQ(bytes.left(c.prefix.size()).toHex(), c.prefix.toHex());
        // The letters take one byte each in UTF-8, so 254 of them after a 4-byte prefix make 258
        // bytes. Any extra padding or terminator would show here.
        EXPECT_EQ(bytes.size(), c.prefix.size() + c.size);
    }
}

TEST(StandardMessageCodecTest, AlignsFromTheStartOfTheWholeMessage)
{
    // A value written after 3 bytes of other data aligns to offset 8, not to its own start.
    QByteArray message = hex("aabbcc");
    // Appends to what is already there. The type byte lands at offset 3, so 4 zero bytes follow
    // before the data at 8.
    StandardMessageCodec::writeValue(message, 2.0);
    EXPECT_EQ(message.toHex(), hex("aabbcc06000000000000000000000040").toHex());
    // Goes in as the offset of the value's type byte and comes back as the offset just after its
    // data, here from 3 to 16. Starting at 3 also shows that the reader skips padding by the
    // offset in the message.
    qsizetype position = 3;
    EXPECT_EQ(StandardMessageCodec::readValue(message, position), EncodableValue(2.0));
    EXPECT_EQ(position, message.size());
}

TEST(StandardMessageCodecTest, AcceptsLongSizeFormsForShortValues)
{
    // The writer uses the shortest form, but the reader takes any: here a size of 1 is spelled as
    // fe 01 00 and then as ff 01 00 00 00.
    EXPECT_EQ(StandardMessageCodec::decode(hex("07fe0100"
                                               "61")),
              EncodableValue("a"));
    EXPECT_EQ(StandardMessageCodec::decode(hex("07ff01000000"
                                               "61")),
              EncodableValue("a"));
}

// --- Malformed input ---------------------------------------------------------------------

TEST(StandardMessageCodecTest, RejectsMalformedInput)
{
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // The rows with huge sizes claim far more than the message holds: the map announces 2147483647
    // entries and brings two bytes. A size must be checked against the remaining bytes before it
    // is trusted for memory. The last row nests 200000 levels, which a reader that recurses
    // without a limit could answer with a stack overflow.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"unknown type 5", hex("05")},
        {"unsupported typed list 9", hex("0900")},
        {"unknown type 255", hex("ff")},
        {"int32 cut short", hex("030102")},
        {"int64 cut short", hex("04010203040506")},
        {"double padding cut short", hex("060000")},
        {"double cut short", hex("06000000000000000000f0")},
        {"string longer than message", hex("070561")},
        {"uint16 size cut short", hex("07fe01")},
        {"uint32 size cut short", hex("07ff010203")},
        {"bytes with huge size", hex("08ffffffffff00")},
        {"list with huge count", hex("0cffffffffff")},
        {"list missing an item", hex("0c0201")},
        {"map with huge count", hex("0dffffffff7f0000")},
        {"map missing a value", hex("0d01070161")},
        {"trailing byte", hex("0000")},
        {"nested one too deep", nestedBytes(StandardMessageCodec::kMaxDepth + 1)},
        {"hostile nesting", nestedBytes(200000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW((void)StandardMessageCodec::decode(c.bytes), CodecError);
    }
}

TEST(StandardMessageCodecTest, RejectsEveryTruncationOfAValidMessage)
{
    // Mixes both integer widths, padded doubles, sizes above 253 and nested containers, so that
    // the cuts fall inside many kinds of fields.
    const QByteArray full = StandardMessageCodec::encode(
        EncodableMap{{"list", EncodableList{1, std::int64_t(1) << 40, 2.5, QString(300, u'z')}},
                     {"bytes", QByteArray(300, 'b')},
                     {"nested", EncodableMap{{1, EncodableList{true, 0.25}}}}});
    // Starts with the empty message and stops one byte short of the full one, which is valid.
    for (qsizetype length = 0; length < full.size(); ++length) {
        // Copies, so that nothing past the cut is even addressable.
        const QByteArray cut(full.constData(), length);
        EXPECT_THROW((void)StandardMessageCodec::decode(cut), CodecError) << "length " << length;
    }
}

TEST(StandardMessageCodecTest, NestingLimitHoldsBothWays)
{
    // The limit itself is still allowed and one level more is refused. The decoder's refusal is
    // covered by the table of malformed input, the encoder's here.
    EXPECT_EQ(StandardMessageCodec::decode(nestedBytes(StandardMessageCodec::kMaxDepth)),
              nested(StandardMessageCodec::kMaxDepth));
    EXPECT_THROW((void)StandardMessageCodec::encode(nested(StandardMessageCodec::kMaxDepth + 1)),
                 CodecError);
}

} // namespace
} // namespace toolkit::engine
