#pragma once
// Organizations of the address book and the requests that change them.

#include "app/models/record.h"

namespace models {

struct Organization {
    QString id;
    QString name;
    std::optional<QString> domain;
    std::optional<QString> logoUrl;
    std::optional<QString> color;
    std::optional<QString> icon;
    std::optional<QString> notes;
    std::optional<QString> parentOrganizationId; // the parent in the organization tree
    Timestamp createdAt;
    Timestamp updatedAt;
    std::optional<Timestamp> archivedAt;
    qint64 version = 1;

    static constexpr std::string_view kRecordName = "Organization";
    static constexpr auto fields()
    {
        using R = Organization;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("name", &R::name, kRequired),
            field("domain", &R::domain),
            field("logoUrl", &R::logoUrl),
            field("color", &R::color),
            field("icon", &R::icon),
            field("notes", &R::notes),
            field("parentOrganizationId", &R::parentOrganizationId),
            field("createdAt", &R::createdAt, kRequired),
            field("updatedAt", &R::updatedAt, kRequired),
            field("archivedAt", &R::archivedAt),
            field("version", &R::version),
        };
    }
    friend bool operator==(const Organization &, const Organization &) = default;
};

struct CreateOrganizationRequest {
    std::optional<QString> id; // the client-made id, set before sending
    QString name;
    std::optional<QString> domain;
    std::optional<QString> logoUrl;
    std::optional<QString> color;
    std::optional<QString> icon;
    std::optional<QString> notes;
    std::optional<QString> parentOrganizationId;

    static constexpr std::string_view kRecordName = "CreateOrganizationRequest";
    static constexpr auto fields()
    {
        using R = CreateOrganizationRequest;
        return std::tuple{
            field("id", &R::id),
            field("name", &R::name, kRequired),
            field("domain", &R::domain),
            field("logoUrl", &R::logoUrl),
            field("color", &R::color),
            field("icon", &R::icon),
            field("notes", &R::notes),
            field("parentOrganizationId", &R::parentOrganizationId),
        };
    }
    friend bool
    operator==(const CreateOrganizationRequest &, const CreateOrganizationRequest &) = default;
};

// Only the set fields travel. Leaving the parent is a flag of its own, always sent, rather than a
// null parent id.
struct UpdateOrganizationRequest {
    std::optional<QString> name;
    std::optional<QString> domain;
    std::optional<QString> logoUrl;
    std::optional<QString> color;
    std::optional<QString> icon;
    std::optional<QString> notes;
    std::optional<qint64> expectedVersion;
    std::optional<QString> parentOrganizationId;
    bool clearParentOrganization = false;

    static constexpr std::string_view kRecordName = "UpdateOrganizationRequest";
    static constexpr auto fields()
    {
        using R = UpdateOrganizationRequest;
        return std::tuple{
            field("name", &R::name, kWhenSet),
            field("domain", &R::domain, kWhenSet),
            field("logoUrl", &R::logoUrl, kNotWritten), // no operation sets it
            field("color", &R::color, kWhenSet),
            field("icon", &R::icon, kWhenSet),
            field("notes", &R::notes, kWhenSet),
            field("expectedVersion", &R::expectedVersion, kWhenSet),
            field("parentOrganizationId", &R::parentOrganizationId, kWhenSet),
            field("clearParentOrganization", &R::clearParentOrganization),
        };
    }
    friend bool
    operator==(const UpdateOrganizationRequest &, const UpdateOrganizationRequest &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Organization);
MODELS_DECLARE_RECORD(models::CreateOrganizationRequest);
MODELS_DECLARE_RECORD(models::UpdateOrganizationRequest);
