#pragma once
// Lets GoogleTest print values in failure messages.

#include "toolkit/engine/encodable_value.h"

#include <ostream>

namespace toolkit::engine {

inline void PrintTo(const EncodableValue &value, std::ostream *out)
{
    *out << value.toDebugString().toStdString();
}

} // namespace toolkit::engine
