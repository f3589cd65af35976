/*
 * Reads a user's items and links from the database, folds them into nodes and edges in memory, and
 * writes the part asked for as one JSON text. Workspace::load() fills everything once: item rows,
 * the nodes over them with an id index, filing edges, then stored links, each step reading what
 * the earlier ones built. Edges name nodes by position and point at id strings held by the rows
 * and nodes, so the Workspace has to outlive the writing. workspaceGraphText() then picks edge
 * positions, ranks and caps them, derives the nodes to show and hands both lists to JsonWriter.
 */
#include "server/graph/workspace_graph.h"

#include "server/links/item_kinds.h"
#include "server/store/database.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace server {

namespace {

// The filing columns a table may have, and the relationship each makes. Their names are
// constants here, never taken from a request.
constexpr std::string_view kFilingColumns[] = {"project_id",      "area_id",         "parent_project_id",
                                               "parent_goal_id",  "organization_id", "parent_organization_id",
                                               "recurring_parent_id", "created_at"};

// One row of one item table. A filing column is empty both when the table lacks it and when the
// row holds NULL, and the later steps treat the two alike.
struct Item final {
    const ItemKind *kind = nullptr;
    std::string id;
    std::string title;
    bool completed = false;
    std::optional<std::string> projectId;
    std::optional<std::string> areaId;
    std::optional<std::string> parentProjectId;
    std::optional<std::string> parentGoalId;
    std::optional<std::string> organizationId;
    std::optional<std::string> parentOrganizationId;
    std::optional<std::string> recurringParentId;
    std::int64_t createdAt = 0;
};

// The first of stackedIds is the canonical id, which may belong to no loaded row: when a recurring
// parent is not among the items, its occurrences still gather under its id.
struct Node final {
    const Item *item = nullptr; // the representative's row
    std::string canonicalId;
    std::vector<std::string> stackedIds;
};

// A directed relationship between two positions in the node list. linkId is empty for a filing
// edge and set for a row of the links table. The defaults suit a filing edge; loadLinks() sets
// sourceKind anew on each edge it keeps.
struct Edge final {
    std::optional<std::string> linkId;
    std::size_t source = 0;
    std::size_t target = 0;
    // The ids as stored (an occurrence of a series stays itself), in the nodes' stacked ids.
    const std::string *sourceId = nullptr;
    const std::string *targetId = nullptr;
    std::string linkType;
    std::string relationType;
    const char *sourceKind = "structural";
    // Filing edges take fixed values from 0.4 to 0.7, manual links 1.0 to 1.2 and other
    // established links 0.9 to 1.1, so established links outrank filing wherever edges are sorted.
    // A suggestion has its stored weight plus the boost, so its place depends on the data.
    double relevance = 0;
    const char *tier = "primary";
    bool inferred = false;
    std::optional<std::string> verdict;
    std::string explanation;

    [[nodiscard]] bool structural() const { return std::string_view(sourceKind) == "structural"; }
};

// Where an id of a kind is stacked: its node and the id's own text there.
struct Stacked final {
    std::string_view kind;
    std::size_t node = 0;
    const std::string *id = nullptr;
};

std::set<std::string> columnsOf(Database &database, std::string_view table)
{
    std::set<std::string> columns;
    Statement query(database, "SELECT name FROM pragma_table_info(?)");
    query.bind(1, table);
    while (query.step())
        columns.insert(query.text(0));
    return columns;
}

class Workspace final {
public:
    // Keeps references only, so the database and the user id string must outlive the object.
    Workspace(Database &database, const std::string &userId) : m_database(database), m_userId(userId) {}

