#pragma once
// Raised when bytes cannot be decoded (truncated, unknown type, nested too deep, trailing bytes)
// or a value cannot be encoded.

#include <stdexcept>
#include <string>

namespace toolkit::engine {

class CodecError final : public std::runtime_error {
public:
    explicit CodecError(const std::string &what) : std::runtime_error(what) {}
};

} // namespace toolkit::engine
