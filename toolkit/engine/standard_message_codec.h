#pragma once
// The standard binary message codec. Each value is one type byte and its payload: sizes take one
// byte below 254, else 254 + uint16 or 255 + uint32; numbers are little-endian; a float64 is
// aligned to 8 bytes from the start of the message.

#include "toolkit/engine/encodable_value.h"

#include <QByteArray>

namespace toolkit::engine {

class StandardMessageCodec final {
public:
    StandardMessageCodec() = delete;

    // Lists and maps nested deeper than this are refused both ways: decoding recurses, and
    // hostile input must not be able to exhaust the stack.
    static constexpr int kMaxDepth = 256;

    // Throws CodecError.
    [[nodiscard]] static QByteArray encode(const EncodableValue &value);
    // The message must hold exactly one value. Throws CodecError.
    [[nodiscard]] static EncodableValue decode(const QByteArray &message);

    // Building blocks for envelopes that hold several values in one message: alignment is
    // counted from the start of `message`. readValue advances `position` past the value.
    static void writeValue(QByteArray &message, const EncodableValue &value);
    [[nodiscard]] static EncodableValue readValue(const QByteArray &message, qsizetype &position);
};

} // namespace toolkit::engine