    void load()
    {
        // A kind whose table is absent is passed over; links to its items are then dropped in
        // loadLinks(), because find() knows no such id.
        for (const ItemKind &kind : itemKinds())
            if (hasTable(m_database, kind.table))
                loadItems(kind);
        // The order matters from here on: makeNodes() takes addresses in the item list, which must
        // have stopped growing, and both edge steps look ids up in the index it fills. Filing
        // edges are added before links, so the later stable sorts keep them ahead at equal
        // relevance.
        makeNodes();
        makeStructuralEdges();
        loadLinks();
    }

    // The index is keyed by the id alone and one id may occur in several kinds, so the entries of
    // that id are walked until the kind matches. makeNodes() keeps at most one entry for a kind
    // and id. The result points into the index and is null for an unknown item.
    [[nodiscard]] const Stacked *find(std::string_view kind, std::string_view id) const
    {
        const auto [from, to] = m_byId.equal_range(id);
        for (auto it = from; it != to; ++it)
            if (it->second.kind == kind)
                return &it->second;
        return nullptr;
    }
    [[nodiscard]] std::optional<std::size_t> nodeOf(std::string_view kind, std::string_view id) const
    {
        const Stacked *stacked = find(kind, id);
        return stacked ? std::optional(stacked->node) : std::nullopt;
    }
    [[nodiscard]] const std::vector<Node> &nodes() const { return m_nodes; }
    [[nodiscard]] const std::vector<Edge> &edges() const { return m_edges; }

private:
    // Builds a SELECT whose column positions are the same for each table: a filing column the
    // table lacks is selected as NULL instead of left out. Positions 0 to 2 are id, title and
    // completion, so the filing column at index n of the array is read from n + 3;
    // organization_id, at index 4, comes from 7. Reordering the array means renumbering the reads
    // below.
    void loadItems(const ItemKind &kind)
    {
        const std::set<std::string> columns = columnsOf(m_database, kind.table);
        std::string sql = "SELECT id, " + std::string(kind.titleColumn) + ", " + std::string(kind.completed);
        for (const std::string_view column : kFilingColumns)
            sql += columns.count(std::string(column)) ? ", " + std::string(column) : std::string(", NULL");
        // kind.shown is appended right behind the placeholder, so it has to continue the WHERE
        // clause or be empty. Ordering by rowid fixes the order of the items, and through it the
        // order of the nodes in the reply.
        sql += " FROM " + std::string(kind.table) + " WHERE user_id = ?" + std::string(kind.shown) + " ORDER BY rowid";
        Statement query(m_database, sql);
        query.bind(1, m_userId);
        while (query.step()) {
            Item item;
            item.kind = &kind;
            item.id = query.text(0);
            item.title = query.isNull(1) ? std::string() : query.text(1);
            item.completed = query.boolean(2);
            item.projectId = query.optionalText(3);
            item.areaId = query.optionalText(4);
            item.parentProjectId = query.optionalText(5);
            item.parentGoalId = query.optionalText(6);
            item.organizationId = query.optionalText(7);
            item.parentOrganizationId = query.optionalText(8);
            item.recurringParentId = query.optionalText(9);
            // A missing or NULL creation time counts as 0, which puts the item before those with a
            // positive time when its series is sorted.
            item.createdAt = query.optionalInt64(10).value_or(0);
            m_items.push_back(std::move(item));
        }
    }

