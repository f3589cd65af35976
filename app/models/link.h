#pragma once
// Links between items of any kind, as stored and as the connections panel and the knowledge graph
// see them. Kinds are the server's texts ("task", "note", ...); ids are UUID text.

#include "app/models/record.h"

namespace models {

struct EntityLink {
    QString id;
    QString sourceType;
    QString sourceId;
    QString targetType;
    QString targetId;
    QString linkType = QStringLiteral("related");
    Timestamp createdAt;

    static constexpr std::string_view kRecordName = "EntityLink";
    template<typename Self = EntityLink>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("sourceType", &Self::sourceType, kRequired),
            field("sourceId", &Self::sourceId, kRequired),
            field("targetType", &Self::targetType, kRequired),
            field("targetId", &Self::targetId, kRequired),
            field("linkType", &Self::linkType),
            field("createdAt", &Self::createdAt, kRequired),
        };
    }
    friend bool operator==(const EntityLink &, const EntityLink &) = default;
};

// Written only; every link the client creates is "related".
struct CreateLinkRequest {
    QString sourceType;
    QString sourceId;
    QString targetType;
    QString targetId;
    QString linkType = QStringLiteral("related");
    std::optional<QString> relationType; // sent as null when none

    static constexpr std::string_view kRecordName = "CreateLinkRequest";
    template<typename Self = CreateLinkRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("sourceType", &Self::sourceType, kRequired),
            field("sourceId", &Self::sourceId, kRequired),
            field("targetType", &Self::targetType, kRequired),
            field("targetId", &Self::targetId, kRequired),
            field("linkType", &Self::linkType),
            field("relationType", &Self::relationType),
        };
    }
    friend bool operator==(const CreateLinkRequest &, const CreateLinkRequest &) = default;
};

// One outgoing connection of an item.
struct LinkedEntity {
    QString id; // of the link
    QString entityType;
    QString entityId;
    std::optional<QString> canonicalId; // equal items stack under it
    qint64 stackCount = 1;
    QString title;
    QString linkType = QStringLiteral("related");
    std::optional<QString> contextSnippet;
    bool isCompleted = false;
    QString sourceKind = QStringLiteral("manual"); // an EdgeSourceKind name
    std::optional<QString> relationType;
    double weight = 0;
    QString relationshipState; // "established" or "inferred"
    std::optional<QString> feedbackVerdict;
    std::optional<QString> explanation;

    static constexpr std::string_view kRecordName = "LinkedEntity";
    template<typename Self = LinkedEntity>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("entityType", &Self::entityType, kRequired),
            field("entityId", &Self::entityId, kRequired),
            field("canonicalId", &Self::canonicalId),
            field("stackCount", &Self::stackCount),
            field("title", &Self::title, kRequired),
            field("linkType", &Self::linkType),
            field("contextSnippet", &Self::contextSnippet),
            field("isCompleted", &Self::isCompleted),
            field("sourceKind", &Self::sourceKind),
            field("relationType", &Self::relationType),
            field("weight", &Self::weight),
            field("relationshipState", &Self::relationshipState, kRequired),
            field("feedbackVerdict", &Self::feedbackVerdict),
            field("explanation", &Self::explanation),
        };
    }
    friend bool operator==(const LinkedEntity &, const LinkedEntity &) = default;
};

// An item that points at the current item.
struct Backlink {
    QString linkId;
    QString sourceType;
    QString sourceId;
    QString canonicalId;
    qint64 stackCount = 0;
    QString title;
    QString linkType = QStringLiteral("related");
    std::optional<QString> snippet; // the passage that holds the link
    std::optional<QString> relationType;
    QString sourceKind = QStringLiteral("system");
    QString relationshipState;
    std::optional<QString> feedbackVerdict;
    Timestamp linkCreatedAt;
    std::optional<QString> explanation;

    static constexpr std::string_view kRecordName = "Backlink";
    template<typename Self = Backlink>
    static constexpr auto fields()
    {
        return FieldTable{
            field("linkId", &Self::linkId, kRequired),
            field("sourceType", &Self::sourceType, kRequired),
            field("sourceId", &Self::sourceId, kRequired),
            field("canonicalId", &Self::canonicalId, kRequired),
            field("stackCount", &Self::stackCount, kRequired),
            field("title", &Self::title, kRequired),
            field("linkType", &Self::linkType),
            field("snippet", &Self::snippet),
            field("relationType", &Self::relationType),
            field("sourceKind", &Self::sourceKind),
            field("relationshipState", &Self::relationshipState, kRequired),
            field("feedbackVerdict", &Self::feedbackVerdict),
            field("linkCreatedAt", &Self::linkCreatedAt, kRequired),
            field("explanation", &Self::explanation),
        };
    }
    friend bool operator==(const Backlink &, const Backlink &) = default;
};

