#pragma once
// People of the address book, a person as the people list carries it, and the requests that
// change people.

#include "app/models/record.h"

namespace models {

struct Person {
    QString id;
    QString name;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> avatarUrl;
    std::optional<QString> organizationId;
    std::optional<QString> role; // the person's role in the organization
    std::optional<QString> notes;
    Timestamp createdAt;
    Timestamp updatedAt;
    std::optional<Timestamp> archivedAt;
    qint64 version = 1;

    static constexpr std::string_view kRecordName = "Person";
    static constexpr auto fields()
    {
        using R = Person;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("name", &R::name, kRequired),
            field("email", &R::email),
            field("phone", &R::phone),
            field("avatarUrl", &R::avatarUrl),
            field("organizationId", &R::organizationId),
            field("role", &R::role),
            field("notes", &R::notes),
            field("createdAt", &R::createdAt, kRequired),
            field("updatedAt", &R::updatedAt, kRequired),
            field("archivedAt", &R::archivedAt),
            field("version", &R::version),
        };
    }
    friend bool operator==(const Person &, const Person &) = default;
};

// A person with the name of their organization, as the server joins it into the people list.
struct PersonWithOrg {
    QString id;
    QString name;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> avatarUrl;
    std::optional<QString> organizationId;
    std::optional<QString> organizationName;
    std::optional<QString> role;
    std::optional<QString> notes;
    Timestamp createdAt;
    Timestamp updatedAt;
    std::optional<Timestamp> archivedAt;
    qint64 version = 1;

    static constexpr std::string_view kRecordName = "PersonWithOrg";
    static constexpr auto fields()
    {
        using R = PersonWithOrg;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("name", &R::name, kRequired),
            field("email", &R::email),
            field("phone", &R::phone),
            field("avatarUrl", &R::avatarUrl),
            field("organizationId", &R::organizationId),
            field("organizationName", &R::organizationName),
            field("role", &R::role),
            field("notes", &R::notes),
            field("createdAt", &R::createdAt, kRequired),
            field("updatedAt", &R::updatedAt, kRequired),
            field("archivedAt", &R::archivedAt),
            field("version", &R::version),
        };
    }
    friend bool operator==(const PersonWithOrg &, const PersonWithOrg &) = default;
};

struct CreatePersonRequest {
    std::optional<QString> id; // the client-made id, set before sending
    QString name;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> avatarUrl;
    std::optional<QString> organizationId;
    std::optional<QString> role;
    std::optional<QString> notes;

    static constexpr std::string_view kRecordName = "CreatePersonRequest";
    static constexpr auto fields()
    {
        using R = CreatePersonRequest;
        return std::tuple{
            field("id", &R::id),
            field("name", &R::name, kRequired),
            field("email", &R::email),
            field("phone", &R::phone),
            field("avatarUrl", &R::avatarUrl),
            field("organizationId", &R::organizationId),
            field("role", &R::role),
            field("notes", &R::notes),
        };
    }
    friend bool operator==(const CreatePersonRequest &, const CreatePersonRequest &) = default;
};

// Only the set fields travel; there is no clear flag.
struct UpdatePersonRequest {
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> avatarUrl;
    std::optional<QString> organizationId;
    std::optional<QString> role;
    std::optional<QString> notes;
    std::optional<qint64> expectedVersion;

    static constexpr std::string_view kRecordName = "UpdatePersonRequest";
    static constexpr auto fields()
    {
        using R = UpdatePersonRequest;
        return std::tuple{
            field("name", &R::name, kWhenSet),
            field("email", &R::email, kWhenSet),
            field("phone", &R::phone, kWhenSet),
            field("avatarUrl", &R::avatarUrl, kNotWritten), // no operation sets it
            field("organizationId", &R::organizationId, kWhenSet),
            field("role", &R::role, kWhenSet),
            field("notes", &R::notes, kWhenSet),
            field("expectedVersion", &R::expectedVersion, kWhenSet),
        };
    }
    friend bool operator==(const UpdatePersonRequest &, const UpdatePersonRequest &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Person);
MODELS_DECLARE_RECORD(models::PersonWithOrg);
MODELS_DECLARE_RECORD(models::CreatePersonRequest);
MODELS_DECLARE_RECORD(models::UpdatePersonRequest);
