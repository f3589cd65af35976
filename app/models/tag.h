/*
 * Defines plain value structs that pair their members with a fields() table, in which a row ties a
 * JSON key to a member pointer and, where needed, a flag. The table rather than the member list
 * decides how a value is named and treated in JSON, so a new member needs a row as well. Records
 * nest: a merge response holds a whole tag, and the contents of a tag hold lists of one small item
 * type. No struct checks its own values.
 */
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

    // A literal of its own, so renaming the struct does not change it.
    static constexpr std::string_view kRecordName = "Tag";
    // As a template, the body is instantiated only where fields() is used; Self defaults to the
    // record itself.
    template<typename Self = Tag>
    static constexpr auto fields()
    {
        // The four required rows are the members with neither an optional type nor an initial
        // value. Without the flag a missing one could pass for data, since an empty QString does
        // not show that its key was absent.
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("name", &Self::name, kRequired),
            field("color", &Self::color),
            field("sortOrder", &Self::sortOrder),
            field("usageCount", &Self::usageCount),
            field("totalUsageCount", &Self::totalUsageCount),
            field("createdAt", &Self::createdAt, kRequired),
            field("updatedAt", &Self::updatedAt, kRequired),
        };
    }
    // Compares every member, so two copies of one tag that differ just in usageCount or updatedAt
    // are unequal. Compare the ids to ask whether they are the same tag.
    friend bool operator==(const Tag &, const Tag &) = default;
};

// One tag on one item, as GET "/tags/associations" lists it.
struct EntityTagAssociation {
    QString entityType; // a TaggableEntityType value name
    // Read together with entityType: the id alone does not tell which kind of item it belongs to.
    QString entityId;
    QString tagId;

    static constexpr std::string_view kRecordName = "EntityTagAssociation";
    template<typename Self = EntityTagAssociation>
    static constexpr auto fields()
    {
        return FieldTable{
            field("entityType", &Self::entityType, kRequired),
            field("entityId", &Self::entityId, kRequired),
            field("tagId", &Self::tagId, kRequired),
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
    template<typename Self = CreateTagRequest>
    static constexpr auto fields()
    {
        // The id is flagged kWhenSet and the colour is not: with neither set, the body has no "id"
        // key but does have "color" as null.
        return FieldTable{
            field("id", &Self::id, kWhenSet),
            field("name", &Self::name, kRequired),
            field("color", &Self::color),
            field("importSource", &Self::importSource, kNotWritten),
            field("importExternalId", &Self::importExternalId, kNotWritten),
        };
    }
    // The import members count here although they are not written, so two requests with the same
    // body can still be unequal.
    friend bool operator==(const CreateTagRequest &, const CreateTagRequest &) = default;
};

// The name always; the colour when it changes, null when cleared.
struct UpdateTagRequest {
    // Not optional, so a request that changes just the colour must still be filled with the tag's
    // current name.
    QString name;
    // A Patch tells three states apart: kept, cleared and set. A plain optional would merge the
    // first two, and a rename could then wipe the colour.
    Patch<QString> color;
    std::optional<qint64> sortOrder; // order changes go through the reorder call

    static constexpr std::string_view kRecordName = "UpdateTagRequest";
    template<typename Self = UpdateTagRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("name", &Self::name, kRequired),
            field("color", &Self::color),
            field("sortOrder", &Self::sortOrder, kNotWritten),
        };
    }
    friend bool operator==(const UpdateTagRequest &, const UpdateTagRequest &) = default;
};

// Names only the sources; the tag they are merged into is not part of this record.
struct MergeTagsRequest {
    QList<QString> sourceTagIds; // the tags that disappear into the target

    static constexpr std::string_view kRecordName = "MergeTagsRequest";
    template<typename Self = MergeTagsRequest>
    static constexpr auto fields()
    {
        // Nothing here filters the list: an empty one or a repeated id stays as the caller gave
        // it.
        return FieldTable{field("sourceTagIds", &Self::sourceTagIds)};
    }
    friend bool operator==(const MergeTagsRequest &, const MergeTagsRequest &) = default;
};

struct MergeTagsResponse {
    Tag tag; // the surviving tag
    qint64 linksMoved = 0;
    qint64 tagsMerged = 0;

    static constexpr std::string_view kRecordName = "MergeTagsResponse";
    template<typename Self = MergeTagsResponse>
    static constexpr auto fields()
    {
        // The tag is required, the counts are not and start at 0.
        return FieldTable{
            field("tag", &Self::tag, kRequired),
            field("linksMoved", &Self::linksMoved),
            field("tagsMerged", &Self::tagsMerged),
        };
    }
    friend bool operator==(const MergeTagsResponse &, const MergeTagsResponse &) = default;
};

// One shape for all eight lists of TagContents. It does not carry its kind; the list it sits in
// tells that.
struct TagContentItem {
    QString id;
    QString name;
    std::optional<QString> subtitle;

    static constexpr std::string_view kRecordName = "TagContentItem";
    template<typename Self = TagContentItem>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("name", &Self::name, kRequired),
            field("subtitle", &Self::subtitle),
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
    template<typename Self = TagContents>
    static constexpr auto fields()
    {
        // Only the tag's id and name are required; the lists and the counts lose their bad
        // elements instead. If one of three tasks has no "name", two remain: without a "task"
        // entry in totals the count is then 2, while an entry of 3 stays 3 and differs from the
        // list's length.
        return FieldTable{
            field("tagId", &Self::tagId, kRequired),
            field("tagName", &Self::tagName, kRequired),
            field("tasks", &Self::tasks, kSkipBadElements),
            field("notes", &Self::notes, kSkipBadElements),
            field("people", &Self::people, kSkipBadElements),
            field("organizations", &Self::organizations, kSkipBadElements),
            field("projects", &Self::projects, kSkipBadElements),
            field("goals", &Self::goals, kSkipBadElements),
            field("areas", &Self::areas, kSkipBadElements),
            field("habits", &Self::habits, kSkipBadElements),
            field("totals", &Self::totals, kSkipBadElements),
        };
    }
    // A totals entry equal to its list's length and a missing entry give the same count but
    // compare unequal.
    friend bool operator==(const TagContents &, const TagContents &) = default;
};

} // namespace models

// These stand outside the namespace and take qualified names. A new record needs a line here and
// its counterpart in tag.cpp.
MODELS_DECLARE_RECORD(models::Tag);
MODELS_DECLARE_RECORD(models::EntityTagAssociation);
MODELS_DECLARE_RECORD(models::CreateTagRequest);
MODELS_DECLARE_RECORD(models::UpdateTagRequest);
MODELS_DECLARE_RECORD(models::MergeTagsRequest);
MODELS_DECLARE_RECORD(models::MergeTagsResponse);
MODELS_DECLARE_RECORD(models::TagContentItem);
MODELS_DECLARE_RECORD(models::TagContents);
