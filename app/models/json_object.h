#pragma once
// A JSON object of any shape held by a record (tool calls, tool arguments, knowledge attributes).
// Unlike a QMap it keeps the keys in the order they came, so tool calls stay in call order and a
// written object reads as the server sent it; equality and hash still ignore the order.

#include "app/models/record.h"

namespace models {

class JsonObject final {
public:
    JsonObject() = default;
    // Anything but an object becomes the empty object; readers check the type before this.
    explicit JsonObject(Json object)
        : m_json(object.is_object() ? std::move(object) : Json::object())
    {
    }

    [[nodiscard]] const Json &json() const { return m_json; }
    [[nodiscard]] bool isEmpty() const { return m_json.empty(); }
    [[nodiscard]] qsizetype size() const { return qsizetype(m_json.size()); }
    [[nodiscard]] bool contains(std::string_view key) const { return m_json.contains(key); }
    // The value under the key; nullptr when it is missing or null.
    [[nodiscard]] const Json *value(std::string_view key) const
    {
        return toolkit::json::member(m_json, key);
    }

    friend bool operator==(const JsonObject &a, const JsonObject &b)
    {
        return jsonDeepEquals(a.m_json, b.m_json);
    }

private:
    Json m_json = Json::object();
};

template<>
struct Codec<JsonObject> {
    static void read(const Json &j, JsonObject &out, const ReadContext &ctx)
    {
        if (!j.is_object())
            failWrongType(ctx, "an object", j);
        out = JsonObject(j);
    }
    static Json write(const JsonObject &v) { return v.json(); }
    static QString print(const JsonObject &v) { return printJson(v.json()); }
    static std::size_t hash(const JsonObject &v) { return jsonDeepHash(v.json()); }
};

} // namespace models
