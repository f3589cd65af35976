#pragma once
// Reading request bodies. Every reader throws RouteError 400 with a message that names the key,
// so a route reads what it needs in a row and meets bad input nowhere else.

#include "toolkit/json/json.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace httplib {
struct Request;
} // namespace httplib

namespace server {

using toolkit::json::Json;

// A key of an update body: absent keeps what is stored, null clears it, a value sets it.
struct TextUpdate final {
    bool given = false;
    std::optional<std::string> value; // none when null
};

// Throws 400 "<key> <what>", for example ("name", "is too long.").
[[noreturn]] void refuseField(std::string_view key, std::string_view what);

// Throws 422 "<key> <what>": a well-formed value the record cannot take.
[[noreturn]] void refuseValue(std::string_view key, std::string_view what);

// "a, b, c", for the message of a refused choice.
[[nodiscard]] std::string joinedChoices(std::span<const std::string_view> words);

// "#RRGGBB": a hash and six hexadecimal digits.
[[nodiscard]] bool isHexColor(const std::string &text);

class RequestBody;

// "color": "#RRGGBB"; null or "" clears it (400 otherwise).
[[nodiscard]] TextUpdate readColor(const RequestBody &body);
// "icon": a code point as decimal text; null or "" clears it (400 otherwise).
[[nodiscard]] TextUpdate readIcon(const RequestBody &body);

// A record's title: trimmed, never empty, at most `maximum` characters; else 422.
[[nodiscard]] std::string checkedTitle(std::string_view key, const std::string &text, std::int64_t maximum);

// The text when it is one of `choices`; else 422 naming them.
[[nodiscard]] std::string checkedChoice(std::string_view key, const std::string &text,
                                        std::span<const std::string_view> choices);

// One value read as what it must be (a member, a list item); null reads as none.
[[nodiscard]] std::optional<std::string> textValue(const Json &value, std::string_view key);
[[nodiscard]] std::optional<std::string> uuidValue(const Json &value, std::string_view key);
[[nodiscard]] std::optional<std::int64_t>
integerValue(const Json &value, std::string_view key,
             std::int64_t minimum = std::numeric_limits<std::int64_t>::min(),
             std::int64_t maximum = std::numeric_limits<std::int64_t>::max());
[[nodiscard]] std::optional<bool> booleanValue(const Json &value, std::string_view key);

// The body as any JSON value.
[[nodiscard]] Json parseJsonBody(const httplib::Request &request);

// A body that must be a JSON object, read key by key. A missing key and null read alike except
// where an update tells them apart.
class RequestBody final {
public:
    explicit RequestBody(const httplib::Request &request);
    // A body made by the server itself (the assistant's tools), read by the same rules.
    explicit RequestBody(Json object);

    [[nodiscard]] const Json &json() const { return m_json; }
    // The member, or nullptr when the key is missing (a JSON null is returned as it is).
    [[nodiscard]] const Json *find(std::string_view key) const;
    // The member, with a missing key read as null.
    [[nodiscard]] const Json &value(std::string_view key) const;

    [[nodiscard]] std::optional<std::string> text(std::string_view key) const;
    [[nodiscard]] std::string requiredText(std::string_view key) const;
    [[nodiscard]] TextUpdate textUpdate(std::string_view key) const;
    [[nodiscard]] std::optional<std::string> uuid(std::string_view key) const;
    [[nodiscard]] std::string requiredUuid(std::string_view key) const;
    [[nodiscard]] TextUpdate uuidUpdate(std::string_view key) const;
    [[nodiscard]] std::optional<std::string>
    choice(std::string_view key, std::initializer_list<std::string_view> choices) const;
    [[nodiscard]] std::optional<bool> boolean(std::string_view key) const;
    [[nodiscard]] std::optional<std::int64_t> integer(std::string_view key) const;
    // A required list of UUIDs.
    [[nodiscard]] std::vector<std::string> uuidList(std::string_view key) const;

private:
    Json m_json;
};

} // namespace server
