/*
 * Builds the immutable graph and answers lookups on it. The constructors hand their vectors to
 * Block::make, which moves the nodes and edges into one allocation, derives the node keys, fills a
 * hash table from key to position and resolves the edges' ends through it unless they are given.
 * After that only the atomic reference count changes, so copies on several threads read the same
 * arrays without a lock. Copying and assigning just adjust that count, and the last release
 * destroys the arrays.
 */
#include "app/features/graph/state/graph_data.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/features/links/links_module.h"
#include "app/models/link.h"

#include <QAtomicInt>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace graph {

// ---- nodes and edges ----------------------------------------------------------------------

QString entityKeyOf(QStringView type, QStringView id)
{
    // The two-part hashOfKey, keyIs and the split in nodeForKey rely on this exact shape, so a
    // change of separator must reach all of them.
    QString key;
    key.reserve(type.size() + 1 + id.size());
    key.append(type).append(QLatin1Char(':')).append(id);
    return key;
}

QString pairKeyOf(QStringView a, QStringView b)
{
    // Ordering the two first gives both directions of a pair one key. The order is by code units,
    // not by number: "task:9" and "task:10" give "task:10|task:9", because '1' sorts before '9'.
    const bool inOrder = a.compare(b) <= 0;
    const QStringView first = inOrder ? a : b;
    const QStringView second = inOrder ? b : a;
    QString pair;
    pair.reserve(first.size() + 1 + second.size());
    pair.append(first).append(QLatin1Char('|')).append(second);
    return pair;
}

QString GraphNode::key() const
{
    return entityKeyOf(type, id);
}

QColor GraphNode::color() const
{
    const QColor base = entities::entityKindColor(type);
    if (!isCompleted)
        return base;
    // Hue and alpha stay while saturation and lightness are scaled: 0.5 and 0.5 become 0.15 and
    // 0.54. A lightness above about 0.926 would pass 1, which fromHslF rejects, hence the clamp.
    float h = 0, s = 0, l = 0, a = 0;
    base.getHslF(&h, &s, &l, &a);
    return QColor::fromHslF(h, std::clamp(s * 0.3f, 0.0f, 1.0f), std::clamp(l * 1.08f, 0.0f, 1.0f), a);
}

bool GraphNode::standsFor(QStringView other) const
{
    if (id == other)
        return true;
    for (const QString &stacked : stackedIds)
        if (stacked == other)
            return true;
    return false;
}

GraphNode GraphNode::copyWith(const Changes &changes) const
{
    // An unset entry keeps the node's value, so a subtitle or group weight can be replaced here
    // but not cleared.
    GraphNode copy = *this;
    if (changes.degree)
        copy.degree = *changes.degree;
    if (changes.subtitle)
        copy.subtitle = changes.subtitle;
    if (changes.groupWeight)
        copy.groupWeight = changes.groupWeight;
    return copy;
}

GraphEdge::Enums GraphEdge::readEnums(const models::RankedEdge &edge)
{
    // Braced initialisers run left to right, which fixes the order of the first three reads; the
    // verdict follows, and a reader that throws stops the rest. A state the reader returns other
    // than "inferred" becomes established.
    Enums enums{links::readEdgeSourceKind(edge.sourceKindRaw), links::readEdgeTier(edge.tierRaw),
                links::readRelationshipState(edge.relationshipStateRaw) == QLatin1String("inferred")
                    ? models::EdgeRelationshipState::inferred
                    : models::EdgeRelationshipState::established,
                std::nullopt};
    if (const std::optional<QString> verdict = links::readFeedbackVerdict(edge.feedbackVerdictRaw))
        enums.verdict = *verdict == QLatin1String("confirmed") ? models::RelationshipVerdict::confirmed
                                                               : models::RelationshipVerdict::rejected;
    return enums;
}

GraphEdge GraphEdge::fromRankedEdge(const models::RankedEdge &edge)
{
    return fromRankedEdge(edge, readEnums(edge), edge.sourceId, edge.targetId);
}

