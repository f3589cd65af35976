/*
 * Describes people as plain value records, each with a fields() table that ties its members to the
 * names used outside the program. Two records carry a person as read, with and without the
 * organization's name, and two carry a creation and a change. A listed person can be turned back
 * into a create request with fromPerson(). A new member has to be added to its struct and its
 * table, and also to fromPerson() if a copy should keep it.
 */
#pragma once
// People of the address book, a person as the people list carries it, and the requests that
// change people.

#include "app/models/record.h"

namespace models {

// Refers to the organization by id only; PersonWithOrg adds the name.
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
    // Starts at 1 and is not marked required in the table, unlike the id, the name and the first
    // two timestamps.
    qint64 version = 1;

    static constexpr std::string_view kRecordName = "Person";
    // Self makes the member pointers depend on a template parameter, so they are looked up only
    // when the table is used.
    template<typename Self = Person>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("name", &Self::name, kRequired),
            field("email", &Self::email),
            field("phone", &Self::phone),
            field("avatarUrl", &Self::avatarUrl),
            field("organizationId", &Self::organizationId),
            field("role", &Self::role),
            field("notes", &Self::notes),
            field("createdAt", &Self::createdAt, kRequired),
            field("updatedAt", &Self::updatedAt, kRequired),
            field("archivedAt", &Self::archivedAt),
            field("version", &Self::version),
        };
    }
    // Compares all members, including timestamps and version, so two copies of one person differ
    // after an update that changes only those.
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
    // Belongs to the organization and not the person, so neither request has a field for it.
    std::optional<QString> organizationName;
    std::optional<QString> role;
    std::optional<QString> notes;
    Timestamp createdAt;
    Timestamp updatedAt;
    std::optional<Timestamp> archivedAt;
    qint64 version = 1;

    static constexpr std::string_view kRecordName = "PersonWithOrg";
    template<typename Self = PersonWithOrg>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("name", &Self::name, kRequired),
            field("email", &Self::email),
            field("phone", &Self::phone),
            field("avatarUrl", &Self::avatarUrl),
            field("organizationId", &Self::organizationId),
            field("organizationName", &Self::organizationName),
            field("role", &Self::role),
            field("notes", &Self::notes),
            field("createdAt", &Self::createdAt, kRequired),
            field("updatedAt", &Self::updatedAt, kRequired),
            field("archivedAt", &Self::archivedAt),
            field("version", &Self::version),
        };
    }
    friend bool operator==(const PersonWithOrg &, const PersonWithOrg &) = default;
};

// Only the name is marked required. There is no version or timestamp here.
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
    template<typename Self = CreatePersonRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id),
            field("name", &Self::name, kRequired),
            field("email", &Self::email),
            field("phone", &Self::phone),
            field("avatarUrl", &Self::avatarUrl),
            field("organizationId", &Self::organizationId),
            field("role", &Self::role),
            field("notes", &Self::notes),
        };
    }
    // The fields of `person` without its id (the caller sets one) or its organization's name.
    [[nodiscard]] static CreatePersonRequest fromPerson(const PersonWithOrg &person);

    friend bool operator==(const CreatePersonRequest &, const CreatePersonRequest &) = default;
};

// Only the set fields travel; a cleared one is sent as null (a cleared organization leaves it).
struct UpdatePersonRequest {
    // A plain optional has just two states, so a name can be replaced or left alone but not
    // cleared.
    std::optional<QString> name;
    // A Patch tells three states apart: kept, cleared and set. Assigning `cleared` removes the
    // address, while a default-made Patch leaves it as it is.
    Patch<QString> email;
    Patch<QString> phone;
    std::optional<QString> avatarUrl;
    Patch<QString> organizationId;
    Patch<QString> role;
    Patch<QString> notes;
    // Left out of the request when unset.
    std::optional<qint64> expectedVersion;

    static constexpr std::string_view kRecordName = "UpdatePersonRequest";
    template<typename Self = UpdatePersonRequest>
    static constexpr auto fields()
    {
        // The plain optionals need kWhenSet to stay out when empty. The Patch fields carry no such
        // mark, because a Patch itself says whether it is kept or cleared.
        return FieldTable{
            field("name", &Self::name, kWhenSet),
            field("email", &Self::email),
            field("phone", &Self::phone),
            field("avatarUrl", &Self::avatarUrl, kNotWritten), // no operation sets it
            field("organizationId", &Self::organizationId),
            field("role", &Self::role),
            field("notes", &Self::notes),
            field("expectedVersion", &Self::expectedVersion, kWhenSet),
        };
    }
    friend bool operator==(const UpdatePersonRequest &, const UpdatePersonRequest &) = default;
};

} // namespace models

// Each record listed here has a matching MODELS_DEFINE_RECORD line in person.cpp, so the two lists
// must be kept in step. They stand outside the namespace and use qualified names.
MODELS_DECLARE_RECORD(models::Person);
MODELS_DECLARE_RECORD(models::PersonWithOrg);
MODELS_DECLARE_RECORD(models::CreatePersonRequest);
MODELS_DECLARE_RECORD(models::UpdatePersonRequest);
