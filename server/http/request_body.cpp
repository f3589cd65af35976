/*
 * Turns JSON request bodies into typed values and throws RouteError for what does not fit. A body
 * is parsed once, checked to be an object and then read key by key. Most member readers get their
 * value through value(), which gives null for a missing key, and pass it to a free function that
 * checks that one value. The update readers also ask find(), because they must tell a missing key
 * from null. The readers throw 400, while checkedTitle and checkedChoice throw 422.
 */
#include "server/http/request_body.h"

#include "server/http/route_error.h"
#include "server/http/uuid_text.h"

#include <httplib.h>

#include <QString>

#include <algorithm>
#include <cctype>

namespace server {

// Never returns, so a function with a result may end in this call, and code after a failed check
// may rely on the check having passed.
void refuseField(std::string_view key, std::string_view what)
{
    throw RouteError{400, std::string(key) + " " + std::string(what)};
}

std::optional<std::string> textValue(const Json &value, std::string_view key)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        refuseField(key, "must be a string.");
    return value.get<std::string>();
}

std::optional<std::string> uuidValue(const Json &value, std::string_view key)
{
    // is_string() has to come before get_ref, which throws a JSON type error on other types. A
    // number such as 5 is therefore refused here as "must be a UUID."
    if (!value.is_null() && !(value.is_string() && isUuid(value.get_ref<const std::string &>())))
        refuseField(key, "must be a UUID.");
    return textValue(value, key);
}

