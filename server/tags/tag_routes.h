#pragma once

#include <string>
#include <vector>

namespace server {

class RouteTable;
class WriteScope;

// Tags: "/tags" (list, create), "/tags/{id}" (rename and recolour, delete), "/tags/{id}/merge",
// "/tags/reorder", "/tags/associations", "/tags/{kind}/{entity id}" (an item's tags, replaced
// whole) and "/search/tag-contents/{id}" (what carries a tag).
void registerTagRoutes(RouteTable &routes);

// Inside a write of the caller: a tag for each name (normalised as every tag name is) the caller
// has none of yet, case ignored; a name no tag may have is refused with 400 "tag_names …".
void makeTagsNamed(WriteScope &write, const std::vector<std::string> &names);

} // namespace server
