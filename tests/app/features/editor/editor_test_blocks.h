#pragma once
// Stored blocks and pages for the editor's tests: a block of a type with its text (none for an
// empty one), its other data and its children, and the stored text of a page of them.

#include "toolkit/json/json.h"

#include <QString>

namespace editor_test {

inline toolkit::json::Json storedBlock(const char *type, const char *text,
                                       toolkit::json::Json data = toolkit::json::Json::object(),
                                       toolkit::json::Json children = toolkit::json::Json::array())
{
    using toolkit::json::Json;
    Json delta = Json::array();
    if (*text)
        delta.push_back(Json{{"insert", text}});
    data["delta"] = delta;
    Json out{{"type", type}, {"data", data}};
    if (!children.empty())
        out["children"] = children;
    return out;
}

inline QString storedPageOf(toolkit::json::Json children)
{
    using toolkit::json::Json;
    return QString::fromStdString(
        toolkit::json::dump(Json{{"document", Json{{"type", "page"}, {"children", std::move(children)}}}}));
}

} // namespace editor_test
