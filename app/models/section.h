/*
 * Describes a section as the server returns it and the two requests that create or change one.
 * Each struct pairs its members with a fields() table that gives the JSON key and the flags of
 * each member, and the record machinery works from that table. The flags differ by direction:
 * kRequired guards what must be present, kWhenSet and kNotWritten limit what a request sends.
 */
#pragma once
// A project's sections and the requests that change them.

#include "app/models/record.h"

namespace models {

struct Section {
    QString id;
    QString projectId;
    QString name;
    // Not marked kRequired, like isCollapsed below, so a reply without it still reads and 0 stays.
    qint64 sortOrder = 0;
    bool isCollapsed = false;
    std::optional<Timestamp> archivedAt;
    Timestamp createdAt;
    Timestamp updatedAt;

    static constexpr std::string_view kRecordName = "Section";
    template<typename Self = Section>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("projectId", &Self::projectId, kRequired),
            field("name", &Self::name, kRequired),
            field("sortOrder", &Self::sortOrder),
            field("isCollapsed", &Self::isCollapsed),
            field("archivedAt", &Self::archivedAt),
            field("createdAt", &Self::createdAt, kRequired),
            field("updatedAt", &Self::updatedAt, kRequired),
        };
    }
    // Compares member by member, so a new member counts here at once, but it reaches JSON only
    // after a line in fields().
    friend bool operator==(const Section &, const Section &) = default;
};

struct CreateSectionRequest {
    std::optional<QString> id; // the client-made id, set before sending
    QString name;
    QString projectId;
    // Both import members are kNotWritten: filling them in does not add them to the request.
    std::optional<QString> importSource;
    std::optional<QString> importExternalId;

    static constexpr std::string_view kRecordName = "CreateSectionRequest";
    template<typename Self = CreateSectionRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id),
            field("name", &Self::name, kRequired),
            field("projectId", &Self::projectId, kRequired),
            field("importSource", &Self::importSource, kNotWritten),
            field("importExternalId", &Self::importExternalId, kNotWritten),
        };
    }
    friend bool operator==(const CreateSectionRequest &, const CreateSectionRequest &) = default;
};

// Only the set fields travel; nothing here can be cleared.
struct UpdateSectionRequest {
    std::optional<QString> name;
    std::optional<bool> isCollapsed;
    std::optional<bool> archived;

    static constexpr std::string_view kRecordName = "UpdateSectionRequest";
    template<typename Self = UpdateSectionRequest>
    static constexpr auto fields()
    {
        // A rename sets name alone and sends just that key; isCollapsed set to false is still
        // sent, since an optional holding false is set.
        return FieldTable{
            field("name", &Self::name, kWhenSet),
            field("isCollapsed", &Self::isCollapsed, kWhenSet),
            field("archived", &Self::archived, kNotWritten), // no operation sets it
        };
    }
    friend bool operator==(const UpdateSectionRequest &, const UpdateSectionRequest &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Section);
MODELS_DECLARE_RECORD(models::CreateSectionRequest);
MODELS_DECLARE_RECORD(models::UpdateSectionRequest);
