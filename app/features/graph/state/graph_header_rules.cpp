/*
 * Turns the graph, the walk and the filter settings into flags, and those flags into the header's
 * texts. graphHeaderFlags has to run first: the summary line and the notices take its result and
 * look at no settings themselves, so both agree on what counts as grouped or hidden.
 */
#include "app/features/graph/state/graph_header_rules.h"

#include "app/components/overlay/state/count_phrase.h"
#include "app/core/services/mention_text.h"

namespace graph {

namespace {

constexpr int kAllKinds = 8;

} // namespace

GraphHeaderFlags graphHeaderFlags(const GraphData &data, const GraphWalkState &walk, models::GraphViewMode mode,
                                  const QSet<QString> &kinds, bool onlyConnected, bool showWeak)
{
    GraphHeaderFlags flags;
    flags.grouped = mode == models::GraphViewMode::constellation;
    flags.focused = !walk.history.isEmpty();
    // Only the number of kinds is compared, so a set of eight counts as unfiltered whatever it
    // holds.
    flags.filtersActive = showWeak || kinds.size() != kAllKinds;
    flags.settingsActive = flags.filtersActive || !onlyConnected;
    // Reads flags.focused, so it must stay below the line that sets it.
    flags.hiddenNotice = onlyConnected && data.hiddenUnconnectedCount() > 0 && !flags.focused;
    return flags;
}

QString graphSummaryLine(const GraphData &data, const GraphHeaderFlags &flags)
{
    const std::span<const GraphNode> nodes = data.nodes();
    if (flags.grouped) {
        // A group node's degree is its number of items, so groups of 4, 7 and 1 add up to "12
        // items across 3 groups".
        qint64 items = 0;
        for (const GraphNode &node : nodes)
            items += node.degree;
        return overlay::formatCount(items, QStringLiteral("item")) + QStringLiteral(" across ")
               + overlay::formatCount(qint64(nodes.size()), QStringLiteral("group"));
    }
    // Inferred edges are taken out of the total: 59 edges, 7 of them inferred, read as 52
    // relationships and 7 possible.
    const qsizetype possible = data.possibleEdgeCount();
    const qint64 established = qint64(data.edges().size()) - possible;
    QString line = overlay::formatCount(qint64(nodes.size()),
                                        flags.hiddenNotice ? QStringLiteral("connected item") : QStringLiteral("item"))
                   + QStringLiteral(" \u2022 ") + overlay::formatCount(established, QStringLiteral("relationship"));
    if (possible != 0)
        line += QStringLiteral(" \u00b7 ") + overlay::formatThousands(possible) + QStringLiteral(" possible");
    return line;
}

QString graphFocusTitle(const GraphData &data, const GraphWalkState &walk)
{
    const std::optional<QString> key = walk.currentScope().focusEntityKey();
    const GraphNode *node = key ? data.nodeForKey(*key) : nullptr;
    // A walk without a focus key, a key that no node stands for and a title left blank by trimming
    // all end in "this item".
    const QString title = node ? services::mentionPlainText(node->title).trimmed() : QString();
    return title.isEmpty() ? QStringLiteral("this item") : title;
}

QList<GraphNoticeLine> graphHeaderNotices(const GraphData &data, const GraphWalkState &walk,
                                          const GraphHeaderFlags &flags)
{
    QList<GraphNoticeLine> notices;
    if (flags.focused)
        notices.append({GraphNoticeKind::focused, 0xF8F0,
                        QStringLiteral("Focused on ") + graphFocusTitle(data, walk), QStringLiteral("Back")});
    if (flags.hiddenNotice)
        notices.append({GraphNoticeKind::hiddenItems, 0xF0616,
                        overlay::formatCount(data.hiddenUnconnectedCount(), QStringLiteral("item"))
                            + QStringLiteral(" with no connections"),
                        QStringLiteral("Show")});
    // Grouping takes precedence, so active filters get no notice of their own in that mode.
    if (flags.grouped)
        notices.append({GraphNoticeKind::grouped, 0xE6F7, QStringLiteral("Grouped by project and area"),
                        QStringLiteral("Show every item")});
    else if (flags.filtersActive)
        notices.append({GraphNoticeKind::filters, 0xF068, QStringLiteral("Filters active"), QStringLiteral("Reset")});
    return notices;
}

} // namespace graph
