#include "app/features/editor/state/document/node.h"

#include <atomic>
#include <stdexcept>

namespace editor::document {

std::uint64_t nextNodeId()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::unique_ptr<Node> Node::fromJson(const Json &block)
{
    if (!block.is_object())
        throw std::invalid_argument("a block is not an object");
    auto node = std::make_unique<Node>();
    const Json *children = nullptr;
    bool typed = false;
    for (auto it = block.begin(); it != block.end(); ++it) {
        const std::string &key = it.key();
        const Json &value = it.value();
        if (key == "type") {
            if (!value.is_string())
                throw std::invalid_argument("a block's type is not text");
            node->type = value.get<std::string>();
            typed = true;
        } else if (key == "children") {
            if (!value.is_null() && !value.is_array())
                throw std::invalid_argument("a block's children are not a list");
            children = value.is_array() ? &value : nullptr;
        } else if (key == "data") {
            if (value.is_null())
                continue;
            if (!value.is_object())
                throw std::invalid_argument("a block's data is not an object");
            node->data = Json::object();
            std::size_t index = 0;
            for (auto d = value.begin(); d != value.end(); ++d, ++index) {
                if (d.key() == "delta" && !node->delta) {
                    if (std::optional<Delta> delta = Delta::fromJson(d.value())) {
                        node->delta = std::move(*delta);
                        node->deltaIndex = index;
                        --index;
                        continue;
                    }
                }
                appendMember(node->data, d.key(), d.value());
            }
        } else {
            if (node->extra.is_null())
                node->extra = Json::object();
            appendMember(node->extra, key, value);
        }
    }
    if (!typed)
        throw std::invalid_argument("a block has no type");
    if (children) {
        node->children.reserve(children->size());
        for (const Json &child : *children)
            node->children.push_back(fromJson(child));
    }
    return node;
}

Json Node::storedData() const
{
    if (!delta)
        return data;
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
    if (delta || !data.empty())
        appendMember(block, "data", storedData());
    if (extra.is_object())
        for (auto it = extra.begin(); it != extra.end(); ++it)
            appendMember(block, it.key(), it.value());
    return block;
}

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
