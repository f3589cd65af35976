#include "toolkit/json/json.h"

namespace toolkit::json {

std::optional<Json> tryParse(std::string_view text, QString *error)
{
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

std::optional<Json> tryParse(const QByteArray &text, QString *error)
{
    return tryParse(std::string_view(text.constData(), size_t(text.size())), error);
}

std::string dump(const Json &value, int indent)
{
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

QByteArray dumpBytes(const Json &value, int indent)
{
    const std::string text = dump(value, indent);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QString typeName(const Json &value)
{
    return QString::fromUtf8(value.type_name());
}

const Json *member(const Json &object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

} // namespace toolkit::json
