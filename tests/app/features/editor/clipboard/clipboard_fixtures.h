#pragma once
// Blocks written as their stored JSON, so a table of cases can name what it expects exactly.

#include "app/features/editor/state/document/node.h"
#include "toolkit/json/json.h"

#include <string>

namespace editor_clipboard_test {

inline std::string blocksJson(const editor::document::NodeList &blocks)
{
    toolkit::json::Json list = toolkit::json::Json::array();
    for (const auto &block : blocks)
        list.push_back(block->toJson());
    return toolkit::json::dump(list);
}

inline editor::document::NodeList blocksOf(const char *json)
{
    editor::document::NodeList out;
    for (const auto &block : toolkit::json::Json::parse(json))
        out.push_back(editor::document::Node::fromJson(block));
    return out;
}

// A page holding the blocks.
inline std::unique_ptr<editor::document::Node> pageOf(const char *blocks)
{
    auto page = std::make_unique<editor::document::Node>("page");
    page->children = blocksOf(blocks);
    return page;
}

} // namespace editor_clipboard_test