    // One node per item, but the occurrences of a recurring task (those sharing a recurring
    // parent, and the parent) are one: the open occurrence stands for them (else the latest),
    // the parent is the canonical id and every id is stacked.
    void makeNodes()
    {
        // Maps kind and series id to a node position; the kind is part of the key so that equal
        // ids of two kinds do not merge. An item without a recurring parent is a series under its
        // own id, so a parent P and its occurrences A and B share one key and one node, whichever
        // row comes first.
        std::unordered_map<std::string, std::size_t> seriesNode;
        std::vector<std::vector<const Item *>> members;
        for (const Item &item : m_items) {
            const std::string &series = item.recurringParentId ? *item.recurringParentId : item.id;
            std::string key(item.kind->kind);
            key.append(1, ':').append(series);
            auto found = seriesNode.find(key);
            if (found == seriesNode.end()) {
                found = seriesNode.emplace(key, m_nodes.size()).first;
                Node node;
                node.canonicalId = series;
                m_nodes.push_back(std::move(node));
                members.emplace_back();
            }
            members[found->second].push_back(&item);
        }
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            std::vector<const Item *> &series = members[i];
            // Oldest first, with rows of equal time staying in load order. The fallback to
            // series.back() below relies on this to get the latest.
            std::stable_sort(series.begin(), series.end(),
                             [](const Item *a, const Item *b) { return a->createdAt < b->createdAt; });
            Node &node = m_nodes[i];
            // The oldest open item is taken, except that an open parent replaces it. With parent P
            // done and occurrences A and B open, the older A stands for the node; with P open it
            // is P; with all done it is the one created last.
            const Item *open = nullptr;
            for (const Item *item : series)
                if (!item->completed && (!open || item->id == node.canonicalId))
                    open = item;
            node.item = open ? open : series.back();
            // The canonical id goes in front whether or not its row was loaded, so a link that
            // names the parent still finds this node.
            node.stackedIds.push_back(node.canonicalId);
            for (const Item *item : series)
                if (item->id != node.canonicalId)
                    node.stackedIds.push_back(item->id);
        }
        // The index holds views of the id strings inside the nodes and pointers to them, so it is
        // built only once the id lists are complete. Adding to such a list afterwards could move
        // its strings and leave the index dangling.
        std::size_t stacked = 0;
        for (const Node &node : m_nodes)
            stacked += node.stackedIds.size();
        m_byId.reserve(stacked);
        // A later series listing an id takes it over.
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            const Node &node = m_nodes[i];
            for (const std::string &id : node.stackedIds) {
                const std::string_view kind = node.item->kind->kind;
                // Two series can list one id: if B recurs from A and C recurs from B, then B is an
                // occurrence in A's node and the parent in its own. Overwriting the entry in place
                // keeps one answer per kind and id. Its key still views the earlier node's copy of
                // the text, which is equal and stays alive.
                if (Stacked *there = const_cast<Stacked *>(find(kind, id)))
                    *there = Stacked{kind, i, &id};
                else
                    m_byId.emplace(std::string_view(id), Stacked{kind, i, &id});
            }
        }
    }

    // Adds nothing when the column is empty, when the id is unknown, or when it leads back to the
    // same node, as for an item filed under itself. Both ends are given as the representatives'
    // ids, so filing under a stacked id is shown at the item that stands for it.
    void addStructural(std::size_t from, std::string_view kind, const std::optional<std::string> &id,
                       const char *relation, const char *tier, double relevance, const char *lead)
    {
        if (!id)
            return;
        const Stacked *to = find(kind, *id);
        if (!to || to->node == from)
            return;
        Edge edge;
        edge.source = from;
        edge.target = to->node;
        edge.sourceId = &m_nodes[from].item->id;
        edge.targetId = &m_nodes[to->node].item->id;
        edge.linkType = relation;
        edge.relationType = relation;
        edge.relevance = relevance;
        edge.tier = tier;
        edge.explanation = lead + m_nodes[to->node].item->title;
        m_edges.push_back(std::move(edge));
    }

    // Where each item is filed, as its representative's columns say.
    void makeStructuralEdges()
    {
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            const Item &item = *m_nodes[i].item;
            const bool isProject = item.kind->kind == "project";
            // A project that can be found settles the filing and the area is not drawn. If the
            // project id is empty or unknown, the area is used instead, and it weighs more for a
            // project (0.6) than for another item (0.4).
            if (item.projectId && nodeOf("project", *item.projectId))
                addStructural(i, "project", item.projectId, "in_project", "secondary", 0.7, "Filed in ");
            else if (isProject)
                addStructural(i, "area", item.areaId, "in_area", "secondary", 0.6, "Filed in ");
            else
                addStructural(i, "area", item.areaId, "in_area", "weak", 0.4, "Filed in ");
            addStructural(i, "project", item.parentProjectId, "subproject_of", "secondary", 0.6, "Part of ");
            addStructural(i, "goal", item.parentGoalId, "subgoal_of", "secondary", 0.6, "Part of ");
            addStructural(i, "organization", item.organizationId, "works_at", "secondary", 0.7, "Works at ");
            addStructural(i, "organization", item.parentOrganizationId, "suborg_of", "secondary", 0.6, "Part of ");
        }
    }

    void loadLinks()
    {
        // When the boost column is missing, a constant 0 is selected in its place, so position 12
        // exists either way and the reads below stay the same.
        const bool boosted = columnsOf(m_database, "links").count("click_boost") != 0;
        Statement query(m_database, std::string("SELECT id, source_type, source_id, target_type, target_id, link_type, "
                                                "relation_type, source_kind, relationship_state, feedback_verdict, "
                                                "explanation, weight, ")
                                        + (boosted ? "click_boost" : "0")
                                        + " FROM links WHERE user_id = ? ORDER BY created_at, id");
        query.bind(1, m_userId);
        while (query.step()) {
            const Stacked *source = find(query.text(1), query.text(2));
            const Stacked *target = find(query.text(3), query.text(4));
            // Leaves out a link with an end that is not among the loaded items, and one between
            // two occurrences of a series, whose ends are the same node.
            if (!source || !target || source->node == target->node)
                continue;
            Edge edge;
            edge.linkId = query.text(0);
            edge.source = source->node;
            edge.target = target->node;
            edge.sourceId = source->id;
            edge.targetId = target->id;
            edge.linkType = query.text(5);
            const std::optional<std::string> relation = query.optionalText(6);
            const std::string sourceKind = query.text(7);
            edge.inferred = query.text(8) == "inferred";
            edge.verdict = query.optionalText(9);
            // A suggestion the user turned down is no edge.
            if (edge.inferred && edge.verdict == std::optional<std::string>("rejected"))
                continue;
            std::optional<std::string> explanation = query.optionalText(10);
            // Limits what the boost can add: a stored 0.5 counts as 0.2 and a negative value as 0,
            // so a mention reaches at most 0.9 + 0.2 = 1.1.
            const double boost = std::clamp(query.optionalReal(12).value_or(0), 0.0, 0.2);
            if (sourceKind == "manual") {
                edge.sourceKind = "manual";
                edge.relevance = 1.0 + boost;
                edge.relationType = relation.value_or("related");
                edge.explanation = "You linked these";
            } else if (edge.inferred) {
                edge.sourceKind = "system";
                edge.tier = "weak";
                edge.relevance = query.optionalReal(11).value_or(0) + boost;
                edge.relationType = relation.value_or(edge.linkType);
                edge.explanation = explanation ? std::move(*explanation) : "Suggested from what you wrote";
            } else {
                edge.sourceKind = "system";
                edge.relevance = 0.9 + boost;
                edge.relationType = relation.value_or(edge.linkType);
                edge.explanation =
                    explanation ? std::move(*explanation) : "Mentioned in " + m_nodes[source->node].item->title;
            }
            m_edges.push_back(std::move(edge));
        }
    }

    Database &m_database;
    const std::string &m_userId;
    std::vector<Item> m_items; // never resized once the nodes point into it
    std::vector<Node> m_nodes;
    std::unordered_multimap<std::string_view, Stacked> m_byId;
    std::vector<Edge> m_edges;
};

