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
            field("sourceType", &Self::sourceType, kRequired),
            field("sourceId", &Self::sourceId, kRequired),
            field("targetType", &Self::targetType, kRequired),
            field("targetId", &Self::targetId, kRequired),
            field("linkType", &Self::linkType, kRequired),
            field("relationType", &Self::relationType, kRequired),
            keyedField("sourceKindRaw", "source_kind", &Self::sourceKindRaw, kRequired),
            field("relevance", &Self::relevance, kRequired),
            keyedField("tierRaw", "tier", &Self::tierRaw, kRequired),
            keyedField("relationshipStateRaw", "relationship_state", &Self::relationshipStateRaw,
                       kRequired),
            keyedField("feedbackVerdictRaw", "feedback_verdict", &Self::feedbackVerdictRaw),
            field("explanation", &Self::explanation, kRequired),
        };
    }
    friend bool operator==(const RankedEdge &, const RankedEdge &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::EntityLink);
MODELS_DECLARE_RECORD(models::CreateLinkRequest);
MODELS_DECLARE_RECORD(models::LinkedEntity);
MODELS_DECLARE_RECORD(models::Backlink);
MODELS_DECLARE_RECORD(models::RankedEdge);
