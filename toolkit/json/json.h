#pragma once
// Ordered JSON shared by the application and the server: key order is kept, which stored
// documents, request bodies and cache files rely on.

#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace toolkit::json {

using Json = nlohmann::ordered_json;

// The deepest nesting of arrays and objects a parse accepts, the outermost counting 1. Copying,
// printing and comparing a tree recurse once per level: deeper text is refused here rather than
// left to overflow the stack of whoever holds its tree.
inline constexpr int kMaxDepth = 512;

// Parses text; on failure (nesting deeper than maxDepth included) returns none and, when asked,
// the parser's message.
[[nodiscard]] std::optional<Json> tryParse(std::string_view text, QString *error = nullptr,
                                           int maxDepth = kMaxDepth);
[[nodiscard]] std::optional<Json> tryParse(const QByteArray &text, QString *error = nullptr,
                                           int maxDepth = kMaxDepth);

// Compact text by default; invalid UTF-8 in strings is replaced rather than thrown on.
[[nodiscard]] std::string dump(const Json &value, int indent = -1);
[[nodiscard]] QByteArray dumpBytes(const Json &value, int indent = -1);

[[nodiscard]] inline QString toQString(const std::string &utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
[[nodiscard]] inline std::string toStd(const QString &text)
{
    return text.toStdString();
}

// The name of a value's JSON type as shown in messages ("string", "number", ...).
[[nodiscard]] QString typeName(const Json &value);

// Member lookup that treats a missing key and null alike: returns nullptr for both.
[[nodiscard]] const Json *member(const Json &object, std::string_view key);

} // namespace toolkit::json

namespace nlohmann {

template<>
struct adl_serializer<QString> {
    static void to_json(ordered_json &j, const QString &s) { j = s.toStdString(); }
    static void to_json(json &j, const QString &s) { j = s.toStdString(); }
    template<typename J>
    static void from_json(const J &j, QString &s)
    {
        s = QString::fromStdString(j.template get<std::string>());
    }
};

template<typename T>
struct adl_serializer<QList<T>> {
    template<typename J>
    static void to_json(J &j, const QList<T> &list)
    {
        j = J::array();
        for (const auto &item : list)
            j.push_back(item);
    }
    template<typename J>
    static void from_json(const J &j, QList<T> &list)
    {
        // Iterating a string or a number yields the value itself: without this check "abc"
        // would read as the list ["abc"] and null as an empty list.
        if (!j.is_array())
            throw J::type_error::create(
                302, std::string("type must be array, but is ") + j.type_name(), &j);
        list.clear();
        list.reserve(qsizetype(j.size()));
        for (const auto &item : j)
            list.push_back(item.template get<T>());
    }
};

} // namespace nlohmann