// The reply's text, written as it goes.
class JsonWriter final {
public:
    explicit JsonWriter(std::size_t capacity) { m_out.reserve(capacity); }

    JsonWriter &raw(std::string_view text)
    {
        m_out.append(text);
        return *this;
    }
    // The name goes out without escaping, so it must be text that needs none; values belong in
    // string().
    JsonWriter &key(std::string_view name)
    {
        m_out.append(1, '"').append(name).append("\":");
        return *this;
    }
    // A JSON string; bytes that are not UTF-8 become U+FFFD, as the server's other replies do.
    JsonWriter &string(std::string_view text)
    {
        m_out.push_back('"');
        std::size_t run = 0; // the start of the bytes taken as they are
        // Bytes that need no change are appended together when an escape or the end is reached,
        // with run marking where they start. For the text a"b, the a is flushed at the quote, the
        // escaped quote follows, run moves to 2 and the closing append writes b.
        for (std::size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
                ++i;
                continue;
            }
            if (c >= 0x80) {
                if (const std::size_t length = utf8Length(text, i)) {
                    i += length;
                    continue;
                }
            }
            m_out.append(text.substr(run, i - run));
            // Only one byte is replaced and the scan goes on from the next, so a cut-off sequence
            // E2 82 at the end of a text gives two replacement characters.
            if (c >= 0x80) {
                m_out.append("\xEF\xBF\xBD");
            } else if (c == '"' || c == '\\') {
                m_out.push_back('\\');
                m_out.push_back(char(c));
            } else {
                static constexpr char hex[] = "0123456789abcdef";
                m_out.append("\\u00").append(1, hex[c >> 4]).append(1, hex[c & 15]);
            }
            run = ++i;
        }
        m_out.append(text.substr(run));
        m_out.push_back('"');
        return *this;
    }
    JsonWriter &optionalString(const std::optional<std::string> &text)
    {
        return text ? string(*text) : raw("null");
    }
    // std::to_chars gives the shortest text that reads back as the same double, whatever the
    // locale, and that fits in 32 characters. So 0.7 goes out as it is, 1 becomes 1.0, and a value
    // in exponent form gets no suffix.
    JsonWriter &number(double value)
    {
        char text[32];
        const auto [end, error] = std::to_chars(text, text + sizeof text, value);
        std::string_view written(text, std::size_t(end - text));
        m_out.append(written);
        if (error == std::errc() && written.find_first_of(".eE") == std::string_view::npos)
            m_out.append(".0"); // a real stays a real, as the other replies write it
        return *this;
    }
    JsonWriter &integer(std::size_t value)
    {
        m_out.append(std::to_string(value));
        return *this;
    }
    JsonWriter &boolean(bool value) { return raw(value ? "true" : "false"); }
    // Moves the text out, so this is the last call to make on a writer.
    [[nodiscard]] std::string take() { return std::move(m_out); }

