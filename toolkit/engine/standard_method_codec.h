#pragma once
// Method calls and their answers over the standard message codec. A call is the method name
// followed by the arguments; an answer is byte 0 + result, or byte 1 + code + message (null
// when empty) + details. An empty answer means "not implemented".

#include "toolkit/engine/method_call.h"
#include "toolkit/engine/method_response.h"

#include <QByteArray>

namespace toolkit::engine {

class StandardMethodCodec final {
public:
    StandardMethodCodec() = delete;

    // Every function throws CodecError on what it cannot encode or decode.
    [[nodiscard]] static QByteArray encodeMethodCall(const MethodCall &call);
    [[nodiscard]] static MethodCall decodeMethodCall(const QByteArray &message);

    [[nodiscard]] static QByteArray encodeSuccessEnvelope(const EncodableValue &result);
    [[nodiscard]] static QByteArray encodeErrorEnvelope(const QString &code, const QString &message,
                                                        const EncodableValue &details);
    [[nodiscard]] static MethodResponse decodeEnvelope(const QByteArray &envelope);
};

} // namespace toolkit::engine
