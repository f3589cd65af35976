/*
 * Checks how method calls and their answers are laid out on top of the value codec. A call is the
 * method name and then the arguments, two values in a row with nothing around them. An answer
 * starts with one byte for its kind, followed by the result, or by code, message and details for
 * an error. Both forms must be used up to the last byte, and anything else ends in a CodecError,
 * apart from the empty answer, which has a meaning of its own.
 */
#include "tests/toolkit/engine/encodable_value_printer.h"
#include "toolkit/engine/codec_error.h"
#include "toolkit/engine/standard_method_codec.h"

#include <gtest/gtest.h>

namespace toolkit::engine {
namespace {

using Status = MethodResponse::Status;

QByteArray hexBytes(const char *text)
{
    return QByteArray::fromHex(text);
}

TEST(StandardMethodCodecTest, MethodCallIsNameThenArguments)
{
    // The name is type 07, size 3 and the letters; missing arguments are still written, as the
    // null byte 00.
    EXPECT_EQ(StandardMethodCodec::encodeMethodCall({QStringLiteral("get"), {}}).toHex(),
              hexBytes("0703676574"
                  "00")
                  .toHex());
    // The arguments' double aligns from the start of the call, after "m" (3 bytes) + type byte.
    EXPECT_EQ(StandardMethodCodec::encodeMethodCall({QStringLiteral("m"), 1.5}).toHex(),
              hexBytes("07016d0600000000000000000000f83f").toHex());

    // Compares the whole call after a round trip, with text beyond ASCII and a double that needs
    // the same alignment on both sides.
    const MethodCall call{QStringLiteral("window.setTitle"),
                          EncodableMap{{"title", "Plan ✓"}, {"ratio", 0.75}}};
    EXPECT_EQ(StandardMethodCodec::decodeMethodCall(StandardMethodCodec::encodeMethodCall(call)),
              call);
}

TEST(StandardMethodCodecTest, EnvelopesHaveTheirLayout)
{
    // The leading 00 is the kind of the answer, not a null value; the integer 7 follows as type 03
    // and four bytes.
    EXPECT_EQ(StandardMethodCodec::encodeSuccessEnvelope(7).toHex(),
              hexBytes("0003"
                  "07000000")
                  .toHex());
    // After the kind 01 come three values in a fixed order: the code "E", the message "bad" and
    // the details, where true is the single byte 01.
    EXPECT_EQ(
        StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("E"), QStringLiteral("bad"), true)
            .toHex(),
        hexBytes("01"
            "070145"
            "0703626164"
            "01")
            .toHex());
    // An empty message goes as null.
    EXPECT_EQ(StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("E"), QString(), {}).toHex(),
              hexBytes("01"
                  "070145"
                  "00"
                  "00")
                  .toHex());
}

TEST(StandardMethodCodecTest, DecodesEnvelopes)
{
    // The kind byte shifts everything behind it by one, and the double's padding has to take that
    // into account when written and when read.
    const MethodResponse success = StandardMethodCodec::decodeEnvelope(
        StandardMethodCodec::encodeSuccessEnvelope(EncodableList{1.5, "x"}));
    EXPECT_EQ(success.status, Status::Success);
    EXPECT_EQ(success.value, EncodableValue(EncodableList{1.5, "x"}));

    const MethodResponse error =
        StandardMethodCodec::decodeEnvelope(StandardMethodCodec::encodeErrorEnvelope(
            QStringLiteral("denied"), QStringLiteral("no access"), EncodableMap{{"retry", false}}));
    EXPECT_EQ(error.status, Status::Error);
    EXPECT_EQ(error.errorCode, QStringLiteral("denied"));
    EXPECT_EQ(error.errorMessage, QStringLiteral("no access"));
    EXPECT_EQ(error.errorDetails, EncodableValue(EncodableMap{{"retry", false}}));

    // The way back from a null message: it reads as an empty string, so a caller need not tell the
    // two apart.
    const MethodResponse nullMessage = StandardMethodCodec::decodeEnvelope(hexBytes("01"
                                                                               "070145"
                                                                               "00"
                                                                               "00"));
    EXPECT_EQ(nullMessage.status, Status::Error);
    EXPECT_EQ(nullMessage.errorMessage, QString());

    // No bytes at all is a regular answer meaning that nobody handled the call, so it must not
    // throw.
    EXPECT_EQ(StandardMethodCodec::decodeEnvelope(QByteArray()).status, Status::NotImplemented);
}

TEST(StandardMethodCodecTest, RejectsMalformedEnvelopesAndCalls)
{
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // Each row breaks one rule. In the row with a trailing byte, the first 00 is the kind, the
    // second a null result, and the third is left over. In the rows with wrong text, 03 01 00 00
    // 00 puts the integer 1 where a string belongs.
    const Case envelopes[] = {
        {"unknown kind", hexBytes("0200")},
        {"success without value", hexBytes("00")},
        {"success with trailing byte", hexBytes("000000")},
        {"error code not text",
         hexBytes("01"
             "0301000000"
             "00"
             "00")},
        {"error message not text",
         hexBytes("01"
             "070145"
             "0301000000"
             "00")},
        {"error without details",
         hexBytes("01"
             "070145"
             "00")},
    };
    for (const Case &c : envelopes) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW((void)StandardMethodCodec::decodeEnvelope(c.bytes), CodecError);
    }
    // Here the empty message is an error, unlike the empty envelope: a call needs at least a name.
    // Arguments may be null but not left out, so the name "get" alone is refused.
    const Case calls[] = {
        {"empty", QByteArray()},
        {"name not text",
         hexBytes("0301000000"
             "00")},
        {"no arguments", hexBytes("0703676574")},
        {"trailing byte",
         hexBytes("0703676574"
             "00"
             "00")},
    };
    for (const Case &c : calls) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW((void)StandardMethodCodec::decodeMethodCall(c.bytes), CodecError);
    }
}

} // namespace
} // namespace toolkit::engine
