#pragma once
// A project's sections and the requests that change them.

#include "app/models/record.h"

namespace models {

struct Section {
    QString id;
    QString projectId;
    QString name;
    qint64 sortOrder = 0;
    bool isCollapsed = false;
    std::optional<Timestamp> archivedAt;
    Timestamp createdAt;
    Timestamp updatedAt;

    static constexpr std::string_view kRecordName = "Section";
    static constexpr auto fields()
    {
        using R = Section;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("projectId", &R::projectId, kRequired),
            field("name", &R::name, kRequired),
            field("sortOrder", &R::sortOrder),
            field("isCollapsed", &R::isCollapsed),
            field("archivedAt", &R::archivedAt),
            field("createdAt", &R::createdAt, kRequired),
            field("updatedAt", &R::updatedAt, kRequired),
        };
    }
    friend bool operator==(const Section &, const Section &) = default;
};

struct CreateSectionRequest {
    std::optional<QString> id; // the client-made id, set before sending
    QString name;
    QString projectId;
    std::optional<QString> importSource;
    std::optional<QString> importExternalId;

    static constexpr std::string_view kRecordName = "CreateSectionRequest";
    static constexpr auto fields()
    {
        using R = CreateSectionRequest;
        return std::tuple{
            field("id", &R::id),
            field("name", &R::name, kRequired),
            field("projectId", &R::projectId, kRequired),
            field("importSource", &R::importSource, kNotWritten),
            field("importExternalId", &R::importExternalId, kNotWritten),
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
    static constexpr auto fields()
    {
        using R = UpdateSectionRequest;
        return std::tuple{
            field("name", &R::name, kWhenSet),
            field("isCollapsed", &R::isCollapsed, kWhenSet),
            field("archived", &R::archived, kNotWritten), // no operation sets it
        };
    }
    friend bool operator==(const UpdateSectionRequest &, const UpdateSectionRequest &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Section);
MODELS_DECLARE_RECORD(models::CreateSectionRequest);
MODELS_DECLARE_RECORD(models::UpdateSectionRequest);
