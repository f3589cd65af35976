#pragma once
// What the commands (and the view) ask of a block's kind and data.
#include "app/features/editor/state/document/node.h"

#include <string>

namespace editor::commands {

// A caret can stand in the block's text: a table has none of its own (its cells do).
[[nodiscard]] inline bool takesText(const document::Node &node)
{
    return node.delta.has_value() && node.type != "table";
}

[[nodiscard]] inline bool isListKind(const std::string &type)
{
    return type == "bulleted_list" || type == "numbered_list" || type == "todo_list";
}

// The object (a block's data, a run's attributes) holds true under the key.
[[nodiscard]] inline bool flagOf(const document::Json &object, const char *key)
{
    const document::Json *value = object.is_object() ? toolkit::json::member(object, key) : nullptr;
    return value && value->is_boolean() && value->get<bool>();
}

} // namespace editor::commands