private:
    // The length of the valid UTF-8 sequence starting at `i`, or 0.
    static std::size_t utf8Length(std::string_view text, std::size_t i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // The lead byte fixes the length and may narrow the second byte. After E0 it starts at A0
        // and after F0 at 90, which excludes overlong forms; after ED it ends at 9F, which
        // excludes surrogates; after F4 it ends at 8F, which stops at U+10FFFF. Stray continuation
        // bytes, C0, C1 and F5 upwards reach the last branch.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return 0;
        }
        if (i + length > text.size())
            return 0;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return 0;
        }
        return length;
    }

    std::string m_out;
};

// The id is the representative's and canonical_id the series', so they differ when an occurrence
// stands for its parent. stack_count includes the canonical id and is 1 for an item that does not
// recur.
void writeNode(JsonWriter &out, const Node &node)
{
    out.raw("{").key("id").string(node.item->id);
    out.raw(",").key("type").string(node.item->kind->kind);
    out.raw(",").key("canonical_id").string(node.canonicalId);
    out.raw(",").key("stacked_ids").raw("[");
    for (std::size_t i = 0; i < node.stackedIds.size(); ++i)
        (i ? out.raw(",") : out).string(node.stackedIds[i]);
    out.raw("],").key("stack_count").integer(node.stackedIds.size());
    out.raw(",").key("title").string(node.item->title);
    out.raw(",").key("is_completed").boolean(node.item->completed).raw("}");
}

