#pragma once
// What the server has learned about the user: entities, proposed changes awaiting review, and
// the profile summary.

#include "app/models/enums/knowledge_category.h"
#include "app/models/enums/patch_status.h"
#include "app/models/json_object.h"
#include "app/models/record.h"

namespace models {

struct KnowledgeEntity {
    QString id;
    QString userId;
    KnowledgeCategory category = KnowledgeCategory::personal;
    QString entityType; // free text of the server's choosing
    QString subject;
    QString content;
    JsonObject attributes;
    qint64 schemaVersion = 1;
    double confidence = 0.0;
    qint64 mentionCount = 0;
    bool isActive = false;
    Timestamp createdAt;
    Timestamp updatedAt;
    Timestamp lastAccessedAt;
    bool isPinned = false;
    std::optional<Timestamp> pinnedAt;

    static constexpr std::string_view kRecordName = "KnowledgeEntity";
    static constexpr auto fields()
    {
        using R = KnowledgeEntity;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("userId", &R::userId, kRequired),
            field("category", &R::category, kRequired),
            field("entityType", &R::entityType, kRequired),
            field("subject", &R::subject, kRequired),
            field("content", &R::content, kRequired),
            field("attributes", &R::attributes),
            field("schemaVersion", &R::schemaVersion),
            field("confidence", &R::confidence, kRequired),
            field("mentionCount", &R::mentionCount, kRequired),
            field("isActive", &R::isActive, kRequired),
            field("createdAt", &R::createdAt, kRequired),
            field("updatedAt", &R::updatedAt, kRequired),
            field("lastAccessedAt", &R::lastAccessedAt, kRequired),
            field("isPinned", &R::isPinned),
            field("pinnedAt", &R::pinnedAt),
        };
    }
    friend bool operator==(const KnowledgeEntity &, const KnowledgeEntity &) = default;
};

struct KnowledgePatch {
    QString id;
    QString userId;
    std::optional<QString> entityId; // the entity the patch changes, if any
    QString operation; // the kind of change, as the server names it
    JsonObject proposedContent;
    QString description;
    double confidence = 0.0;
    PatchStatus status = PatchStatus::pending;
    Timestamp createdAt;
    std::optional<Timestamp> reviewedAt;

    static constexpr std::string_view kRecordName = "KnowledgePatch";
    static constexpr auto fields()
    {
        using R = KnowledgePatch;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("userId", &R::userId, kRequired),
            field("entityId", &R::entityId),
            field("operation", &R::operation, kRequired),
            field("proposedContent", &R::proposedContent, kRequired),
            field("description", &R::description, kRequired),
            field("confidence", &R::confidence, kRequired),
            field("status", &R::status, kRequired),
            field("createdAt", &R::createdAt, kRequired),
            field("reviewedAt", &R::reviewedAt),
        };
    }
    friend bool operator==(const KnowledgePatch &, const KnowledgePatch &) = default;
};

struct PatchStatsResponse {
    qint64 pendingCount = 0;

    static constexpr std::string_view kRecordName = "PatchStatsResponse";
    static constexpr auto fields()
    {
        return std::tuple{field("pendingCount", &PatchStatsResponse::pendingCount, kRequired)};
    }
    friend bool operator==(const PatchStatsResponse &, const PatchStatsResponse &) = default;
};

struct CoreFact {
    QString category; // plain text, not a KnowledgeCategory
    QString content;
    QString entityId; // the entity the fact comes from

    static constexpr std::string_view kRecordName = "CoreFact";
    static constexpr auto fields()
    {
        return std::tuple{
            field("category", &CoreFact::category, kRequired),
            field("content", &CoreFact::content, kRequired),
            field("entityId", &CoreFact::entityId, kRequired),
        };
    }
    friend bool operator==(const CoreFact &, const CoreFact &) = default;
};

struct ProfileSummaryResponse {
    QString summary;
    QList<CoreFact> coreFacts; // an unreadable fact is dropped, not the whole summary

    static constexpr std::string_view kRecordName = "ProfileSummaryResponse";
    static constexpr auto fields()
    {
        using R = ProfileSummaryResponse;
        return std::tuple{
            field("summary", &R::summary, kRequired),
            field("coreFacts", &R::coreFacts, kRequired | kSkipBadElements),
        };
    }
    friend bool operator==(const ProfileSummaryResponse &,
                           const ProfileSummaryResponse &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::KnowledgeEntity);
MODELS_DECLARE_RECORD(models::KnowledgePatch);
MODELS_DECLARE_RECORD(models::PatchStatsResponse);
MODELS_DECLARE_RECORD(models::CoreFact);
MODELS_DECLARE_RECORD(models::ProfileSummaryResponse);

namespace models {

// The entity list reply, which must be a JSON list. An entity that fails to read is logged and
// left out, so one bad entity does not hide the others.
QList<KnowledgeEntity> knowledgeEntitiesFromReply(const Json &reply);

} // namespace models
