#pragma once
// Any JSON value held by a record (tool arguments, a proposed patch, attributes). Equality and
// hash are deep, and independent of the order of object keys, like the records' own maps.

#include "toolkit/json/json.h"

namespace models {

class JsonValue final {
public:
    JsonValue() = default;
    explicit JsonValue(toolkit::json::Json json) : m_json(std::move(json)) {}

    [[nodiscard]] const toolkit::json::Json &json() const { return m_json; }
    [[nodiscard]] bool isNull() const { return m_json.is_null(); }
    [[nodiscard]] std::size_t hash() const;

    friend bool operator==(const JsonValue &a, const JsonValue &b);

private:
    toolkit::json::Json m_json;
};

inline constexpr int kMaxJsonDepth = 128;
// The nesting depth of a value (a scalar is 0), counted without recursion.
[[nodiscard]] int jsonDepth(const toolkit::json::Json &value);

[[nodiscard]] bool jsonDeepEquals(const toolkit::json::Json &a, const toolkit::json::Json &b);
[[nodiscard]] std::size_t jsonDeepHash(const toolkit::json::Json &value);

} // namespace models
