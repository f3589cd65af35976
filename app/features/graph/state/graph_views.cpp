/*
 * Derives new graphs, key sets and search results from a GraphData it leaves unchanged. The work
 * is done on node positions: Marks holds one flag per node or edge, edgeEnds() gives the positions
 * an edge joins, and a negative end is treated as having no node. filterGraphForView finds the
 * anchor with resolvedIndex, narrows nodes and edges in steps, measures reach over what is left
 * and renumbers the survivors. groupByProjectAndArea gives each node a group slot and folds the
 * edges into pairs of slots. Both hand on edge ends that match their output order, so nodes are
 * placed before edges are written.
 */
#include "app/features/graph/state/graph_views.h"

#include "app/components/overlay/state/count_phrase.h"
#include "app/core/services/mention_text.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <vector>

namespace graph {

namespace {

using models::GraphDensity;

// Nodes by position in graph.nodes(); the edges name them through graph.edgeEnds().
using Marks = std::vector<char>;

// The key is split at its first colon, so an id may hold further colons: "x:a:b" is type "x" and
// id "a:b". A key without a colon resolves to nothing. The scan is linear and the first match in
// node order wins.
std::optional<qsizetype> resolvedIndex(const GraphData &graph, QStringView key)
{
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const QStringView type = key.first(colon);
    const QStringView id = key.sliced(colon + 1);
    const std::span<const GraphNode> nodes = graph.nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].type == type && nodes[i].standsFor(id))
            return qsizetype(i);
    return std::nullopt;
}

// A negative position counts as not kept, so callers can pass an edge end without first checking
// that it has a node.
bool kept(const Marks &marks, std::int32_t node)
{
    return node >= 0 && marks[std::size_t(node)];
}

// reachableKeys over node positions, through the edges marked in `edges` only.
Marks reachable(const GraphData &graph, std::size_t anchor, GraphDensity density, const Marks &edges)
{
    const std::span<const GraphEdge> all = graph.edges();
    const std::span<const GraphData::Ends> ends = graph.edgeEnds();
    Marks in(graph.nodes().size(), density == GraphDensity::all ? 1 : 0);
    // At density all the edges play no part, so nodes without a connection are in as well.
    if (density == GraphDensity::all)
        return in;
    in[anchor] = 1;
    // Neighbours joined to the anchor by an edge neither inferred nor structural. The second pass
    // steps on from these and not from everything in `in`, so its own additions do not extend the
    // reach: with plain edges A-B, B-C and C-D and the anchor A, nearby gives A, B and C but not
    // D, whatever the order of the edges.
    Marks strong(graph.nodes().size(), 0);
    const auto a = std::int32_t(anchor);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!edges[i] || (ends[i].source != a && ends[i].target != a))
            continue;
        const std::int32_t other = ends[i].source == a ? ends[i].target : ends[i].source;
        if (other < 0)
            continue;
        if (all[i].isInferred() && density == GraphDensity::direct)
            continue;
        in[std::size_t(other)] = 1;
        // A structural edge brings its neighbour in but does not make it a stepping stone to that
        // neighbour's own neighbours.
        if (!all[i].isInferred() && !all[i].isStructural())
            strong[std::size_t(other)] = 1;
    }
    if (density == GraphDensity::direct)
        return in;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!edges[i] || all[i].isInferred() || all[i].isStructural())
            continue;
        const GraphData::Ends e = ends[i];
        if (e.source < 0 || e.target < 0)
            continue;
        // One branch is enough, because two strong ends were both marked by the first pass.
        if (strong[std::size_t(e.source)])
            in[std::size_t(e.target)] = 1;
        else if (strong[std::size_t(e.target)])
            in[std::size_t(e.source)] = 1;
    }
    return in;
}