// One scored edge of the knowledge graph. The raw texts are kept as the server sends them; the
// graph maps them to its enums.
struct RankedEdge {
    std::optional<QString> linkId; // none when no stored link backs the edge
    QString sourceType;
    QString sourceId;
    QString targetType;
    QString targetId;
    QString linkType;
    QString relationType;
    QString sourceKindRaw;
    double relevance = 0;
    QString tierRaw;
    QString relationshipStateRaw;
    std::optional<QString> feedbackVerdictRaw;
    QString explanation;

    static constexpr std::string_view kRecordName = "RankedEdge";
    template<typename Self = RankedEdge>
    static constexpr auto fields()
    {
        return FieldTable{
            field("linkId", &Self::linkId),
            field("sourceType", &Self::sourceType, kRequired | kShared),
            field("sourceId", &Self::sourceId, kRequired | kShared),
            field("targetType", &Self::targetType, kRequired | kShared),
            field("targetId", &Self::targetId, kRequired | kShared),
            field("linkType", &Self::linkType, kRequired | kShared),
            field("relationType", &Self::relationType, kRequired | kShared),
            keyedField("sourceKindRaw", "source_kind", &Self::sourceKindRaw, kRequired | kShared),
            field("relevance", &Self::relevance, kRequired),
            keyedField("tierRaw", "tier", &Self::tierRaw, kRequired | kShared),
            keyedField("relationshipStateRaw", "relationship_state", &Self::relationshipStateRaw,
                       kRequired | kShared),
            keyedField("feedbackVerdictRaw", "feedback_verdict", &Self::feedbackVerdictRaw),
            field("explanation", &Self::explanation, kRequired | kShared),
        };
    }
    friend bool operator==(const RankedEdge &, const RankedEdge &) = default;
};

// One item of the knowledge graph, or the occurrences of a recurring task as one node; edges
// may name any of its stacked ids.
struct WorkspaceGraphNode {
    QString type; // one of the eight item kinds
    QString id;   // the representative
    QString canonicalId; // read to check the stack; nothing else uses it
    QList<QString> stackedIds;
    qint64 stackCount = 1;
    QString title;
    std::optional<QString> subtitle;
    bool isCompleted = false;

    static constexpr std::string_view kRecordName = "WorkspaceGraphNode";
    template<typename Self = WorkspaceGraphNode>
    static constexpr auto fields()
    {
        return FieldTable{
            field("type", &Self::type, kRequired | kShared),
            field("id", &Self::id, kRequired | kShared),
            field("canonicalId", &Self::canonicalId, kRequired | kShared),
            field("stackedIds", &Self::stackedIds, kRequired | kShared),
            field("stackCount", &Self::stackCount, kRequired),
            field("title", &Self::title, kRequired),
            field("subtitle", &Self::subtitle),
            field("isCompleted", &Self::isCompleted, kRequired),
        };
    }
    static std::optional<QString> knownType(const WorkspaceGraphNode &node);
    static std::optional<QString> completeStack(const WorkspaceGraphNode &node);
    static std::optional<QString> countedStack(const WorkspaceGraphNode &node);
    template<typename Self = WorkspaceGraphNode>
    static constexpr auto rules()
    {
        return std::array{RecordRule<Self>{"type", &Self::knownType},
                          RecordRule<Self>{"stackedIds", &Self::completeStack},
                          RecordRule<Self>{"stackCount", &Self::countedStack}};
    }
    friend bool operator==(const WorkspaceGraphNode &, const WorkspaceGraphNode &) = default;
};

// The server's knowledge graph of the signed-in user, whole or around one item, with what it
// cut from it. The edges are read first.
struct WorkspaceGraph {
    QList<RankedEdge> edges;
    QList<WorkspaceGraphNode> nodes;
    qint64 total = 0; // the relationships the server counted, cut or not
    bool truncated = false; // edges were cut
    bool nodesTruncated = false; // items without connections were left out
    bool scopeLimited = false; // a nearby view kept only the strongest context

    static constexpr std::string_view kRecordName = "WorkspaceGraph";
    template<typename Self = WorkspaceGraph>
    static constexpr auto fields()
    {
        return FieldTable{
            field("edges", &Self::edges, kRequired),
            field("nodes", &Self::nodes, kRequired),
            field("total", &Self::total, kRequired),
            field("truncated", &Self::truncated, kRequired),
            field("nodesTruncated", &Self::nodesTruncated, kRequired),
            field("scopeLimited", &Self::scopeLimited, kRequired),
        };
    }
    friend bool operator==(const WorkspaceGraph &, const WorkspaceGraph &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::EntityLink);
MODELS_DECLARE_RECORD(models::CreateLinkRequest);
MODELS_DECLARE_RECORD(models::LinkedEntity);
MODELS_DECLARE_RECORD(models::Backlink);
MODELS_DECLARE_RECORD(models::RankedEdge);
MODELS_DECLARE_RECORD(models::WorkspaceGraphNode);
MODELS_DECLARE_RECORD(models::WorkspaceGraph);
