#pragma once

#include "toolkit/engine/encodable_value.h"

#include <QString>

namespace toolkit::engine {

struct MethodCall final {
    QString method;
    EncodableValue arguments;

    friend bool operator==(const MethodCall &, const MethodCall &) = default;
};

} // namespace toolkit::engine
