/*
 * Holds the records for learned knowledge, each a plain struct whose fields() table ties a JSON
 * key to a member and says how strictly it is read. A key marked kRequired must be present;
 * without the mark, a missing key leaves the member at its initialiser or at none. Core facts
 * arrive nested in the profile summary and, like patches, refer to an entity by its id alone.
 * Nothing here checks that such an id belongs to a known entity.
 */
#pragma once
// What the server has learned about the user: entities, proposed changes awaiting review, and
// the profile summary.

#include "app/models/enums/knowledge_category.h"
#include "app/models/enums/patch_status.h"
#include "app/models/json_object.h"
#include "app/models/record.h"

namespace models {

// One learned statement with its bookkeeping. Equality covers every member, so a newer
// lastAccessedAt alone makes two copies of the same entity differ.
struct KnowledgeEntity {
    QString id;
    QString userId;
    // The initialiser matters just for objects built in code: the key is required, so no reply
    // becomes personal by leaving it out.
    KnowledgeCategory category = KnowledgeCategory::personal;
    QString entityType; // free text of the server's choosing
    QString subject;
    QString content;
    // Not required: when absent it stays an empty object, so callers have no null case. Key order
    // is kept but does not count in equality.
    JsonObject attributes;
    qint64 schemaVersion = 1;
    double confidence = 0.0;
    qint64 mentionCount = 0;
    bool isActive = false;
    Timestamp createdAt;
    Timestamp updatedAt;
    Timestamp lastAccessedAt;
    bool isPinned = false;
    // Neither this key nor isPinned is required and no rule ties the two, so check the one you
    // need.
    std::optional<Timestamp> pinnedAt;

    static constexpr std::string_view kRecordName = "KnowledgeEntity";
    // As a template, the table is instantiated on first use, when the struct is already complete.
    template<typename Self = KnowledgeEntity>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("userId", &Self::userId, kRequired),
            field("category", &Self::category, kRequired),
            field("entityType", &Self::entityType, kRequired),
            field("subject", &Self::subject, kRequired),
            field("content", &Self::content, kRequired),
            field("attributes", &Self::attributes),
            field("schemaVersion", &Self::schemaVersion),
            field("confidence", &Self::confidence, kRequired),
            field("mentionCount", &Self::mentionCount, kRequired),
            field("isActive", &Self::isActive, kRequired),
            field("createdAt", &Self::createdAt, kRequired),
            field("updatedAt", &Self::updatedAt, kRequired),
            field("lastAccessedAt", &Self::lastAccessedAt, kRequired),
            field("isPinned", &Self::isPinned),
            field("pinnedAt", &Self::pinnedAt),
        };
    }
    friend bool operator==(const KnowledgeEntity &, const KnowledgeEntity &) = default;
};

struct KnowledgePatch {
    QString id;
    QString userId;
    std::optional<QString> entityId; // the entity the patch changes, if any
    QString operation; // the kind of change, as the server names it
    // Required, unlike an entity's attributes: a patch without it does not read, while one with an
    // empty object does.
    JsonObject proposedContent;
    QString description;
    double confidence = 0.0;
    PatchStatus status = PatchStatus::pending;
    Timestamp createdAt;
    std::optional<Timestamp> reviewedAt;

    static constexpr std::string_view kRecordName = "KnowledgePatch";
    template<typename Self = KnowledgePatch>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("userId", &Self::userId, kRequired),
            field("entityId", &Self::entityId),
            field("operation", &Self::operation, kRequired),
            field("proposedContent", &Self::proposedContent, kRequired),
            field("description", &Self::description, kRequired),
            field("confidence", &Self::confidence, kRequired),
            field("status", &Self::status, kRequired),
            field("createdAt", &Self::createdAt, kRequired),
            field("reviewedAt", &Self::reviewedAt),
        };
    }
    friend bool operator==(const KnowledgePatch &, const KnowledgePatch &) = default;
};

// Carries the count alone, not the patches. A reply without it fails to read instead of passing
// for 0.
struct PatchStatsResponse {
    qint64 pendingCount = 0;

    static constexpr std::string_view kRecordName = "PatchStatsResponse";
    template<typename Self = PatchStatsResponse>
    static constexpr auto fields()
    {
        return FieldTable{field("pendingCount", &Self::pendingCount, kRequired)};
    }
    friend bool operator==(const PatchStatsResponse &, const PatchStatsResponse &) = default;
};

// All three texts are required, so a fact without its entityId is unreadable and is dropped by the
// summary's list.
struct CoreFact {
    QString category; // plain text, not a KnowledgeCategory
    QString content;
    QString entityId; // the entity the fact comes from

    static constexpr std::string_view kRecordName = "CoreFact";
    template<typename Self = CoreFact>
    static constexpr auto fields()
    {
        return FieldTable{
            field("category", &Self::category, kRequired),
            field("content", &Self::content, kRequired),
            field("entityId", &Self::entityId, kRequired),
        };
    }
    friend bool operator==(const CoreFact &, const CoreFact &) = default;
};

struct ProfileSummaryResponse {
    QString summary;
    QList<CoreFact> coreFacts; // an unreadable fact is dropped, not the whole summary

    static constexpr std::string_view kRecordName = "ProfileSummaryResponse";
    template<typename Self = ProfileSummaryResponse>
    static constexpr auto fields()
    {
        // The two flags on coreFacts cover different cases: a missing list fails the whole
        // summary, while a bad element costs only itself. Of three facts with one lacking its
        // content, two remain.
        return FieldTable{
            field("summary", &Self::summary, kRequired),
            field("coreFacts", &Self::coreFacts, kRequired | kSkipBadElements),
        };
    }
    friend bool operator==(const ProfileSummaryResponse &,
                           const ProfileSummaryResponse &) = default;
};

} // namespace models

// These stand outside the namespace, after the structs are complete. A new record needs a line
// here and its matching define in the source file.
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