GraphEdge GraphEdge::fromRankedEdge(const models::RankedEdge &edge, const Enums &enums, const QString &sourceId,
                                    const QString &targetId)
{
    // Filled by position, so the order must match GraphEdge's fields. Several neighbours are
    // strings, and a swapped pair would still compile.
    return GraphEdge{edge.linkId,
                     sourceId,
                     edge.sourceType,
                     targetId,
                     edge.targetType,
                     edge.sourceId,
                     edge.targetId,
                     edge.linkType,
                     edge.relationType,
                     edge.explanation,
                     enums.sourceKind,
                     edge.relevance,
                     enums.tier,
                     enums.relationshipState,
                     enums.verdict};
}

QString GraphEdge::sourceKey() const
{
    return entityKeyOf(sourceType, sourceId);
}

QString GraphEdge::targetKey() const
{
    return entityKeyOf(targetType, targetId);
}

QString GraphEdge::pairKey() const
{
    return pairKeyOf(sourceKey(), targetKey());
}

// ---- the shared block -----------------------------------------------------------------------

namespace {

// FNV-1a over UTF-16 units: a key hashes the same whole or as type, ":" and id.
struct KeyHash {
    std::uint64_t value = 14695981039346656037ull;
    void add(QStringView text)
    {
        for (const QChar c : text) {
            value ^= c.unicode();
            value *= 1099511628211ull;
        }
    }
    void add(QChar c)
    {
        value ^= c.unicode();
        value *= 1099511628211ull;
    }
};

std::uint64_t hashOfKey(QStringView key)
{
    KeyHash h;
    h.add(key);
    return h.value;
}

std::uint64_t hashOfKey(QStringView type, QStringView id)
{
    KeyHash h;
    h.add(type);
    h.add(QLatin1Char(':'));
    h.add(id);
    return h.value;
}

bool keyIs(const QString &key, QStringView type, QStringView id)
{
    // Compares with the joined form without building it. The length test must come first, because
    // first() and sliced() need a key that is long enough.
    return key.size() == type.size() + 1 + id.size() && QStringView(key).first(type.size()) == type
           && key.at(type.size()) == QLatin1Char(':') && QStringView(key).sliced(type.size() + 1) == id;
}

constexpr std::size_t alignUp(std::size_t n, std::size_t alignment)
{
    // Rounds up to a multiple: with alignment 16, 17 gives (17 + 15) / 16 * 16 = 32, and 16 stays
    // 16.
    return (n + alignment - 1) / alignment * alignment;
}

} // namespace

// Header at the start of the single allocation; its pointers lead to arrays that follow it in the
// same memory and are freed with it.
struct GraphData::Block {
    QAtomicInt refs{1};
    GraphCounters counters;
    qsizetype nodeCount = 0;
    qsizetype edgeCount = 0;
    qsizetype inferredCount = 0;
    std::size_t tableMask = 0; // table size - 1 (a power of two)
    GraphNode *nodes = nullptr;
    GraphEdge *edges = nullptr;
    QString *keys = nullptr;
    Ends *ends = nullptr;
    std::int32_t *table = nullptr;

    // Linear probing: starts at the hash's slot and wraps round until a match or an empty slot,
    // whose -1 is returned as "absent". The loop ends because the table is never more than half
    // full.
    [[nodiscard]] std::int32_t find(std::uint64_t hash, auto matches) const
    {
        for (std::size_t slot = hash & tableMask;; slot = (slot + 1) & tableMask) {
            const std::int32_t index = table[slot];
            if (index < 0 || matches(index))
                return index;
        }
    }
    [[nodiscard]] std::int32_t find(QStringView key) const
    {
        return find(hashOfKey(key), [&](std::int32_t i) { return keys[i] == key; });
    }
    [[nodiscard]] std::int32_t find(QStringView type, QStringView id) const
    {
        return find(hashOfKey(type, id), [&](std::int32_t i) { return keyIs(keys[i], type, id); });
    }

