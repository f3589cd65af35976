#pragma once
// What a connection row says and offers, read from the records that describe connections (an
// item's link, a backlink, a graph edge): the line of where it came from, whether it takes a
// verdict or a removal, whether a note's backlink is a mention, and what an item's connections
// show once its three lists are read.

#include "app/components/entities/state/relationship_kinds.h"
#include "app/features/links/links_module.h"
#include "app/models/enums/edge_source_kind.h"
#include "app/models/enums/relationship_verdict.h"
#include "toolkit/state/state.h"

#include <QSet>

#include <optional>

namespace graph {

struct GraphEdge;

// "Recurring series · N occurrences", where it came from ("You linked this", "Found by
// Varnoset", "… · confirmed by you") and the explanation (or, with neither, the kind's
// description), joined with " · ".
[[nodiscard]] QString connectionMetaLine(const std::optional<entities::RelationshipKindInfo> &info,
                                         const std::optional<QString> &explanation,
                                         std::optional<models::EdgeSourceKind> sourceKind, qint64 stackCount,
                                         std::optional<models::RelationshipVerdict> verdict);

[[nodiscard]] std::optional<models::EdgeSourceKind> sourceKindNamed(const QString &text);
[[nodiscard]] std::optional<models::RelationshipVerdict> verdictNamed(const std::optional<QString> &text);

// The end control a row offers.
enum class RowControl { none, remove, feedback };
// A link of the item: a verdict for what the system found by reference or likeness, removal
// for what the user made. The provisional row of a link being made offers neither.
[[nodiscard]] RowControl linkedEntityControl(const models::LinkedEntity &link);
[[nodiscard]] RowControl backlinkControl(const models::Backlink &backlink);
[[nodiscard]] RowControl graphEdgeControl(const GraphEdge *edge);

// A note's backlink that mentions the item: opened at the mention.
[[nodiscard]] bool isMentionBacklink(const models::Backlink &backlink);
// The route of an item of `kind`; "/dates/<id>" for a date; none for a kind without a page.
[[nodiscard]] std::optional<QString> connectionRoute(const QString &kind, const QString &id);
[[nodiscard]] std::optional<QString> backlinkRoute(const models::Backlink &backlink, const QString &itemId);

// What an item's connections show, from its links, backlinks and suggestions as loaded now.
struct ConnectionsViewState {
    QList<models::Backlink> backlinks;
    QList<models::LinkedEntity> linkedItems; // neither structural nor among the backlinks
    QList<models::LinkedEntity> structureLinks;
    QList<models::LinkedEntity> suggestions;
    bool hasMore = false;
    // Only once all three are read and hold nothing.
    bool isEmpty = false;
};
[[nodiscard]] ConnectionsViewState connectionsViewState(const toolkit::state::AsyncValue<links::EntityLinksPage> &links,
                                                        const toolkit::state::AsyncValue<QList<models::Backlink>> &backlinks,
                                                        const toolkit::state::AsyncValue<QList<models::LinkedEntity>> &suggestions);

} // namespace graph