// The types are read from the representatives, which holds for any stacked id because a node never
// mixes kinds. A filing edge has no link id and writes null there.
void writeEdge(JsonWriter &out, const Workspace &workspace, const Edge &edge)
{
    out.raw("{").key("link_id").optionalString(edge.linkId);
    out.raw(",").key("source_type").string(workspace.nodes()[edge.source].item->kind->kind);
    out.raw(",").key("source_id").string(*edge.sourceId);
    out.raw(",").key("target_type").string(workspace.nodes()[edge.target].item->kind->kind);
    out.raw(",").key("target_id").string(*edge.targetId);
    out.raw(",").key("link_type").string(edge.linkType);
    out.raw(",").key("relation_type").string(edge.relationType);
    out.raw(",").key("source_kind").string(edge.sourceKind);
    out.raw(",").key("relevance").number(edge.relevance);
    out.raw(",").key("tier").string(edge.tier);
    out.raw(",").key("relationship_state").string(edge.inferred ? "inferred" : "established");
    out.raw(",").key("feedback_verdict").optionalString(edge.verdict);
    out.raw(",").key("explanation").string(edge.explanation).raw("}");
}

// The edges around the context item: its established ones; nearby, its suggestions too (the
// strongest neighbours only) and the established links of the neighbours it has through a
// link, not only through filing.
std::vector<std::size_t> contextEdges(const Workspace &workspace, std::size_t context, bool nearby, bool &limited)
{
    const std::vector<Edge> &edges = workspace.edges();
    std::vector<std::size_t> around;
    for (std::size_t i = 0; i < edges.size(); ++i)
        if ((edges[i].source == context || edges[i].target == context) && (nearby || !edges[i].inferred))
            around.push_back(i);
    if (!nearby)
        return around;

    // The neighbours by their strongest edge to the item, strongest first.
    std::unordered_map<std::size_t, double> best;
    // Keeps the neighbours in the order they were met, so that ties are settled by edge position
    // and not by the hash map. A neighbour with edges of 0.6 and 1.0 ranks by the 1.0.
    std::vector<std::size_t> order;
    for (const std::size_t i : around) {
        const std::size_t other = edges[i].source == context ? edges[i].target : edges[i].source;
        auto [at, added] = best.emplace(other, edges[i].relevance);
        if (added)
            order.push_back(other);
        else
            at->second = std::max(at->second, edges[i].relevance);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return best[a] > best[b]; });
    // Set only when neighbours are really dropped: 40 fit, a 41st raises the flag. Without nearby
    // the function has returned before this and the caller's false stands.
    limited = order.size() > kMostNearbyNeighbours;
    if (limited)
        order.resize(kMostNearbyNeighbours);
    const std::unordered_set<std::size_t> kept(order.begin(), order.end());
    // Neighbours joined to the item by at least one established link. Only these are expanded
    // below; a project that merely files the item would otherwise bring in all of its own links.
    std::unordered_set<std::size_t> strong;
    std::vector<std::size_t> chosen;
    for (const std::size_t i : around) {
        const std::size_t other = edges[i].source == context ? edges[i].target : edges[i].source;
        if (!kept.count(other))
            continue;
        chosen.push_back(i);
        if (!edges[i].inferred && !edges[i].structural())
            strong.insert(other);
    }
    // Prevents listing an edge twice, since the link between the item and a strong neighbour also
    // passes the test below.
    std::unordered_set<std::size_t> taken(chosen.begin(), chosen.end());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (taken.count(i) || edges[i].inferred || edges[i].structural())
            continue;
        if (strong.count(edges[i].source) || strong.count(edges[i].target))
            chosen.push_back(i);
    }
    return chosen;
}

} // namespace

