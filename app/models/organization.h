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
    template<typename Self = Organization>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("name", &Self::name, kRequired),
            field("domain", &Self::domain),
            field("logoUrl", &Self::logoUrl),
            field("color", &Self::color),
            field("icon", &Self::icon),
            field("notes", &Self::notes),
            field("parentOrganizationId", &Self::parentOrganizationId),
            field("createdAt", &Self::createdAt, kRequired),
            field("updatedAt", &Self::updatedAt, kRequired),
            field("archivedAt", &Self::archivedAt),
            field("version", &Self::version),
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
    template<typename Self = CreateOrganizationRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id),
            field("name", &Self::name, kRequired),
            field("domain", &Self::domain),
            field("logoUrl", &Self::logoUrl),
            field("color", &Self::color),
            field("icon", &Self::icon),
            field("notes", &Self::notes),
            field("parentOrganizationId", &Self::parentOrganizationId),
        };
    }
    // The fields of `organization` without its id (the caller sets one).
    [[nodiscard]] static CreateOrganizationRequest fromOrganization(const Organization &organization);

    friend bool
    operator==(const CreateOrganizationRequest &, const CreateOrganizationRequest &) = default;
};

// Only the set fields travel; a cleared domain or notes is sent as null. Leaving the parent is a
// flag of its own, always sent, rather than a null parent id. An empty colour or icon is sent as
// an empty text, which takes it away.
struct UpdateOrganizationRequest {
    std::optional<QString> name;
    Patch<QString> domain;
    std::optional<QString> logoUrl;
    std::optional<QString> color;
    std::optional<QString> icon;
    Patch<QString> notes;
    std::optional<qint64> expectedVersion;
    std::optional<QString> parentOrganizationId;
    bool clearParentOrganization = false;

    static constexpr std::string_view kRecordName = "UpdateOrganizationRequest";
    template<typename Self = UpdateOrganizationRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("name", &Self::name, kWhenSet),
            field("domain", &Self::domain),
            field("logoUrl", &Self::logoUrl, kNotWritten), // no operation sets it
            field("color", &Self::color, kWhenSet),
            field("icon", &Self::icon, kWhenSet),
            field("notes", &Self::notes),
            field("expectedVersion", &Self::expectedVersion, kWhenSet),
            field("parentOrganizationId", &Self::parentOrganizationId, kWhenSet),
            field("clearParentOrganization", &Self::clearParentOrganization),
        };
    }
    friend bool
    operator==(const UpdateOrganizationRequest &, const UpdateOrganizationRequest &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Organization);
MODELS_DECLARE_RECORD(models::CreateOrganizationRequest);
MODELS_DECLARE_RECORD(models::UpdateOrganizationRequest);