QString itemCountText(qint64 count)
{
    if (count == 0)
        return QStringLiteral("Nothing filed here");
    return overlay::formatThousands(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

QString linkCountText(qint64 count)
{
    return overlay::formatThousands(count) + (count == 1 ? QStringLiteral(" link") : QStringLiteral(" links"))
           + QStringLiteral(" between these groups");
}

// The group kind a filing relation files into.
const char *filingKind(const QString &relation)
{
    if (relation == QLatin1String("in_project"))
        return "project";
    if (relation == QLatin1String("in_area"))
        return "area";
    return nullptr;
}

// Has to match the type and id given to the "Filed nowhere" node below, joined by a colon. That
// group has no node in the source graph, so its key cannot be read from nodeKeys().
const QString kUnfiledKey = QStringLiteral("unfiled:all");

} // namespace

// Turns the key of a stacked id into the key of the node standing for it, which exact look-ups
// such as nodeByKey need.
std::optional<QString> resolveNodeKey(const GraphData &graph, QStringView key)
{
    if (const std::optional<qsizetype> at = resolvedIndex(graph, key))
        return graph.nodeKeys()[std::size_t(*at)];
    return std::nullopt;
}

// Stacked ids are not tried here. The pointer refers to the graph's own node storage and is good
// only while that storage lives.
const GraphNode *nodeByKey(const GraphData &graph, QStringView key)
{
    const std::optional<qsizetype> at = graph.indexOfKey(key);
    return at ? &graph.nodes()[std::size_t(*at)] : nullptr;
}

QSet<QString> reachableKeys(const GraphData &graph, const QString &anchor, GraphDensity density)
{
    QSet<QString> keys;
    const std::span<const QString> nodeKeys = graph.nodeKeys();
    if (density == GraphDensity::all) {
        keys.reserve(qsizetype(nodeKeys.size()));
        for (const QString &key : nodeKeys)
            keys.insert(key);
        return keys;
    }
    // Below density all the anchor is in the result even when no node has its key; at density all
    // an unknown anchor is not added.
    keys.insert(anchor);
    const std::optional<qsizetype> at = graph.indexOfKey(anchor);
    if (!at)
        return keys;
    // All edges are marked here, so reach is measured over the graph as given, while
    // filterGraphForView passes the edges that survived its filters.
    const Marks in = reachable(graph, std::size_t(*at), density, Marks(graph.edges().size(), 1));
    for (std::size_t i = 0; i < in.size(); ++i)
        if (in[i])
            keys.insert(nodeKeys[i]);
    return keys;
}

GraphData filterGraphForView(const GraphData &graph, GraphDensity density, const QSet<QString> &kinds,
                             const std::optional<QString> &anchor, bool onlyConnected, bool showWeak)
{
    GraphCounters counters = graph.counters();
    // Reset first so that each return below reports zero unless the connection filter has counted.
    counters.hiddenUnconnectedCount = 0;
    // 1. The anchor, through stacked ids.
    const std::optional<qsizetype> anchorAt = anchor ? resolvedIndex(graph, *anchor) : std::nullopt;
    // 2. Scoped to nothing: nothing shown, the counters kept.
    if (density != GraphDensity::all && !anchorAt)
        return GraphData({}, {}, counters);

    const std::span<const GraphNode> nodes = graph.nodes();
    const std::span<const GraphEdge> edges = graph.edges();
    const std::span<const GraphData::Ends> ends = graph.edgeEnds();
    // -1 stands for no anchor and equals no node position, so the comparisons below need no
    // separate case. Past the return above, it can be -1 only at density all.
    const auto a = anchorAt ? std::int32_t(*anchorAt) : -1;

    // 3. The kinds shown, and the anchor.
    Marks keepNode(nodes.size(), 0);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        keepNode[i] = std::int32_t(i) == a || kinds.contains(nodes[i].type);

    // 4. Edges.
    Marks keepEdge(edges.size(), 0);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const GraphEdge &edge = edges[i];
        // Inferred edges survive at nearby only, so at all and direct they neither connect items
        // nor get drawn.
        if (edge.isInferred() && density != GraphDensity::nearby)
            continue;
        const bool touchesAnchor = a >= 0 && (ends[i].source == a || ends[i].target == a);
        // Weak edges stay when they touch the anchor, so its own connections do not vanish with
        // the weak ones. Inferred edges are exempt because the density has already decided on
        // them.
        if (!showWeak && !edge.isInferred() && edge.tier == models::EdgeTier::weak && !touchesAnchor)
            continue;
        // From here a marked edge has two kept, non-negative ends. The unchecked indexing by
        // source and target further down relies on this.
        keepEdge[i] = kept(keepNode, ends[i].source) && kept(keepNode, ends[i].target);
    }

    // 5. Only items with a connection, the anchor always.
    bool anchorLast = false;
    // Runs before the reach step, so the hidden count covers items without a connection and leaves
    // out those that are merely too far from the anchor.
    if (onlyConnected) {
        Marks connected(nodes.size(), 0);
        for (std::size_t i = 0; i < edges.size(); ++i)
            if (keepEdge[i]) {
                connected[std::size_t(ends[i].source)] = 1;
                connected[std::size_t(ends[i].target)] = 1;
            }
        int before = 0;
        int after = 0;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            before += keepNode[i];
            keepNode[i] = keepNode[i] && connected[i];
            after += keepNode[i];
        }
        // The anchor is put back and counted again, so it is not reported as hidden: with 10 nodes
        // before, 7 connected and an unconnected anchor, after goes from 7 to 8 and the count is
        // 2.
        if (a >= 0 && !keepNode[std::size_t(a)]) {
            keepNode[std::size_t(a)] = 1;
            anchorLast = true;
            ++after;
        }
        counters.hiddenUnconnectedCount = before - after;
    }

    // 6. Within reach of the anchor, over what is left.
    if (density != GraphDensity::all) {
        for (std::size_t i = 0; i < edges.size(); ++i)
            keepEdge[i] = keepEdge[i] && kept(keepNode, ends[i].source) && kept(keepNode, ends[i].target);
        // The anchor is present here, since a scoped view without one returned early. Reach
        // follows surviving edges only, so a node of a hidden kind cannot act as a bridge: if A
        // joins C only through B and B is hidden, C is not reached from A.
        const Marks in = reachable(graph, std::size_t(a), density, keepEdge);
        for (std::size_t i = 0; i < nodes.size(); ++i)
            keepNode[i] = keepNode[i] && in[i];
    }
    // Drops the edges that lost an end to the reach step. Edges between two neighbours of the
    // anchor stay, even at direct.
    for (std::size_t i = 0; i < edges.size(); ++i)
        keepEdge[i] = keepEdge[i] && kept(keepNode, ends[i].source) && kept(keepNode, ends[i].target);

    // 7. Degrees over the kept edges that are not inferred.
    std::vector<int> degrees(nodes.size(), 0);
    // Degrees are counted after all filtering, so they match the edges shown rather than those of
    // the source graph. An edge from a node to itself would add two.
    for (std::size_t i = 0; i < edges.size(); ++i)
        if (keepEdge[i] && !edges[i].isInferred()) {
            ++degrees[std::size_t(ends[i].source)];
            ++degrees[std::size_t(ends[i].target)];
        }

    // 8. In graph order, an anchor kept only as the anchor last.
    std::vector<GraphNode> outNodes;
    // Old position to new position, -1 for a dropped node. With positions 0, 2 and 5 kept in
    // order, placeOf[5] is 2.
    std::vector<std::int32_t> placeOf(nodes.size(), -1);
    const auto take = [&](std::size_t i) {
        // Must be read before the push, while the size is still the index the node is about to
        // get.
        placeOf[i] = std::int32_t(outNodes.size());
        outNodes.push_back(nodes[i]);
        outNodes.back().degree = degrees[i];
    };
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (keepNode[i] && !(anchorLast && std::int32_t(i) == a))
            take(i);
    if (anchorLast)
        take(std::size_t(a));
    std::vector<GraphEdge> outEdges;
    std::vector<GraphData::Ends> outEnds;
    // All nodes have to be placed by now, because each end is translated through placeOf. Edges
    // and ends are pushed together so that equal indices belong together.
    for (std::size_t i = 0; i < edges.size(); ++i)
        if (keepEdge[i]) {
            outEdges.push_back(edges[i]);
            outEnds.push_back({placeOf[std::size_t(ends[i].source)], placeOf[std::size_t(ends[i].target)]});
        }
    return GraphData(std::move(outNodes), std::move(outEdges), std::move(outEnds), counters);
}

