#pragma once
// What the graph screen's header card says: its summary line, which of its buttons show as
// active, and the notices that explain why the canvas shows less than everything. Pure.

#include "app/features/graph/state/graph_data.h"
#include "app/features/graph/state/graph_walk.h"
#include "app/models/enums/graph_view_mode.h"

#include <QList>
#include <QSet>
#include <QString>

namespace graph {

struct GraphHeaderFlags {
    bool grouped = false;
    // The walk has a history.
    bool focused = false;
    // Weak links shown, or not all eight kinds.
    bool filtersActive = false;
    // The filters, or the unconnected items shown.
    bool settingsActive = false;
    // Items without connections were left out and the walk is not focused.
    bool hiddenNotice = false;
};

[[nodiscard]] GraphHeaderFlags graphHeaderFlags(const GraphData &data, const GraphWalkState &walk,
                                                models::GraphViewMode mode, const QSet<QString> &kinds,
                                                bool onlyConnected, bool showWeak);

// "12 items across 3 groups"; "40 items • 52 relationships · 7 possible".
[[nodiscard]] QString graphSummaryLine(const GraphData &data, const GraphHeaderFlags &flags);

// The title of the walk's current item, plain and trimmed; "this item" without one.
[[nodiscard]] QString graphFocusTitle(const GraphData &data, const GraphWalkState &walk);

enum class GraphNoticeKind { focused, hiddenItems, grouped, filters };

struct GraphNoticeLine {
    GraphNoticeKind kind;
    char32_t icon;
    QString message;
    QString actionLabel;
    friend bool operator==(const GraphNoticeLine &, const GraphNoticeLine &) = default;
};

// In their order: focused, the hidden items, then grouped or the filters (never both).
[[nodiscard]] QList<GraphNoticeLine> graphHeaderNotices(const GraphData &data, const GraphWalkState &walk,
                                                        const GraphHeaderFlags &flags);

} // namespace graph
