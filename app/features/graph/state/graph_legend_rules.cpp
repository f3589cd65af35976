/*
 * Works out what the legend, the status note and the item finder show of a graph; the functions
 * read their arguments and change no state. The finder passes node positions about, not nodes:
 * finderOrder ranks the positions of graph.nodes(), and finderMatches narrows that list without
 * sorting again. Both therefore have to be given the same graph, or the positions point at other
 * nodes.
 */
#include "app/features/graph/state/graph_legend_rules.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/components/overlay/state/count_phrase.h"
#include "app/components/pickers/state/search_match.h"
#include "app/core/services/mention_text.h"

#include <QSet>

#include <algorithm>

namespace graph {

QStringList legendKindOrder(const QStringList &kinds)
{
    static const QStringList fixed{QStringLiteral("task"),    QStringLiteral("note"),   QStringLiteral("person"),
                                   QStringLiteral("project"), QStringLiteral("area"),   QStringLiteral("goal"),
                                   QStringLiteral("habit"),   QStringLiteral("organization"), QStringLiteral("date")};
    // Duplicates vanish in the set, and each fixed kind is taken out as it is emitted, so what
    // stays behind is the unlisted kinds. For example zeta, note, alpha, task, note gives task,
    // note, alpha, zeta.
    QSet<QString> left(kinds.begin(), kinds.end());
    QStringList out;
    for (const QString &kind : fixed)
        if (left.remove(kind))
            out.append(kind);
    QStringList rest(left.begin(), left.end());
    // A hash set has no dependable order; without this sort the extra kinds could change places
    // from run to run.
    std::sort(rest.begin(), rest.end());
    return out + rest;
}

GraphLegendInputs graphLegendInputs(const GraphData &graph)
{
    GraphLegendInputs inputs;
    QStringList kinds;
    QSet<QString> seen;
    for (const GraphNode &node : graph.nodes()) {
        if (!seen.contains(node.type)) {
            seen.insert(node.type);
            kinds.append(node.type);
        }
        // Both flags latch: one completed node, or one with a group weight, sets them for the
        // whole graph. An empty graph leaves them false.
        inputs.showState = inputs.showState || node.isCompleted;
        inputs.grouped = inputs.grouped || node.groupWeight.has_value();
    }
    inputs.kinds = legendKindOrder(kinds);
    inputs.showConnections = graph.possibleEdgeCount() > 0;
    return inputs;
}

std::optional<QString> graphStatusNote(const GraphData &graph)
{
    // Only one note is given, so the order of the tests is their priority: a graph that is both
    // scope-limited and truncated reports the nearby limit.
    if (graph.scopeLimited())
        return QStringLiteral("Nearby view is limited to the strongest context.");
    if (graph.truncated())
        return QStringLiteral("Showing ") + overlay::formatThousands(qint64(graph.edges().size()))
               + QStringLiteral(" of ") + overlay::formatThousands(graph.total()) + QStringLiteral(" relationships");
    if (graph.nodesTruncated())
        return QStringLiteral("Some items with no connections are hidden.");
    return std::nullopt;
}

std::vector<int> finderOrder(const GraphData &graph, const std::optional<QString> &currentKey)
{
    const std::span<const GraphNode> nodes = graph.nodes();
    const std::span<const QString> keys = graph.nodeKeys();
    std::vector<QString> lowered;
    // Titles are reduced to plain lower-case text once per node, at the node's position, so the
    // comparator below need not do it for every comparison.
    lowered.reserve(nodes.size());
    for (const GraphNode &node : nodes)
        lowered.push_back(services::mentionPlainText(node.title).toLower());
    std::vector<int> order(nodes.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const bool aCurrent = currentKey && keys[std::size_t(a)] == *currentKey;
        const bool bCurrent = currentKey && keys[std::size_t(b)] == *currentKey;
        if (aCurrent != bCurrent)
            return aCurrent;
        if (const int c = lowered[std::size_t(a)].compare(lowered[std::size_t(b)]); c != 0)
            return c < 0;
        // Titles such as "Plan" and "plan" are equal once lower-cased; the key then settles the
        // order.
        return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0;
    });
    return order;
}

std::vector<int> finderMatches(const GraphData &graph, const std::vector<int> &order, const QString &query)
{
    const QString lowered = query.trimmed().toLower();
    if (lowered.isEmpty())
        return order;
    const std::span<const GraphNode> nodes = graph.nodes();
    std::vector<int> out;
    // Walking `order` instead of the nodes keeps the finder's ranking. The positions are not
    // range-checked.
    for (const int i : order) {
        const GraphNode &node = nodes[std::size_t(i)];
        if (pickers::containsIgnoringCase(services::mentionPlainText(node.title), lowered)
            || pickers::containsIgnoringCase(node.subtitle, lowered)
            || pickers::containsIgnoringCase(entities::entityKindLabelOrFallback(node.type), lowered))
            out.push_back(i);
    }
    return out;
}

QString finderTitle(const QString &noun)
{
    static const QString vowels = QStringLiteral("aeiou");
    // front() must not be called on an empty string, hence the test before it.
    const bool vowel = !noun.isEmpty() && vowels.contains(noun.front().toLower());
    return QStringLiteral("Find ") + (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + noun;
}

QString finderSubtitle(qsizetype count, const QString &noun)
{
    return QString::number(count) + QStringLiteral(" visible ") + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

QString finderConnectionsText(int degree)
{
    return degree == 1 ? QStringLiteral("1 connection") : QString::number(degree) + QStringLiteral(" connections");
}

FinderRowTexts finderRowTexts(const GraphNode &node)
{
    FinderRowTexts texts;
    texts.title = services::mentionPlainText(node.title);
    const QString kind = entities::entityKindLabelOrFallback(node.type);
    const QString connections = finderConnectionsText(node.degree);
    texts.subtitle = kind + QStringLiteral(" \u00b7 ") + connections;
    texts.accessibleLabel = texts.title + QStringLiteral(", ") + kind + QStringLiteral(", ") + connections;
    // With degree 3 and stackCount 4 the subtitle ends in "3 connections · 4 occurrences". A count
    // of 0 or 1 adds nothing.
    if (node.stackCount > 1) {
        texts.subtitle += QStringLiteral(" \u00b7 ") + QString::number(node.stackCount) + QStringLiteral(" occurrences");
        texts.accessibleLabel += QStringLiteral(", ") + QString::number(node.stackCount)
                                 + QStringLiteral(" recurring occurrences");
    }
    // Completion goes into the accessible label alone; the subtitle does not carry it.
    if (node.isCompleted)
        texts.accessibleLabel += QStringLiteral(", completed");
    return texts;
}

} // namespace graph