GraphData groupByProjectAndArea(const GraphData &graph, bool showWeak)
{
    const std::span<const GraphNode> nodes = graph.nodes();
    const std::span<const GraphEdge> edges = graph.edges();
    const std::span<const GraphData::Ends> ends = graph.edgeEnds();
    const std::span<const QString> keys = graph.nodeKeys();
    if (nodes.empty())
        return GraphData();
    std::vector<char> isProject(nodes.size(), 0);
    std::vector<char> isArea(nodes.size(), 0);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        isProject[i] = nodes[i].type == QLatin1String("project");
        isArea[i] = nodes[i].type == QLatin1String("area");
    }
    const auto isGroup = [&](std::int32_t i) { return i >= 0 && (isProject[std::size_t(i)] || isArea[std::size_t(i)]); };
    // Tells the two kinds of filingKind apart by their first letter; a new kind needs its own case
    // here, or it would be read as an area.
    const auto isKind = [&](std::int32_t i, const char *kind) {
        return i >= 0 && (kind[0] == 'p' ? isProject[std::size_t(i)] : isArea[std::size_t(i)]);
    };

    // 3. What each item is filed in: a project over an area, else the first filing met.
    std::vector<std::int32_t> filedIn(nodes.size(), -1);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const char *kind = filingKind(edges[i].relationType);
        if (!kind)
            continue;
        const GraphData::Ends e = ends[i];
        std::int32_t group = -1;
        std::int32_t item = -1;
        // A filing edge may point either way, so the end of the matching kind is taken as the
        // group and the other end as the item. The source is tried first and wins when both ends
        // are of that kind.
        if (isKind(e.source, kind)) {
            group = e.source;
            item = e.target;
        } else if (isKind(e.target, kind)) {
            group = e.target;
            item = e.source;
        }
        if (group < 0 || item < 0 || item == group)
            continue;
        std::int32_t &filed = filedIn[std::size_t(item)];
        // An item met in area X, then in project P, then in project Q goes from X to P and stays
        // there, because a project is replaced by nothing and an area only by a project.
        if (filed < 0 || (isProject[std::size_t(group)] && isArea[std::size_t(filed)]))
            filed = group;
    }

    // 4. Counts: a project filed in an area counts in the area.
    std::vector<qint64> counts(nodes.size(), 0);
    // Only direct filing counts: an area holding one project with 20 items counts 1, and the 20
    // count in the project.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (filedIn[i] >= 0)
            ++counts[std::size_t(filedIn[i])];

    // 5. The group of every node, as a slot: the groups in node order, then filed nowhere.
    std::vector<std::size_t> groups;
    std::vector<std::int32_t> slotOfNode(nodes.size(), -1);
    // A slot is an index into groups, and later into groupNodes as well. Numbering all groups
    // first lets the next loop look up the slot of a group that comes after its items in node
    // order.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (isGroup(std::int32_t(i))) {
            slotOfNode[i] = std::int32_t(groups.size());
            groups.push_back(i);
        }
    const auto unfiledSlot = std::int32_t(groups.size());
    std::vector<std::int32_t> groupOf(nodes.size(), unfiledSlot);
    qint64 unfiled = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // A group stays in its own slot even when it is filed in another group, which lets its
        // filing edge show up later as a pair of two groups. filedIn holds nothing but groups, so
        // the slot read through it is valid.
        if (slotOfNode[i] >= 0)
            groupOf[i] = slotOfNode[i];
        else if (filedIn[i] >= 0)
            groupOf[i] = slotOfNode[std::size_t(filedIn[i])];
        else
            ++unfiled;
    }
    // 6.
    if (groups.empty() && unfiled == 0)
        return GraphData();

    // 7. The group nodes, fewest items first.
    qint64 largest = unfiled;
    for (const std::size_t g : groups)
        largest = std::max(largest, counts[g]);
    // Weights run from 0 to 1 against the fullest group, "Filed nowhere" included: counts of 2, 8
    // and 4 give 0.25, 1 and 0.5. When all are empty the weight is 0, which avoids dividing by
    // zero.
    const auto weightOf = [largest](qint64 count) { return largest == 0 ? 0.0 : double(count) / double(largest); };
    std::vector<GraphNode> groupNodes;
    groupNodes.reserve(groups.size() + 1);
    for (const std::size_t g : groups)
        groupNodes.push_back(nodes[g].copyWith(
            {.degree = int(counts[g]), .subtitle = itemCountText(counts[g]), .groupWeight = weightOf(counts[g])}));
    // Pushed after all the groups, so its index equals unfiledSlot. When nothing is unfiled the
    // node is left out, and no entry of groupOf refers to that slot.
    if (unfiled > 0) {
        GraphNode nowhere;
        nowhere.id = QStringLiteral("all");
        nowhere.type = QStringLiteral("unfiled");
        nowhere.title = QStringLiteral("Filed nowhere");
        nowhere.subtitle = itemCountText(unfiled);
        nowhere.degree = int(unfiled);
        nowhere.groupWeight = weightOf(unfiled);
        nowhere.stackCount = 1;
        groupNodes.push_back(std::move(nowhere));
    }
    std::vector<std::int32_t> slotOrder(groupNodes.size());
    std::iota(slotOrder.begin(), slotOrder.end(), 0);
    // The sort is stable, so groups with equal counts keep their node order and the layout input
    // does not change between runs.
    std::ranges::stable_sort(slotOrder, {}, [&](std::int32_t s) { return groupNodes[std::size_t(s)].degree; });
    std::vector<std::int32_t> placeOf(groupNodes.size());
    std::vector<GraphNode> outNodes;
    outNodes.reserve(groupNodes.size());
    for (const std::int32_t s : slotOrder) {
        // Slot to place in the output, needed because the sort separates the two: counts of 5, 1
        // and 3 in slots 0, 1 and 2 give the places 2, 0 and 1.
        placeOf[std::size_t(s)] = std::int32_t(outNodes.size());
        outNodes.push_back(std::move(groupNodes[std::size_t(s)]));
    }
    // Reads keys from the source graph, since the entries of groupNodes have been moved from by
    // now.
    const auto keyOfSlot = [&](std::int32_t s) -> const QString & {
        return s == unfiledSlot ? kUnfiledKey : keys[groups[std::size_t(s)]];
    };

    // 8. Pairs of groups in the order first met: filed one in the other, and the links between.
    struct Pair {
        std::int32_t first; // the slot whose key comes first in code-unit order
        std::int32_t second;
        qint64 links = 0;
        bool filed = false;
    };
    std::vector<Pair> pairs;
    QHash<quint64, std::size_t> pairAt;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const GraphEdge &edge = edges[i];
        if (edge.isInferred())
            continue;
        const bool filing = filingKind(edge.relationType) != nullptr;
        // Filing edges pass even when weak, so hiding weak links does not hide that one group is
        // filed in another.
        if (!showWeak && edge.tier == models::EdgeTier::weak && !filing)
            continue;
        const GraphData::Ends e = ends[i];
        if (e.source < 0 || e.target < 0)
            continue;
        const std::int32_t a = groupOf[std::size_t(e.source)];
        const std::int32_t b = groupOf[std::size_t(e.target)];
        // Both ends fold into the same node. This drops links inside a group as well as the filing
        // of an item in its own group.
        if (a == b)
            continue;
        // The smaller slot goes in the upper 32 bits and the larger in the lower, so both
        // directions share one entry: slots 2 and 5 give the same id as 5 and 2.
        const quint64 id = (quint64(quint32(std::min(a, b))) << 32) | quint32(std::max(a, b));
        auto found = pairAt.constFind(id);
        std::size_t at = 0;
        if (found == pairAt.constEnd()) {
            at = pairs.size();
            pairAt.insert(id, at);
            // Ordering by key makes the direction of the edge independent of which link between
            // the two groups was met first.
            const bool inOrder = keyOfSlot(a).compare(keyOfSlot(b)) <= 0;
            pairs.push_back({inOrder ? a : b, inOrder ? b : a});
        } else {
            at = *found;
        }
        // A filing marks the pair without counting as a link, so a pair with zero links exists
        // only because of a filing.
        if (filing)
            pairs[at].filed = true;
        else
            ++pairs[at].links;
    }

    // 9. One edge per pair; the few link counts share their texts.
    QHash<qint64, QString> explanations;
    const auto explanationOf = [&](qint64 links) -> QString {
        if (links == 0)
            return QStringLiteral("One is filed in the other");
        auto found = explanations.constFind(links);
        if (found == explanations.constEnd())
            found = explanations.insert(links, linkCountText(links));
        return *found;
    };
    std::vector<GraphEdge> outEdges;
    std::vector<GraphData::Ends> outEnds;
    outEdges.reserve(pairs.size());
    outEnds.reserve(pairs.size());
    for (const Pair &pair : pairs) {
        // Safe to hold as references, because outNodes no longer grows. Slots go through placeOf,
        // as the nodes are in sorted order.
        const GraphNode &source = outNodes[std::size_t(placeOf[std::size_t(pair.first)])];
        const GraphNode &target = outNodes[std::size_t(placeOf[std::size_t(pair.second)])];
        GraphEdge edge;
        edge.sourceType = source.type;
        edge.sourceId = source.id;
        edge.targetType = target.type;
        edge.targetId = target.id;
        edge.rawSourceId = edge.sourceId;
        edge.rawTargetId = edge.targetId;
        edge.sourceKind = models::EdgeSourceKind::structural;
        edge.relationshipState = models::EdgeRelationshipState::established;
        // Filing decides the relation, while the link count decides strength and text. A filed
        // pair with 3 links is "in_area" with relevance 1, tier secondary and the text "3 links
        // between these groups"; 5 links would make it primary, and none gives 0.35 and weak.
        edge.linkType = edge.relationType = pair.filed ? QStringLiteral("in_area") : QStringLiteral("related");
        edge.relevance = pair.links == 0 ? 0.35 : 1;
        edge.tier = pair.links == 0   ? models::EdgeTier::weak
                    : pair.links < 5 ? models::EdgeTier::secondary
                                     : models::EdgeTier::primary;
        edge.explanation = explanationOf(pair.links);
        outEdges.push_back(std::move(edge));
        outEnds.push_back({placeOf[std::size_t(pair.first)], placeOf[std::size_t(pair.second)]});
    }
    return GraphData(std::move(outNodes), std::move(outEdges), std::move(outEnds), GraphCounters());
}

