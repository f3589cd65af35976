/*
 * Decides what a connection row says, which control it offers and where it leads, from the texts
 * and enums of its record alone. Names are matched exactly, and an unknown one becomes nullopt,
 * which matches no rule and so ends in no control. The control functions share the rule that
 * feedback needs a non-empty link id and a system source. connectionsViewState then sorts the
 * loaded lists into the sections shown, without keeping any state between calls.
 */
#include "app/features/graph/state/connection_rules.h"

#include "app/components/entities/state/entity_route.h"
#include "app/features/graph/state/graph_data.h"
#include "app/features/graph/state/link_mutations.h"


namespace graph {

namespace {

// A missing relation type equals neither text, so it takes no verdict.
bool takesVerdict(const std::optional<QString> &relationType)
{
    return relationType == QStringLiteral("references") || relationType == QStringLiteral("similar_to");
}

} // namespace

// Builds the parts in a fixed order and joins only those that have text. A stack of 12, linked
// manually and explained as " Same payee ", gives "Recurring series · 12 occurrences · You linked
// this · Same payee".
QString connectionMetaLine(const std::optional<entities::RelationshipKindInfo> &info,
                           const std::optional<QString> &explanation, std::optional<models::EdgeSourceKind> sourceKind,
                           qint64 stackCount, std::optional<models::RelationshipVerdict> verdict)
{
    const QString explained = explanation.value_or(QString()).trimmed();
    QString origin;
    if (sourceKind == models::EdgeSourceKind::manual)
        origin = QStringLiteral("You linked this");
    else if (sourceKind == models::EdgeSourceKind::system)
        origin = verdict == models::RelationshipVerdict::confirmed ? QStringLiteral("Found by Varnoset \u00B7 confirmed by you")
                                                                   : QStringLiteral("Found by Varnoset");
    QString detail = explained;
    // A structural or unknown source leaves the origin empty. Only then, and without an
    // explanation, does the kind's description stand in, so a row that already states its origin
    // doesn't get generic text as well.
    if (detail.isEmpty() && origin.isEmpty() && info)
        detail = info->description;
    QStringList parts;
    if (stackCount > 1)
        parts << QStringLiteral("Recurring series \u00B7 %1 occurrences").arg(stackCount);
    if (!origin.isEmpty())
        parts << origin;
    if (!detail.isEmpty())
        parts << detail;
    return parts.join(QStringLiteral(" \u00B7 "));
}

std::optional<models::EdgeSourceKind> sourceKindNamed(const QString &text)
{
    if (text == QLatin1String("manual"))
        return models::EdgeSourceKind::manual;
    if (text == QLatin1String("system"))
        return models::EdgeSourceKind::system;
    if (text == QLatin1String("structural"))
        return models::EdgeSourceKind::structural;
    return std::nullopt;
}

std::optional<models::RelationshipVerdict> verdictNamed(const std::optional<QString> &text)
{
    if (text == QStringLiteral("confirmed"))
        return models::RelationshipVerdict::confirmed;
    if (text == QStringLiteral("rejected"))
        return models::RelationshipVerdict::rejected;
    if (text == QStringLiteral("neutral"))
        return models::RelationshipVerdict::neutral;
    return std::nullopt;
}

RowControl linkedEntityControl(const models::LinkedEntity &link)
{
    // Both controls act on a stored link, so a row without an id, or with a provisional one, is
    // ruled out before its source is looked at.
    if (link.id.isEmpty() || isOptimisticLink(link.id))
        return RowControl::none;
    const std::optional<models::EdgeSourceKind> kind = sourceKindNamed(link.sourceKind);
    // A system link of another relation type falls through to none, while a manual link can be
    // removed whatever its relation type.
    if (kind == models::EdgeSourceKind::system && takesVerdict(link.relationType))
        return RowControl::feedback;
    if (kind == models::EdgeSourceKind::manual)
        return RowControl::remove;
    return RowControl::none;
}

RowControl backlinkControl(const models::Backlink &backlink)
{
    // Stricter than for the item's own links: the relationship must also be established. Removal
    // is never offered here, not even for a manual backlink.
    const bool verdict = backlink.relationshipState == QLatin1String("established")
                         && backlink.sourceKind == QLatin1String("system") && takesVerdict(backlink.relationType);
    return verdict && !backlink.linkId.isEmpty() ? RowControl::feedback : RowControl::none;
}

RowControl graphEdgeControl(const GraphEdge *edge)
{
    // The order matters: the pointer and then the optional id are tested before they are
    // dereferenced.
    if (!edge || !edge->linkId || edge->linkId->isEmpty() || edge->sourceKind != models::EdgeSourceKind::system)
        return RowControl::none;
    return edge->relationType == QLatin1String("references") || edge->relationType == QLatin1String("similar_to")
               ? RowControl::feedback
               : RowControl::none;
}

bool isMentionBacklink(const models::Backlink &backlink)
{
    if (backlink.sourceType != QLatin1String("note"))
        return false;
    // The relation type outranks the link type. A note related by "similar_to" is no mention even
    // if its link type is "mention"; the link type decides only for relation types not named here.
    if (backlink.relationType == QStringLiteral("references") || backlink.relationType == QStringLiteral("mentioned_in"))
        return true;
    if (backlink.relationType == QStringLiteral("similar_to"))
        return false;
    return backlink.linkType == QLatin1String("mention");
}

std::optional<QString> connectionRoute(const QString &kind, const QString &id)
{
    if (std::optional<QString> route = entities::entityRoutePath(kind, id))
        return route;
    // Reached only when the entity routes have no path for this kind and id, so a route found
    // there wins.
    if (kind == QLatin1String("date") && entities::isRouteId(id))
        return QStringLiteral("/dates/") + id;
    return std::nullopt;
}

std::optional<QString> backlinkRoute(const models::Backlink &backlink, const QString &itemId)
{
    // The canonical id wins over the source id when there is one.
    const QString id = backlink.canonicalId.isEmpty() ? backlink.sourceId : backlink.canonicalId;
    std::optional<QString> route = connectionRoute(backlink.sourceType, id);
    // The item id is joined into the query as it stands, so it has to pass isRouteId first. A
    // mention of item t7 adds "?mention=t7"; otherwise the route is returned without the query.
    if (route && isMentionBacklink(backlink) && entities::isRouteId(itemId))
        *route += QStringLiteral("?mention=") + itemId;
    return route;
}

ConnectionsViewState connectionsViewState(const toolkit::state::AsyncValue<links::EntityLinksPage> &links,
                                          const toolkit::state::AsyncValue<QList<models::Backlink>> &backlinks,
                                          const toolkit::state::AsyncValue<QList<models::LinkedEntity>> &suggestions)
{
    ConnectionsViewState state;
    // Collected before the links are sorted, so that a link already shown as a backlink isn't
    // listed a second time.
    QSet<QString> backlinkIds;
    if (backlinks.hasValue()) {
        state.backlinks = backlinks.value();
        for (const models::Backlink &backlink : state.backlinks)
            backlinkIds.insert(backlink.linkId);
    }
    if (links.hasValue()) {
        state.hasMore = links.value().hasMore;
        for (const models::LinkedEntity &link : links.value().links) {
            // Tested before the backlink ids, so a structural link keeps its place in the
            // structure section even when a backlink carries the same id.
            if (link.sourceKind == QLatin1String("structural"))
                state.structureLinks.push_back(link);
            else if (!backlinkIds.contains(link.id))
                state.linkedItems.push_back(link);
        }
    }
    if (suggestions.hasValue())
        state.suggestions = suggestions.value();
    // The isData tests come first, so links.value() is read here only once links are loaded. A
    // page without links but with hasMore set is not empty, since more can still be fetched.
    state.isEmpty = links.isData() && backlinks.isData() && suggestions.isData() && state.suggestions.isEmpty()
                    && links.value().links.isEmpty() && !state.hasMore && state.backlinks.isEmpty();
    return state;
}

} // namespace graph
