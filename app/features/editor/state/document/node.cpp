/*
 * Reads stored JSON blocks into a tree of nodes and writes them back, either as a JSON tree or
 * directly as text. Reading takes "delta" out of the data and remembers its place among the
 * remaining keys, and storedData and writeStored use that place to put it back. Unknown block keys
 * are collected in extra and follow type, children and data on output. The two ways of writing
 * must agree, so a change to toJson or storedData needs the same change in writeStored.
 */
#include "app/features/editor/state/document/node.h"

#include <atomic>
#include <stdexcept>

namespace editor::document {

// Counts up from 1 for the whole process, so 0 is not handed out. Relaxed ordering is enough,
// since ids need to be distinct and order no other memory access.
std::uint64_t nextNodeId()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void readOwnKindText(Node &node)
{
    // A "delta" still in the data is one that could not be read as runs of text. Adding an empty
    // delta beside it would write the key twice, so such a block stays without one.
    if (!node.delta && (node.type == "callout" || node.type == "code" || node.type == "item_card")
        && !(node.data.is_object() && node.data.contains("delta"))) {
        node.delta = Delta();
        // Puts the new delta after the keys already there. A second call changes nothing, as the
        // delta is then set.
        node.deltaIndex = node.data.is_object() ? node.data.size() : 0;
    }
}

// Works on a copy because the moving overload empties what it is given.
std::unique_ptr<Node> Node::fromJson(const Json &block)
{
    return fromJson(Json(block));
}

// Leaves the given block with its values moved out, also when it throws halfway, so the caller
// must not use it afterwards.
std::unique_ptr<Node> Node::fromJson(Json &&block)
{
    if (!block.is_object())
        throw std::invalid_argument("a block is not an object");
    auto node = std::make_unique<Node>();
    // Points into the given block and is followed after the loop, so a block without a type is
    // refused before work on its children begins.
    Json *children = nullptr;
    bool typed = false;
    for (auto it = block.begin(); it != block.end(); ++it) {
        const std::string &key = it.key();
        Json &value = it.value();
        if (key == "type") {
            if (!value.is_string())
                throw std::invalid_argument("a block's type is not text");
            node->type = std::move(value.get_ref<std::string &>());
            typed = true;
        } else if (key == "children") {
            // Null is accepted as having no children, and such a block is written back without the
            // key.
            if (!value.is_null() && !value.is_array())
                throw std::invalid_argument("a block's children are not a list");
            children = value.is_array() ? &value : nullptr;
        } else if (key == "data") {
            if (value.is_null())
                continue;
            if (!value.is_object())
                throw std::invalid_argument("a block's data is not an object");
            // Counts the keys kept in the data, not those seen. For level, delta, x the delta gets
            // index 1 and the data keeps level and x, so writing puts it back before x.
            std::size_t index = 0;
            for (auto d = value.begin(); d != value.end(); ++d) {
                // When the value is not runs of text, control falls through and the key stays with
                // the ordinary data.
                if (d.key() == "delta" && !node->delta) {
                    if (std::optional<Delta> delta = Delta::fromJson(std::move(d.value()))) {
                        node->delta = std::move(*delta);
                        node->deltaIndex = index;
                        continue;
                    }
                }
                appendMember(node->data, d.key(), std::move(d.value()));
                ++index;
            }
        } else {
            // Created at the first unknown key; a block without such keys keeps a null, which the
            // writers test for.
            if (node->extra.is_null())
                node->extra = Json::object();
            appendMember(node->extra, key, std::move(value));
        }
    }
    // The flag records that the key was present, so an empty type is accepted while a missing one
    // is not.
    if (!typed)
        throw std::invalid_argument("a block has no type");
    // Must follow the loop, because it needs to know whether the data held a delta.
    readOwnKindText(*node);
    if (children) {
        node->children.reserve(children->size());
        // A bad block at whatever depth throws through all its ancestors, so a tree is read whole
        // or not at all.
        for (Json &child : *children)
            node->children.push_back(fromJson(std::move(child)));
    }
    return node;
}

// Without a delta the data is returned as it is, with an empty object standing in for null, so the
// result is an object in that case too.
Json Node::storedData() const
{
    if (!delta)
        return data.is_null() ? Json::object() : data;
    Json out = Json::object();
    std::size_t index = 0;
    bool written = false;
    for (auto it = data.begin(); it != data.end(); ++it, ++index) {
        if (index == deltaIndex) {
            appendMember(out, "delta", delta->toJson());
            written = true;
        }
        appendMember(out, it.key(), it.value());
    }
    // An index equal to the number of keys is not met in the loop; the delta then goes last. This
    // also covers null data, over which the loop makes no pass.
    if (!written)
        appendMember(out, "delta", delta->toJson());
    return out;
}

Json Node::toJson() const
{
    Json block = Json::object();
    appendMember(block, "type", type);
    if (!children.empty()) {
        Json list = Json::array();
        list.get_ref<Json::array_t &>().reserve(children.size());
        for (const auto &child : children)
            list.push_back(child->toJson());
        appendMember(block, "children", std::move(list));
    }
    // Null and empty data both count as empty, so a block without a delta is then written without
    // the key.
    if (delta || !data.empty())
        appendMember(block, "data", storedData());
    if (extra.is_object())
        for (auto it = extra.begin(); it != extra.end(); ++it)
            appendMember(block, it.key(), it.value());
    return block;
}

namespace {

// A string as nlohmann's compact dump writes it.
void writeString(std::string &out, std::string_view utf8)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Start of the bytes not yet written. Ordinary bytes are copied in stretches: for a, quote, b
    // the quote flushes a, moves the start to 2 and is escaped, and b is written after the loop.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // The unsigned cast matters: bytes of multi-byte UTF-8 characters could be negative as
        // char, would compare below 0x20 and be escaped by mistake.
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(utf8.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        // The remaining control bytes become four hex digits, two fixed zeros and one digit per
        // half: 0x1F gives 1 and f.
        default:
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    out.append(utf8.data() + plain, utf8.size() - plain);
    out += '"';
}

void writeText(std::string &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    writeString(out, std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

// The caller holds the flag, so one flag serves all members of an object and the comma goes before
// each but the first.
void writeMember(std::string &out, bool &first, std::string_view key)
{
    if (!first)
        out += ',';
    first = false;
    writeString(out, key);
    out += ':';
}

void writeDelta(std::string &out, const Delta &delta)
{
    out += '[';
    bool first = true;
    for (const TextRun &run : delta.runs()) {
        if (!first)
            out += ',';
        first = false;
        out += "{\"insert\":";
        writeText(out, run.text);
        // A run without attributes gets no such key, not an empty object.
        if (run.attributes) {
            out += ",\"attributes\":";
            out += toolkit::json::dump(*run.attributes);
        }
        out += '}';
    }
    out += ']';
}

} // namespace

void Node::writeStored(std::string &out) const
{
    out += "{\"type\":";
    writeString(out, type);
    if (!children.empty()) {
        out += ",\"children\":[";
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (i)
                out += ',';
            children[i]->writeStored(out);
        }
        out += ']';
    }
    if (delta || !data.empty()) {
        out += ",\"data\":{";
        bool first = true;
        std::size_t index = 0;
        // Starts out true when there is no delta, which switches off both places that would write
        // one.
        bool written = !delta;
        for (auto it = data.begin(); it != data.end(); ++it, ++index) {
            if (!written && index == deltaIndex) {
                writeMember(out, first, "delta");
                writeDelta(out, *delta);
                written = true;
            }
            writeMember(out, first, it.key());
            out += toolkit::json::dump(it.value());
        }
        if (!written) {
            writeMember(out, first, "delta");
            writeDelta(out, *delta);
        }
        out += '}';
    }
    if (extra.is_object())
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            // No flag is needed for the comma, since "type" has already been written.
            out += ',';
            writeString(out, it.key());
            out += ':';
            out += toolkit::json::dump(it.value());
        }
    out += '}';
}

// The revision is copied even when the ids are fresh. The constructor has already drawn a new id,
// which keepIds overwrites, here and in the children alike.
std::unique_ptr<Node> Node::clone(bool keepIds) const
{
    auto copy = std::make_unique<Node>(type);
    if (keepIds)
        copy->id = id;
    copy->revision = revision;
    copy->data = data;
    copy->delta = delta;
    copy->deltaIndex = deltaIndex;
    copy->extra = extra;
    copy->children.reserve(children.size());
    for (const auto &child : children)
        copy->children.push_back(child->clone(keepIds));
    return copy;
}

} // namespace editor::document