std::optional<std::int64_t> integerValue(const Json &value, std::string_view key,
                                         std::int64_t minimum, std::int64_t maximum)
{
    if (value.is_null())
        return std::nullopt;
    // True for signed and unsigned integers but not for floating-point values, so 3.0 is refused
    // even though it is whole.
    if (!value.is_number_integer())
        refuseField(key, "must be an integer.");
    // The range test below works on signed values, so larger unsigned ones must be caught first:
    // 9223372036854775808 would otherwise convert to a negative number and pass the default range.
    if (value.is_number_unsigned()
        && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        refuseField(key, "is out of range.");
    const std::int64_t number = value.get<std::int64_t>();
    if (number < minimum || number > maximum)
        refuseField(key, "is out of range.");
    return number;
}

std::optional<bool> booleanValue(const Json &value, std::string_view key)
{
    if (value.is_null())
        return std::nullopt;
    // No conversion is made: 0, 1 and "true" are refused.
    if (!value.is_boolean())
        refuseField(key, "must be true or false.");
    return value.get<bool>();
}

Json parseJsonBody(const httplib::Request &request)
{
    QString error;
    std::optional<Json> body = toolkit::json::tryParse(std::string_view(request.body), &error);
    if (!body) {
        // The parser's text starts with an internal tag such as "[json.exception.parse_error.101] ".
        const qsizetype tagEnd = error.indexOf(QStringLiteral("] "));
        // Skips the "] " itself, two characters, so the reply starts at the readable part; text
        // without a tag is kept whole.
        const QString detail = tagEnd >= 0 ? error.mid(tagEnd + 2) : error;
        throw RouteError{400, ("Request body is not valid JSON: " + detail).toStdString()};
    }
    return std::move(*body);
}

// Delegates to the other constructor, so a parsed body passes the same object check as one built
// in code.
RequestBody::RequestBody(const httplib::Request &request)
    : RequestBody(parseJsonBody(request))
{
}

RequestBody::RequestBody(Json object)
    : m_json(std::move(object))
{
    // Valid JSON such as [1] or 5 stops here, so the readers can count on m_json being an object.
    if (!m_json.is_object())
        throw RouteError{400, "Request body must be a JSON object."};
}

const Json *RequestBody::find(std::string_view key) const
{
    const auto it = m_json.find(key);
    // The pointer leads into m_json and must not outlive this body.
    return it == m_json.end() ? nullptr : &*it;
}

const Json &RequestBody::value(std::string_view key) const
{
    // Static because a reference to it is returned for missing keys and has to stay valid after
    // the call.
    static const Json none = nullptr;
    const Json *member = find(key);
    return member ? *member : none;
}

std::optional<std::string> RequestBody::text(std::string_view key) const
{
    return textValue(value(key), key);
}

std::string RequestBody::requiredText(std::string_view key) const
{
    // A missing key and null both come back as none and are refused alike; an empty string counts
    // as given.
    std::optional<std::string> text = this->text(key);
    if (!text)
        refuseField(key, "is required.");
    return std::move(*text);
}

TextUpdate RequestBody::textUpdate(std::string_view key) const
{
    // For key "note", {} gives given = false, {"note": null} gives given = true without a value,
    // and {"note": "a"} gives given = true with "a".
    return TextUpdate{find(key) != nullptr, text(key)};
}

std::optional<std::string> RequestBody::uuid(std::string_view key) const
{
    return uuidValue(value(key), key);
}

std::string RequestBody::requiredUuid(std::string_view key) const
{
    std::optional<std::string> id = uuid(key);
    if (!id)
        refuseField(key, "is required.");
    return std::move(*id);
}

TextUpdate RequestBody::uuidUpdate(std::string_view key) const
{
    return TextUpdate{find(key) != nullptr, uuid(key)};
}

std::optional<std::string> RequestBody::choice(std::string_view key,
                                               std::initializer_list<std::string_view> choices) const
{
    std::optional<std::string> chosen = text(key);
    // A missing key or null is not refused but returned as none; a caller that needs a choice must
    // check for that.
    if (chosen && std::find(choices.begin(), choices.end(), *chosen) == choices.end()) {
        std::string allowed;
        for (const std::string_view choice : choices)
            allowed += (allowed.empty() ? "\"" : ", \"") + std::string(choice) + '"';
        refuseField(key, "must be one of " + allowed + ".");
    }
    return chosen;
}

void refuseValue(std::string_view key, std::string_view what)
{
    throw RouteError{422, std::string(key) + " " + std::string(what)};
}

std::string joinedChoices(std::span<const std::string_view> words)
{
    std::string out;
    for (std::string_view word : words)
        out += (out.empty() ? "" : ", ") + std::string(word);
    return out;
}

bool isHexColor(const std::string &text)
{
    // The size test comes first so that text[0] exists. The cast in the digit test matters because
    // isxdigit is undefined for negative char values.
    return text.size() == 7 && text[0] == '#'
           && std::all_of(text.begin() + 1, text.end(),
                          [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

TextUpdate readColor(const RequestBody &body)
{
    TextUpdate color = body.textUpdate("color");
    // Drops the value but leaves given as true, so "" clears the stored color just as null does.
    if (color.value && color.value->empty())
        color.value.reset();
    if (color.value && !isHexColor(*color.value))
        refuseField("color", "must look like \"#RRGGBB\".");
    return color;
}

TextUpdate readIcon(const RequestBody &body)
{
    TextUpdate icon = body.textUpdate("icon");
    if (icon.value && icon.value->empty())
        icon.value.reset();
    // Seven digits are enough for the highest Unicode code point, 1114111. Signs, spaces and
    // hexadecimal letters are refused.
    if (icon.value
        && (icon.value->size() > 7
            || !std::all_of(icon.value->begin(), icon.value->end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })))
        refuseField("icon", "must be a code point in decimal digits.");
    return icon;
}

std::string checkedTitle(std::string_view key, const std::string &text, std::int64_t maximum)
{
    const QString title = QString::fromStdString(text).trimmed();
    if (title.isEmpty())
        refuseValue(key, "must not be empty.");
    // Measured after trimming and in UTF-16 units, so outer spaces do not count and a character
    // outside the basic plane counts as two.
    if (title.size() > maximum)
        refuseValue(key, "is too long.");
    return title.toStdString();
}

std::string checkedChoice(std::string_view key, const std::string &text, std::span<const std::string_view> choices)
{
    for (std::string_view choice : choices)
        if (choice == text)
            return text;
    refuseValue(key, "must be one of " + joinedChoices(choices) + ".");
}

std::optional<bool> RequestBody::boolean(std::string_view key) const
{
    return booleanValue(value(key), key);
}

std::optional<std::int64_t> RequestBody::integer(std::string_view key) const
{
    // Leaves the bounds at the full 64-bit range; a caller with narrower limits passes them to
    // integerValue itself.
    return integerValue(value(key), key);
}

std::vector<std::string> RequestBody::uuidList(std::string_view key) const
{
    const Json &list = value(key);
    // A missing key reads as null and is refused here too. An empty list is accepted, and order
    // and duplicates are kept.
    if (!list.is_array())
        refuseField(key, "must be a list of ids.");
    std::vector<std::string> ids;
    for (const Json &item : list) {
        if (!item.is_string() || !isUuid(item.get_ref<const std::string &>()))
            refuseField(key, "must hold UUIDs only.");
        ids.push_back(item.get<std::string>());
    }
    return ids;
}

} // namespace server