    static Block *make(std::vector<GraphNode> &&nodes, std::vector<GraphEdge> &&edges, const GraphCounters &counters,
                       const std::vector<Ends> *knownEnds = nullptr)
    {
        const std::size_t n = nodes.size();
        const std::size_t m = edges.size();
        // At least two slots per node, rounded up to a power of two so that a mask can replace the
        // modulo: 3 nodes give 8 slots, and an empty graph gets 2.
        const std::size_t tableSize = std::bit_ceil(std::max<std::size_t>(2 * n, 2));
        constexpr std::size_t a = alignof(std::max_align_t);
        const std::size_t nodesAt = alignUp(sizeof(Block), a);
        const std::size_t edgesAt = alignUp(nodesAt + n * sizeof(GraphNode), a);
        const std::size_t keysAt = alignUp(edgesAt + m * sizeof(GraphEdge), a);
        const std::size_t endsAt = alignUp(keysAt + n * sizeof(QString), a);
        const std::size_t tableAt = alignUp(endsAt + m * sizeof(Ends), a);
        const std::size_t size = tableAt + tableSize * sizeof(std::int32_t);

        char *memory = static_cast<char *>(::operator new(size));
        auto *block = new (memory) Block;
        block->counters = counters;
        block->nodeCount = qsizetype(n);
        block->edgeCount = qsizetype(m);
        block->tableMask = tableSize - 1;
        block->nodes = reinterpret_cast<GraphNode *>(memory + nodesAt);
        block->edges = reinterpret_cast<GraphEdge *>(memory + edgesAt);
        block->keys = reinterpret_cast<QString *>(memory + keysAt);
        block->ends = reinterpret_cast<Ends *>(memory + endsAt);
        block->table = reinterpret_cast<std::int32_t *>(memory + tableAt);
        std::fill_n(block->table, tableSize, -1);
        for (std::size_t i = 0; i < n; ++i) {
            new (block->nodes + i) GraphNode(std::move(nodes[i]));
            // Read from the node in the block, because nodes[i] has just been moved from.
            new (block->keys + i) QString(block->nodes[i].key());
            // A key given twice names its first node.
            const std::uint64_t hash = hashOfKey(block->keys[i]);
            for (std::size_t slot = hash & block->tableMask;; slot = (slot + 1) & block->tableMask) {
                const std::int32_t there = block->table[slot];
                if (there < 0) {
                    block->table[slot] = std::int32_t(i);
                    break;
                }
                if (block->keys[there] == block->keys[i])
                    break;
            }
        }
        // Edges come after all nodes, since find needs the finished table. A looked-up end that
        // names no node gets -1; ends passed in are stored as they are, so their builder must
        // count positions in the same node order.
        for (std::size_t i = 0; i < m; ++i) {
            const GraphEdge &edge = *new (block->edges + i) GraphEdge(std::move(edges[i]));
            new (block->ends + i) Ends(knownEnds ? (*knownEnds)[i]
                                                 : Ends{block->find(edge.sourceType, edge.sourceId),
                                                        block->find(edge.targetType, edge.targetId)});
            if (edge.isInferred())
                ++block->inferredCount;
        }
        return block;
    }

    static void release(Block *block)
    {
        // deref returns true while other holders remain. The ends and the table need no destructor
        // calls, being trivially destructible; the Block itself goes last because it holds the
        // pointers and counts used before it.
        if (block->refs.deref())
            return;
        std::destroy_n(block->nodes, block->nodeCount);
        std::destroy_n(block->edges, block->edgeCount);
        std::destroy_n(block->keys, block->nodeCount);
        block->~Block();
        ::operator delete(static_cast<void *>(block));
    }
};

