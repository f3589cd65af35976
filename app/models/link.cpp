/*
 * Defines the link records and holds the checks that WorkspaceGraphNode lists in rules(). Each
 * check looks at one finished node and returns none when it passes, or the error text when it does
 * not.
 */
#include "app/models/link.h"

#include <QStringList>

MODELS_DEFINE_RECORD(models::EntityLink);
MODELS_DEFINE_RECORD(models::CreateLinkRequest);
MODELS_DEFINE_RECORD(models::LinkedEntity);
MODELS_DEFINE_RECORD(models::Backlink);
MODELS_DEFINE_RECORD(models::RankedEdge);
MODELS_DEFINE_RECORD(models::WorkspaceGraphNode);
MODELS_DEFINE_RECORD(models::WorkspaceGraph);

namespace models {

std::optional<QString> WorkspaceGraphNode::knownType(const WorkspaceGraphNode &node)
{
    static const QStringList kinds = {QStringLiteral("task"),    QStringLiteral("note"),
                                      QStringLiteral("person"),  QStringLiteral("organization"),
                                      QStringLiteral("project"), QStringLiteral("area"),
                                      QStringLiteral("goal"),    QStringLiteral("habit")};
    // The comparison is exact, so "Task" is refused; a new item kind must be added to this list.
    if (kinds.contains(node.type))
        return std::nullopt;
    return QStringLiteral("Unknown graph node type: ") + node.type;
}

std::optional<QString> WorkspaceGraphNode::completeStack(const WorkspaceGraphNode &node)
{
    // With id "a" and canonicalId "b", ["a", "b"] passes and ["a"] fails. When both ids are equal,
    // one entry is enough.
    if (!node.stackedIds.isEmpty() && node.stackedIds.contains(node.id) && node.stackedIds.contains(node.canonicalId))
        return std::nullopt;
    return QStringLiteral("Scoped graph node must include its representative and canonical ID");
}

std::optional<QString> WorkspaceGraphNode::countedStack(const WorkspaceGraphNode &node)
{
    if (node.stackCount >= 1)
        return std::nullopt;
    return QStringLiteral("Scoped graph node stack_count must be >= 1");
}

} // namespace models
