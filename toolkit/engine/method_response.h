#pragma once
// What came back for one method call. NotImplemented covers every empty reply: no handler on
// the channel, a handler that said so, or one that never answered.

#include "toolkit/engine/encodable_value.h"

#include <QString>

namespace toolkit::engine {

struct MethodResponse final {
    enum class Status { Success, Error, NotImplemented };

    Status status = Status::NotImplemented;
    EncodableValue value; // the result, on success
    QString errorCode;
    QString errorMessage;
    EncodableValue errorDetails;
};

} // namespace toolkit::engine
