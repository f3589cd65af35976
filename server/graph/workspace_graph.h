#pragma once
// The caller's items and their relationships as one graph: a node per item (a recurring task's
// occurrences as one node), the filing of items in projects, areas, organizations and parents as
// structural edges, and the stored links (manual, mentions, suggestions) ranked by relevance.

#include <cstddef>
#include <optional>
#include <string>

namespace server {

class Database;

inline constexpr std::size_t kMostGraphEdges = 10000;
inline constexpr std::size_t kMostGraphNodes = 5000;
inline constexpr std::size_t kMostNearbyNeighbours = 40;

struct GraphContext final {
    std::string kind; // a kind of server::itemKinds()
    std::string id;
    bool nearby = false;
};

// The reply of GET "/graph/edges" for the user as JSON text (written directly: a workspace's
// reply runs to megabytes): the workspace without a context; none when the context names no
// item of the user.
[[nodiscard]] std::optional<std::string> workspaceGraphText(Database &database, const std::string &userId,
                                                            const std::optional<GraphContext> &context);

} // namespace server
