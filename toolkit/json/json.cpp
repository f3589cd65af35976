/*
 * Parses and prints JSON through nlohmann::json and looks up object members. Parsing feeds the
 * library's events to a builder that counts open arrays and objects, and a builder method that
 * returns false ends the parse. Syntax errors, excess depth and library exceptions all come out of
 * tryParse as an empty result with an optional message.
 */
#include "toolkit/json/json.h"

namespace toolkit::json {

namespace {

// The parser's own tree builder, stopped at the first array or object deeper than the limit.
class DepthLimitedBuilder final {
public:
    DepthLimitedBuilder(Json &result, int maxDepth) : m_builder(result), m_maxDepth(maxDepth) {}

    bool null() { return m_builder.null(); }
    bool boolean(bool value) { return m_builder.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return m_builder.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return m_builder.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t &text)
    {
        return m_builder.number_float(value, text);
    }
    bool string(Json::string_t &value) { return m_builder.string(value); }
    bool binary(Json::binary_t &value) { return m_builder.binary(value); }
    // Depth is checked first, so a refused object never reaches the tree builder.
    bool start_object(std::size_t size) { return enter() && m_builder.start_object(size); }
    bool key(Json::string_t &value) { return m_builder.key(value); }
    bool end_object()
    {
        // Leaving a level frees it for siblings: "[[],[]]" reaches depth 2, not 3.
        --m_depth;
        return m_builder.end_object();
    }
    bool start_array(std::size_t size) { return enter() && m_builder.start_array(size); }
    bool end_array()
    {
        --m_depth;
        return m_builder.end_array();
    }
    // Kept, not thrown: a throw for each text that is not JSON cost more than its parse.
    template<typename Exception>
    bool parse_error(std::size_t, const std::string &, const Exception &error)
    {
        m_error = error.what();
        return false;
    }
    [[nodiscard]] const std::optional<std::string> &error() const { return m_error; }

private:
    // Counts the level before comparing: with a limit of 2, "[[1]]" passes at depths 1 and 2,
    // while a third "[" makes 3 and stops the parse.
    bool enter() { return ++m_depth <= m_maxDepth; }

    // This type belongs to the library's internal detail namespace, so a library update may change
    // it.
    nlohmann::detail::json_sax_dom_parser<Json> m_builder;
    int m_maxDepth;
    int m_depth = 0;
    // Set by syntax errors alone. When a parse fails and this is empty, the depth limit stopped
    // it, which is how tryParse chooses its message.
    std::optional<std::string> m_error;
};

} // namespace

std::optional<Json> tryParse(std::string_view text, QString *error, int maxDepth)
{
    try {
        Json result;
        DepthLimitedBuilder builder(result, maxDepth);
        if (Json::sax_parse(text.begin(), text.end(), &builder))
            return result;
        if (error)
            *error = builder.error() ? QString::fromStdString(*builder.error())
                                     : QStringLiteral("nested deeper than %1 levels").arg(maxDepth);
        return std::nullopt;
    } catch (const Json::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

std::optional<Json> tryParse(const QByteArray &text, QString *error, int maxDepth)
{
    // The size is passed along, so a zero byte inside the text does not cut it short.
    return tryParse(std::string_view(text.constData(), size_t(text.size())), error, maxDepth);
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

// The pointer leads into the caller's object, so it must not be used after that object is changed
// or destroyed. A value that is not an object also gives nullptr.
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
