/*
 * Lists the items linked to one item, strongest link first, by reading the workspace graph's JSON
 * text. Both public calls share one walk: find the item's node, collect the nodes at the other end
 * of its edges, merge repeats, sort and cut to the limit. They differ in one flag, which is handed
 * to the graph request and also decides whether edges that are not established count.
 */
#include "server/chat/chat_connections.h"

#include "server/graph/workspace_graph.h"

#include <algorithm>
#include <map>
#include <vector>

namespace server {

namespace {

std::string textAt(const Json &object, const char *key)
{
    // A missing member and one that is not a string both read as empty, so callers compare without
    // checking types first.
    const Json *value = toolkit::json::member(object, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// A node names the item by its id, or by one of its stacked occurrences.
bool isItem(const Json &node, const std::string &kind, const std::string &id)
{
    if (textAt(node, "type") != kind)
        return false;
    if (textAt(node, "id") == id || textAt(node, "canonical_id") == id)
        return true;
    const Json *stacked = toolkit::json::member(node, "stacked_ids");
    return stacked && stacked->is_array() && std::find(stacked->begin(), stacked->end(), Json(id)) != stacked->end();
}

Json neighbours(Database &database, const std::string &userId, const std::string &kind, const std::string &id,
                bool nearby, int limit)
{
    const std::optional<std::string> text = workspaceGraphText(database, userId, GraphContext{kind, id, nearby});
    const std::optional<Json> graph = text ? toolkit::json::tryParse(std::string_view(*text)) : std::nullopt;
    // No graph, unreadable text or a wrong shape all end as an empty list, the same answer as for
    // an item without links.
    if (!graph || !graph->is_object())
        return Json::array();
    const Json *nodeList = toolkit::json::member(*graph, "nodes");
    const Json *edgeList = toolkit::json::member(*graph, "edges");
    if (!nodeList || !nodeList->is_array() || !edgeList || !edgeList->is_array())
        return Json::array();
    // Holds pointers into the parsed graph, which has to outlive them; the result below gets its
    // own copies of the texts.
    std::map<std::pair<std::string, std::string>, const Json *> nodes;
    const Json *self = nullptr;
    for (const Json &node : *nodeList) {
        nodes[{textAt(node, "type"), textAt(node, "id")}] = &node;
        if (isItem(node, kind, id))
            self = &node;
    }
    if (!self)
        return Json::array();
    // The caller may have named the item by a canonical or stacked id, while edges are matched on
    // the node's own id.
    const std::string selfId = textAt(*self, "id");
    struct Neighbour {
        const Json *node;
        double relevance;
        std::string linkType;
        std::string explanation;
    };
    std::vector<Neighbour> found;
    for (const Json &edge : *edgeList) {
        if (!nearby && textAt(edge, "relationship_state") != "established")
            continue;
        std::pair<std::string, std::string> other;
        if (textAt(edge, "source_type") == kind && textAt(edge, "source_id") == selfId)
            other = {textAt(edge, "target_type"), textAt(edge, "target_id")};
        else if (textAt(edge, "target_type") == kind && textAt(edge, "target_id") == selfId)
            other = {textAt(edge, "source_type"), textAt(edge, "source_id")};
        else
            continue;
        // An edge may lead to something the node list does not hold; without a node there is no
        // title to show, so it is left out.
        const auto node = nodes.find(other);
        if (node == nodes.end())
            continue;
        const double relevance = edge.value("relevance", 0.0);
        const std::string relation = textAt(edge, "relation_type");
        const auto known = std::find_if(found.begin(), found.end(), [&](const Neighbour &n) { return n.node == node->second; });
        if (known != found.end()) {
            // Several edges to one node make one entry. With relevances 0.4 and then 0.9 it ranks
            // at 0.9 but keeps the link type and explanation of the first edge.
            known->relevance = std::max(known->relevance, relevance);
            continue;
        }
        found.push_back({node->second, relevance, relation.empty() ? textAt(edge, "link_type") : relation,
                         textAt(edge, "explanation")});
    }
    // Stable, so equally relevant neighbours stay in the order their edges came in.
    std::stable_sort(found.begin(), found.end(),
                     [](const Neighbour &a, const Neighbour &b) { return a.relevance > b.relevance; });
    Json items = Json::array();
    for (const Neighbour &neighbour : found) {
        // Checked before adding, so a limit of 0 gives an empty list.
        if (int(items.size()) == limit)
            break;
        Json item{{"id", textAt(*neighbour.node, "id")},
                  {"entity_type", textAt(*neighbour.node, "type")},
                  {"title", textAt(*neighbour.node, "title")},
                  {"link_type", neighbour.linkType}};
        if (!neighbour.explanation.empty())
            item["explanation"] = neighbour.explanation;
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace

Json relatedItems(Database &database, const std::string &userId, const std::string &kind, const std::string &id,
                  int limit)
{
    return neighbours(database, userId, kind, id, true, limit);
}

Json connectedItems(Database &database, const std::string &userId, const std::string &kind, const std::string &id,
                    int limit)
{
    return neighbours(database, userId, kind, id, false, limit);
}

} // namespace server
