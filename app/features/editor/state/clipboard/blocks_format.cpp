/*
 * Writes blocks out as one JSON text and reads such a text back into owned nodes. Reading goes
 * through stages: parse, check the envelope, build each block, then check the types of its whole
 * tree. The first stage that fails ends the read, so blocks built before it are dropped with the
 * list.
 */
#include "app/features/editor/state/clipboard/blocks_format.h"

#include "app/features/editor/state/clipboard/error_name.h"
#include "toolkit/log/log.h"

#include <array>

namespace editor::clipboard {

namespace blocks_format_detail {

// Checks the node before its children, so one refused type at any depth refuses the whole tree.
bool allowedTree(const document::Node &node)
{
    if (!isAllowedClipboardBlockType(node.type))
        return false;
    for (const auto &child : node.children)
        if (!allowedTree(*child))
            return false;
    return true;
}

} // namespace blocks_format_detail

bool isAllowedClipboardBlockType(std::string_view type)
{
    static constexpr std::array<std::string_view, 14> allowed{
        "paragraph", "heading", "quote", "todo_list", "bulleted_list", "numbered_list", "divider",
        "image",     "table",   "table/cell", "code", "callout",       "item_card",     "toc"};
    return std::find(allowed.begin(), allowed.end(), type) != allowed.end();
}

QString EditorBlocksFormat::encode(const std::vector<const document::Node *> &blocks)
{
    // Each block appends its own JSON to the one string, so only the envelope and the commas are
    // added here: blocks A and B give {"schema":1,"nodes":[A,B]}. An empty list still encodes, but
    // decode refuses its empty "nodes".
    std::string out = R"({"schema":1,"nodes":[)";
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i > 0)
            out += ',';
        blocks[i]->writeStored(out);
    }
    out += "]}";
    return QString::fromStdString(out);
}

std::optional<document::NodeList> EditorBlocksFormat::decode(const std::optional<QString> &payload)
{
    if (!payload || payload->isEmpty())
        return std::nullopt;
    try {
        // Read with the depth cap of every JSON read here: the blocks below stay as shallow.
        std::optional<document::Json> parsed = toolkit::json::tryParse(payload->toStdString());
        if (!parsed) {
            appLog(QStringLiteral("EditorBlocksFormat: payload rejected: parse_error"));
            return std::nullopt;
        }
        document::Json value = std::move(*parsed);
        const document::Json *schema = value.is_object() ? toolkit::json::member(value, "schema") : nullptr;
        const document::Json *nodes = value.is_object() ? toolkit::json::member(value, "nodes") : nullptr;
        // The null tests come first because a value that is not an object leaves both pointers
        // null.
        if (!schema || !schema->is_number() || *schema != 1 || !nodes || !nodes->is_array()
            || nodes->empty())
            return std::nullopt;
        document::NodeList blocks;
        for (const document::Json &element : *nodes) {
            if (!element.is_object())
                return std::nullopt;
            // An exception thrown while building a block lands in the catch below, which keeps
            // decode from throwing.
            auto block = document::Node::fromJson(element);
            if (!blocks_format_detail::allowedTree(*block))
                return std::nullopt;
            blocks.push_back(std::move(block));
        }
        return blocks;
    } catch (const std::exception &error) {
        appLog(QStringLiteral("EditorBlocksFormat: payload rejected: ") + errorTypeName(error));
        return std::nullopt;
    }
}

QString EditorBlocksFormat::fromBytes(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

} // namespace editor::clipboard