GraphSearchTitles graphSearchTitles(const GraphData &graph)
{
    // The graph is kept beside the titles so that an index into lowered is also a valid index into
    // its node keys.
    GraphSearchTitles titles{graph, {}};
    titles.lowered.reserve(graph.nodes().size());
    for (const GraphNode &node : graph.nodes())
        titles.lowered.push_back(services::mentionPlainText(node.title).toLower());
    return titles;
}

QStringList graphSearchResults(const GraphSearchTitles &titles, const QString &query)
{
    const QString lowered = query.trimmed().toLower();
    QStringList keys;
    // An empty string is contained in every title, so without this return a blank query would
    // match all nodes.
    if (lowered.isEmpty())
        return keys;
    const std::span<const QString> nodeKeys = titles.graph.nodeKeys();
    for (std::size_t i = 0; i < titles.lowered.size(); ++i)
        if (titles.lowered[i].contains(lowered))
            keys.append(nodeKeys[i]);
    return keys;
}

QStringList graphSearchResults(const GraphData &graph, const QString &query)
{
    // Checked before the titles are prepared, which spares a pass over all nodes for a blank
    // query. Repeated searches on one graph should prepare the titles once and use the other
    // overload.
    if (query.trimmed().isEmpty())
        return {};
    return graphSearchResults(graphSearchTitles(graph), query);
}

QSet<QString> connectedKeys(const GraphData &graph, const QString &key)
{
    QSet<QString> keys{key};
    const std::optional<qsizetype> at = graph.indexOfKey(key);
    if (!at)
        return keys;
    const std::span<const GraphData::Ends> ends = graph.edgeEnds();
    const std::span<const QString> nodeKeys = graph.nodeKeys();
    const auto self = std::int32_t(*at);
    // Inferred edges count here too, unlike in the degrees. An end without a node is skipped, and
    // an unknown key comes back alone.
    for (const GraphData::Ends e : ends) {
        if (e.source == self && e.target >= 0)
            keys.insert(nodeKeys[std::size_t(e.target)]);
        else if (e.target == self && e.source >= 0)
            keys.insert(nodeKeys[std::size_t(e.source)]);
    }
    return keys;
}

} // namespace graph
