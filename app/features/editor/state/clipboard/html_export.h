#pragma once
// Blocks written as HTML for rich-text programs: the inline form of a block's text and one
// encoder per block type; runs of one list type share their list element.

#include "app/features/editor/state/clipboard/html_dom.h"
#include "app/features/editor/state/document/node.h"

#include <vector>

namespace editor::clipboard {

[[nodiscard]] std::vector<std::unique_ptr<HtmlNode>> deltaToHtmlInline(const document::Delta &delta);
// An "input" checkbox, "checked" empty when the block is checked.
[[nodiscard]] std::unique_ptr<HtmlNode> todoCheckboxElement(const document::Node &todo);
// Throws std::invalid_argument for a table that lacks the cell of one of its positions. Blocks
// of a type without an encoder (item cards, tables of contents) write nothing.
[[nodiscard]] QString blocksToHtml(const std::vector<const document::Node *> &blocks);

} // namespace editor::clipboard
