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
    static constexpr auto fields()
    {
        using R = EntityLink;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("sourceType", &R::sourceType, kRequired),
            field("sourceId", &R::sourceId, kRequired),
            field("targetType", &R::targetType, kRequired),
            field("targetId", &R::targetId, kRequired),
            field("linkType", &R::linkType),
            field("createdAt", &R::createdAt, kRequired),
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
    static constexpr auto fields()
    {
        using R = CreateLinkRequest;
        return std::tuple{
            field("sourceType", &R::sourceType, kRequired),
            field("sourceId", &R::sourceId, kRequired),
            field("targetType", &R::targetType, kRequired),
            field("targetId", &R::targetId, kRequired),
            field("linkType", &R::linkType),
            field("relationType", &R::relationType),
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
    static constexpr auto fields()
    {
        using R = LinkedEntity;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("entityType", &R::entityType, kRequired),
            field("entityId", &R::entityId, kRequired),
            field("canonicalId", &R::canonicalId),
            field("stackCount", &R::stackCount),
            field("title", &R::title, kRequired),
            field("linkType", &R::linkType),
            field("contextSnippet", &R::contextSnippet),
            field("isCompleted", &R::isCompleted),
            field("sourceKind", &R::sourceKind),
            field("relationType", &R::relationType),
            field("weight", &R::weight),
            field("relationshipState", &R::relationshipState, kRequired),
            field("feedbackVerdict", &R::feedbackVerdict),
            field("explanation", &R::explanation),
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
    static constexpr auto fields()
    {
        using R = Backlink;
        return std::tuple{
            field("linkId", &R::linkId, kRequired),
            field("sourceType", &R::sourceType, kRequired),
            field("sourceId", &R::sourceId, kRequired),
            field("canonicalId", &R::canonicalId, kRequired),
            field("stackCount", &R::stackCount, kRequired),
            field("title", &R::title, kRequired),
            field("linkType", &R::linkType),
            field("snippet", &R::snippet),
            field("relationType", &R::relationType),
            field("sourceKind", &R::sourceKind),
            field("relationshipState", &R::relationshipState, kRequired),
            field("feedbackVerdict", &R::feedbackVerdict),
            field("linkCreatedAt", &R::linkCreatedAt, kRequired),
            field("explanation", &R::explanation),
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
    static constexpr auto fields()
    {
        using R = RankedEdge;
        return std::tuple{
            field("linkId", &R::linkId),
            field("sourceType", &R::sourceType, kRequired),
            field("sourceId", &R::sourceId, kRequired),
            field("targetType", &R::targetType, kRequired),
            field("targetId", &R::targetId, kRequired),
            field("linkType", &R::linkType, kRequired),
            field("relationType", &R::relationType, kRequired),
            keyedField("sourceKindRaw", "source_kind", &R::sourceKindRaw, kRequired),
            field("relevance", &R::relevance, kRequired),
            keyedField("tierRaw", "tier", &R::tierRaw, kRequired),
            keyedField("relationshipStateRaw", "relationship_state", &R::relationshipStateRaw,
                       kRequired),
            keyedField("feedbackVerdictRaw", "feedback_verdict", &R::feedbackVerdictRaw),
            field("explanation", &R::explanation, kRequired),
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