// Loads the whole workspace even for a single context, because any edge may touch it or its
// neighbours. Edges are capped before nodes, so the degrees that decide which nodes stay count
// only edges that survived the first cap.
std::optional<std::string> workspaceGraphText(Database &database, const std::string &userId,
                                              const std::optional<GraphContext> &context)
{
    Workspace workspace(database, userId);
    workspace.load();
    const std::vector<Node> &nodes = workspace.nodes();
    const std::vector<Edge> &edges = workspace.edges();

    std::optional<std::size_t> contextNode;
    std::vector<std::size_t> chosen;
    bool limited = false;
    if (context) {
        // The id of any occurrence works here as well as the parent's, since both lead to the node
        // of the series.
        contextNode = workspace.nodeOf(context->kind, context->id);
        if (!contextNode)
            return std::nullopt;
        chosen = contextEdges(workspace, *contextNode, context->nearby, limited);
    } else {
        chosen.resize(edges.size());
        for (std::size_t i = 0; i < edges.size(); ++i)
            chosen[i] = i;
    }

    // The strongest edges first; past the cap the weakest go.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&](std::size_t a, std::size_t b) { return edges[a].relevance > edges[b].relevance; });
    // Taken before both caps, so it can exceed the number of edges written: 12000 candidates
    // report 12000 with truncated set, and at most 10000 follow.
    const std::size_t total = chosen.size();
    const bool truncated = chosen.size() > kMostGraphEdges;
    if (truncated)
        chosen.resize(kMostGraphEdges);

    // The items shown: the workspace's all, or the context and the ends of its edges.
    std::vector<char> shown(nodes.size(), context ? 0 : 1);
    std::vector<std::size_t> degree(nodes.size(), 0);
    for (const std::size_t i : chosen) {
        shown[edges[i].source] = shown[edges[i].target] = 1;
        ++degree[edges[i].source];
        ++degree[edges[i].target];
    }
    if (contextNode)
        shown[*contextNode] = 1;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (shown[i])
            order.push_back(i);
    bool nodesTruncated = false;
    if (order.size() > kMostGraphNodes) {
        // Items without a connection go first, then the least connected; the context stays.
        std::vector<std::size_t> ranked = order;
        std::stable_sort(ranked.begin(), ranked.end(), [&](std::size_t a, std::size_t b) {
            // Without a context both flags are false and the degree alone decides. Equal degrees
            // keep load order, so among them the items loaded last are dropped.
            const bool aFirst = contextNode && a == *contextNode;
            const bool bFirst = contextNode && b == *contextNode;
            if (aFirst != bFirst)
                return aFirst;
            return degree[a] > degree[b];
        });
        for (std::size_t i = kMostGraphNodes; i < ranked.size(); ++i)
            shown[ranked[i]] = 0;
        // Filters order instead of using ranked, so the nodes stay in load order. Edges that lost
        // an end are removed as well, which keeps both ends of each written edge among the written
        // nodes; this loss shows in nodes_truncated, not in truncated.
        std::erase_if(order, [&](std::size_t i) { return !shown[i]; });
        std::erase_if(chosen, [&](std::size_t i) { return !shown[edges[i].source] || !shown[edges[i].target]; });
        nodesTruncated = true;
    }

    // About 250 bytes a node and 350 an edge.
    JsonWriter out(order.size() * 256 + chosen.size() * 384 + 128);
    out.raw("{").key("nodes").raw("[");
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i)
            out.raw(",");
        writeNode(out, nodes[order[i]]);
    }
    out.raw("],").key("edges").raw("[");
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (i)
            out.raw(",");
        writeEdge(out, workspace, edges[chosen[i]]);
    }
    out.raw("],").key("total").integer(total);
    out.raw(",").key("truncated").boolean(truncated);
    out.raw(",").key("nodes_truncated").boolean(nodesTruncated);
    out.raw(",").key("scope_limited").boolean(limited).raw("}");
    return out.take();
}

} // namespace server
