/*
 * Packs a method call, or the answer to one, into a single byte message and unpacks it again.
 * Writers append codec values to one buffer; readers pass one position from value to value, so
 * fields must be read in the order they were written. Decoding checks that names, codes and
 * messages have the expected type, and accepts a message only when the last read ends exactly at
 * its end.
 */
#include "toolkit/engine/standard_method_codec.h"

#include "toolkit/engine/codec_error.h"
#include "toolkit/engine/standard_message_codec.h"

namespace toolkit::engine {
namespace {

constexpr char kSuccess = 0;
constexpr char kError = 1;

// readValue stops after one value, so bytes left over are noticed only here, once all fields have
// been read.
void expectEnd(const QByteArray &message, qsizetype position)
{
    if (position != message.size())
        throw CodecError("trailing bytes after the envelope");
}

} // namespace

QByteArray StandardMethodCodec::encodeMethodCall(const MethodCall &call)
{
    QByteArray message;
    StandardMessageCodec::writeValue(message, call.method);
    StandardMessageCodec::writeValue(message, call.arguments);
    return message;
}

MethodCall StandardMethodCodec::decodeMethodCall(const QByteArray &message)
{
    qsizetype position = 0;
    const EncodableValue method = StandardMessageCodec::readValue(message, position);
    if (method.type() != EncodableValue::Type::String)
        throw CodecError("method call without a method name");
    // The position now stands just past the name, where the arguments begin.
    MethodCall call{method.toString(), StandardMessageCodec::readValue(message, position)};
    expectEnd(message, position);
    return call;
}

QByteArray StandardMethodCodec::encodeSuccessEnvelope(const EncodableValue &result)
{
    // The kind byte goes in before any value because alignment counts from the start of the
    // message: a float64 result has its type byte at index 1, six bytes of padding, and its
    // payload at index 8.
    QByteArray envelope(1, kSuccess);
    StandardMessageCodec::writeValue(envelope, result);
    return envelope;
}

QByteArray StandardMethodCodec::encodeErrorEnvelope(const QString &code, const QString &message,
                                                    const EncodableValue &details)
{
    QByteArray envelope(1, kError);
    StandardMessageCodec::writeValue(envelope, code);
    StandardMessageCodec::writeValue(
        envelope, message.isEmpty() ? EncodableValue() : EncodableValue(message));
    StandardMessageCodec::writeValue(envelope, details);
    return envelope;
}

MethodResponse StandardMethodCodec::decodeEnvelope(const QByteArray &envelope)
{
    MethodResponse response;
    // Returns before at(0), which needs at least one byte; the response keeps its default status.
    if (envelope.isEmpty())
        return response;
    qsizetype position = 1;
    if (envelope.at(0) == kSuccess) {
        response.status = MethodResponse::Status::Success;
        response.value = StandardMessageCodec::readValue(envelope, position);
    } else if (envelope.at(0) == kError) {
        const EncodableValue code = StandardMessageCodec::readValue(envelope, position);
        const EncodableValue message = StandardMessageCodec::readValue(envelope, position);
        if (code.type() != EncodableValue::Type::String)
            throw CodecError("error envelope without a code");
        if (!message.isNull() && message.type() != EncodableValue::Type::String)
            throw CodecError("error envelope message is neither text nor null");
        response.status = MethodResponse::Status::Error;
        response.errorCode = code.toString();
        response.errorMessage = message.toString();
        response.errorDetails = StandardMessageCodec::readValue(envelope, position);
    } else {
        // The cast reports byte 0xFF as 255, where a signed char would give -1.
        throw CodecError("unknown envelope kind " + std::to_string(quint8(envelope.at(0))));
    }
    expectEnd(envelope, position);
    return response;
}

} // namespace toolkit::engine
