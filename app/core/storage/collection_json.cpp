#include "app/core/storage/collection_json.h"

#include <algorithm>
#include <vector>

namespace storage {

Json &CollectionBuilder::slot(const std::string &name)
{
    const auto [it, inserted] = m_index.try_emplace(name, m_members.size());
    if (inserted)
        m_members.emplace_back(name, Json());
    return m_members[it->second].second;
}

Json CollectionBuilder::take()
{
    // Built once at its final size: growing a vector of pairs with const keys copies the keys.
    Json object = Json::object();
    auto &members = static_cast<std::vector<std::pair<const std::string, Json>> &>(
        object.get_ref<Json::object_t &>());
    members.reserve(m_members.size());
    for (auto &[name, value] : m_members)
        members.emplace_back(std::move(name), std::move(value));
    m_members.clear();
    m_index.clear();
    return object;
}

namespace {

// Builds the document from parser events, bottom-up: each open container gathers its members
// and becomes a value only when it closes, so an object's member list is allocated once at its
// final size (growing a vector of pairs with const keys copies every key on each growth).
// The top-level object goes through a CollectionBuilder.
class Builder final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return add(Json(nullptr)); }
    bool boolean(bool v) override { return add(Json(v)); }
    bool number_integer(number_integer_t v) override { return add(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return add(Json(v)); }
    bool number_float(number_float_t v, const string_t &) override { return add(Json(v)); }
    bool string(string_t &v) override { return add(Json(std::move(v))); }
    bool binary(binary_t &) override { return fail(QStringLiteral("binary values are not JSON")); }
    bool start_object(std::size_t) override
    {
        if (!m_started) {
            m_started = true;
            m_isObject = true;
            return true;
        }
        open(false);
        return true;
    }
    bool key(string_t &name) override
    {
        if (m_depth == 0)
            m_topKey = std::move(name);
        else
            m_frames[m_depth - 1].key = std::move(name);
        return true;
    }
    bool end_object() override
    {
        if (m_depth == 0)
            return true; // the collection itself
        Frame &frame = m_frames[--m_depth];
        Json object = Json::object();
        auto &members = static_cast<std::vector<std::pair<const std::string, Json>> &>(
            object.get_ref<Json::object_t &>());
        members.reserve(frame.members.size());
        for (auto &[name, value] : frame.members) {
            // A repeated name replaces the earlier member in its place, as a parser would.
            auto same = std::find_if(members.begin(), members.end(),
                                     [&](const auto &m) { return m.first == name; });
            if (same != members.end())
                same->second = std::move(value);
            else
                members.emplace_back(std::move(name), std::move(value));
        }
        frame.members.clear(); // keeps its capacity for the next object at this depth
        return add(std::move(object));
    }
    bool start_array(std::size_t) override
    {
        if (!m_started)
            return fail(QStringLiteral("not a JSON object but array"));
        open(true);
        return true;
    }
    bool end_array() override
    {
        Frame &frame = m_frames[--m_depth];
        Json array = std::move(frame.array);
        return add(std::move(array));
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &e) override
    {
        return fail(QString::fromUtf8(e.what()));
    }

    [[nodiscard]] bool isObject() const { return m_isObject; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] Json take() { return m_top.take(); }

private:
    struct Frame {
        bool isArray = false;
        std::vector<std::pair<std::string, Json>> members;
        Json array;
        std::string key;
    };

    bool add(Json value)
    {
        if (!m_started)
            return fail(QStringLiteral("not a JSON object but ") + toolkit::json::typeName(value));
        if (m_depth == 0) {
            m_top.set(m_topKey, std::move(value));
            return true;
        }
        Frame &frame = m_frames[m_depth - 1];
        if (frame.isArray)
            frame.array.push_back(std::move(value));
        else
            frame.members.emplace_back(std::move(frame.key), std::move(value));
        return true;
    }
    // Frames are kept once made, so member lists are allocated once per depth, not per object.
    void open(bool isArray)
    {
        if (m_frames.size() == m_depth)
            m_frames.emplace_back();
        Frame &frame = m_frames[m_depth++];
        frame.isArray = isArray;
        frame.array = isArray ? Json::array() : Json();
    }
    bool fail(QString message)
    {
        if (m_error.isEmpty())
            m_error = std::move(message);
        return false;
    }

    CollectionBuilder m_top;
    std::vector<Frame> m_frames;
    std::size_t m_depth = 0;
    std::string m_topKey;
    bool m_started = false;
    bool m_isObject = false;
    QString m_error;
};

} // namespace

namespace {

std::optional<Json> parseSerial(const char *begin, const char *end, QString *error)
{
    Builder builder;
    bool ok = false;
    try {
        ok = Json::sax_parse(begin, end, &builder);
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
    if (!ok || !builder.isObject()) {
        if (error)
            *error = builder.error().isEmpty() ? QStringLiteral("not a JSON object")
                                               : builder.error();
        return std::nullopt;
    }
    return builder.take();
}

} // namespace

std::optional<Json> parseCollection(const QByteArray &text, QString *error)
{
    return parseSerial(text.constData(), text.constData() + text.size(), error);
}

} // namespace storage