namespace {

GraphData::Block *emptyBlock()
{
    // Never released: every empty graph shares it.
    static GraphData::Block *const block = [] {
        GraphData::Block *b = GraphData::Block::make({}, {}, GraphCounters());
        b->refs.ref();
        return b;
    }();
    return block;
}

} // namespace

GraphData::GraphData() : m_block(emptyBlock())
{
    m_block->refs.ref();
}

GraphData::GraphData(std::vector<GraphNode> nodes, std::vector<GraphEdge> edges, GraphCounters counters)
    : m_block(Block::make(std::move(nodes), std::move(edges), counters))
{
}

// A list whose length differs from the edges' is ignored and the ends are looked up instead, so
// indexing it by edge stays in range. The lengths are compared before edges is moved from.
GraphData::GraphData(std::vector<GraphNode> nodes, std::vector<GraphEdge> edges, std::vector<Ends> ends,
                     GraphCounters counters)
    : m_block(ends.size() == edges.size() ? Block::make(std::move(nodes), std::move(edges), counters, &ends)
                                          : Block::make(std::move(nodes), std::move(edges), counters))
{
}

GraphData::GraphData(const GraphData &other) noexcept : m_block(other.m_block)
{
    m_block->refs.ref();
}

GraphData::GraphData(GraphData &&other) noexcept : m_block(other.m_block)
{
    m_block->refs.ref(); // the moved-from graph stays a valid copy
}

GraphData &GraphData::operator=(const GraphData &other) noexcept
{
    // Graphs that already share a block, self-assignment included, leave the count alone.
    if (m_block != other.m_block) {
        other.m_block->refs.ref();
        Block::release(m_block);
        m_block = other.m_block;
    }
    return *this;
}

GraphData &GraphData::operator=(GraphData &&other) noexcept
{
    return *this = static_cast<const GraphData &>(other);
}

GraphData::~GraphData()
{
    Block::release(m_block);
}

std::span<const GraphNode> GraphData::nodes() const
{
    // The view points into the block, so it is valid only while some graph still holds that block.
    return {m_block->nodes, std::size_t(m_block->nodeCount)};
}

std::span<const GraphEdge> GraphData::edges() const
{
    return {m_block->edges, std::size_t(m_block->edgeCount)};
}

std::span<const QString> GraphData::nodeKeys() const
{
    return {m_block->keys, std::size_t(m_block->nodeCount)};
}

std::span<const GraphData::Ends> GraphData::edgeEnds() const
{
    return {m_block->ends, std::size_t(m_block->edgeCount)};
}

const GraphCounters &GraphData::counters() const
{
    return m_block->counters;
}

const GraphNode *GraphData::nodeForKey(QStringView key) const
{
    const std::int32_t index = m_block->find(key);
    if (index >= 0)
        return m_block->nodes + index;
    // The table knows only the nodes' own keys, so stacked ids need this scan. If node "task:42"
    // also stacks 43, "task:43" misses the table, splits at its first colon and reaches the node
    // through standsFor.
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return nullptr;
    const QStringView type = key.first(colon);
    const QStringView id = key.sliced(colon + 1);
    for (const GraphNode &node : nodes())
        if (node.type == type && node.standsFor(id))
            return &node;
    return nullptr;
}

qsizetype GraphData::possibleEdgeCount() const
{
    return m_block->inferredCount;
}

std::optional<qsizetype> GraphData::indexOfKey(QStringView key) const
{
    // Unlike nodeForKey, this finds nothing for an id that a node merely stacks.
    const std::int32_t index = m_block->find(key);
    return index < 0 ? std::nullopt : std::optional<qsizetype>(index);
}

bool operator==(const GraphData &a, const GraphData &b)
{
    if (a.isSameObject(b))
        return true;
    // Order counts: the same nodes or edges in another sequence compare unequal.
    return a.counters() == b.counters() && std::ranges::equal(a.nodes(), b.nodes())
           && std::ranges::equal(a.edges(), b.edges());
}

} // namespace graph
