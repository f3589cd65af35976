#pragma once
// Tags, the requests that create, change and merge them, and what carries one tag.

#include "app/models/record.h"

namespace models {

struct Tag {
    QString id;
    QString name;
    std::optional<QString> color;
    qint64 sortOrder = 0;
    qint64 usageCount = 0;
    std::optional<qint64> totalUsageCount;
    Timestamp createdAt;
    Timestamp updatedAt;

    static constexpr std::string_view kRecordName = "Tag";
    static constexpr auto fields()
    {
        return std::tuple{
            field("id", &Tag::id, kRequired),
            field("name", &Tag::name, kRequired),
            field("color", &Tag::color),
            field("sortOrder", &Tag::sortOrder),
            field("usageCount", &Tag::usageCount),
            field("totalUsageCount", &Tag::totalUsageCount),
            field("createdAt", &Tag::createdAt, kRequired),
            field("updatedAt", &Tag::updatedAt, kRequired),
        };
    }
    friend bool operator==(const Tag &, const Tag &) = default;
};

// One tag on one item, as GET "/tags/associations" lists it.
struct EntityTagAssociation {
    QString entityType; // a TaggableEntityType value name
    QString entityId;
    QString tagId;

    static constexpr std::string_view kRecordName = "EntityTagAssociation";
    static constexpr auto fields()
    {
        using R = EntityTagAssociation;
        return std::tuple{
            field("entityType", &R::entityType, kRequired),
            field("entityId", &R::entityId, kRequired),
            field("tagId", &R::tagId, kRequired),
        };
    }
    friend bool operator==(const EntityTagAssociation &, const EntityTagAssociation &) = default;
};

struct CreateTagRequest {
    std::optional<QString> id; // client-made, so a queued create is replayed onto one tag
    QString name;
    std::optional<QString> color; // sent as null when none
    std::optional<QString> importSource;
    std::optional<QString> importExternalId;

    static constexpr std::string_view kRecordName = "CreateTagRequest";
    static constexpr auto fields()
    {
        using R = CreateTagRequest;
        return std::tuple{
            field("id", &R::id, kWhenSet),
            field("name", &R::name, kRequired),
            field("color", &R::color),
            field("importSource", &R::importSource, kNotWritten),
            field("importExternalId", &R::importExternalId, kNotWritten),
        };
    }
    friend bool operator==(const CreateTagRequest &, const CreateTagRequest &) = default;
};

// The name always; the colour when it changes, null when cleared.
struct UpdateTagRequest {
    QString name;
    Patch<QString> color;
    std::optional<qint64> sortOrder; // order changes go through the reorder call

    static constexpr std::string_view kRecordName = "UpdateTagRequest";
    static constexpr auto fields()
    {
        using R = UpdateTagRequest;
        return std::tuple{
            field("name", &R::name, kRequired),
            field("color", &R::color),
            field("sortOrder", &R::sortOrder, kNotWritten),
        };
    }
    friend bool operator==(const UpdateTagRequest &, const UpdateTagRequest &) = default;
};

struct MergeTagsRequest {
    QList<QString> sourceTagIds; // the tags that disappear into the target

    static constexpr std::string_view kRecordName = "MergeTagsRequest";
    static constexpr auto fields()
    {
        return std::tuple{field("sourceTagIds", &MergeTagsRequest::sourceTagIds)};
    }
    friend bool operator==(const MergeTagsRequest &, const MergeTagsRequest &) = default;
};

struct MergeTagsResponse {
    Tag tag; // the surviving tag
    qint64 linksMoved = 0;
    qint64 tagsMerged = 0;

    static constexpr std::string_view kRecordName = "MergeTagsResponse";
    static constexpr auto fields()
    {
        using R = MergeTagsResponse;
        return std::tuple{
            field("tag", &R::tag, kRequired),
            field("linksMoved", &R::linksMoved),
            field("tagsMerged", &R::tagsMerged),
        };
    }
    friend bool operator==(const MergeTagsResponse &, const MergeTagsResponse &) = default;
};

struct TagContentItem {
    QString id;
    QString name;
    std::optional<QString> subtitle;

    static constexpr std::string_view kRecordName = "TagContentItem";
    static constexpr auto fields()
    {
        return std::tuple{
            field("id", &TagContentItem::id, kRequired),
            field("name", &TagContentItem::name, kRequired),
            field("subtitle", &TagContentItem::subtitle),
        };
    }
    friend bool operator==(const TagContentItem &, const TagContentItem &) = default;
};

// Everything that carries one tag. One unreadable item (or count) is dropped rather than
// leaving the whole tag screen without contents.
struct TagContents {
    QString tagId;
    QString tagName;
    QList<TagContentItem> tasks;
    QList<TagContentItem> notes;
    QList<TagContentItem> people;
    QList<TagContentItem> organizations;
    QList<TagContentItem> projects;
    QList<TagContentItem> goals;
    QList<TagContentItem> areas;
    QList<TagContentItem> habits;
    // Counts by kind, keyed by the TaggableEntityType value names ("task", "note", ...); a kind
    // without an entry is counted by the length of its list.
    QMap<QString, qint64> totals;

    static constexpr std::string_view kRecordName = "TagContents";
    static constexpr auto fields()
    {
        using R = TagContents;
        return std::tuple{
            field("tagId", &R::tagId, kRequired),
            field("tagName", &R::tagName, kRequired),
            field("tasks", &R::tasks, kSkipBadElements),
            field("notes", &R::notes, kSkipBadElements),
            field("people", &R::people, kSkipBadElements),
            field("organizations", &R::organizations, kSkipBadElements),
            field("projects", &R::projects, kSkipBadElements),
            field("goals", &R::goals, kSkipBadElements),
            field("areas", &R::areas, kSkipBadElements),
            field("habits", &R::habits, kSkipBadElements),
            field("totals", &R::totals, kSkipBadElements),
        };
    }
    friend bool operator==(const TagContents &, const TagContents &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Tag);
MODELS_DECLARE_RECORD(models::EntityTagAssociation);
MODELS_DECLARE_RECORD(models::CreateTagRequest);
MODELS_DECLARE_RECORD(models::UpdateTagRequest);
MODELS_DECLARE_RECORD(models::MergeTagsRequest);
MODELS_DECLARE_RECORD(models::MergeTagsResponse);
MODELS_DECLARE_RECORD(models::TagContentItem);
MODELS_DECLARE_RECORD(models::TagContents);
