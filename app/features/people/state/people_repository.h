#pragma once
// The calls on one organization or one person. Their lists are the storage layer's
// (storage::organizationsProvider, storage::peopleProvider); these are the writes beside them. A
// reply is read into its record first and then kept unchanged in the entity cache ("organization",
// "person") under the session the call went out in; a delete takes the id out. Once a write has
// gone out, a reply that cannot be read or kept is the unreadable-reply error: the server has the
// change, so callers neither undo nor resend it.

#include "app/core/api/http_client.h"
#include "app/core/storage/entity_cache.h"
#include "app/models/organization.h"
#include "app/models/person.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <memory>

namespace people {

class OrganizationRepository final {
public:
    OrganizationRepository(std::shared_ptr<api::HttpClient> client, std::shared_ptr<storage::EntityCache> cache)
        : m_client(std::move(client)), m_cache(std::move(cache))
    {
    }
    QCoro::Task<models::Organization> getOrganization(QString id) const;
    QCoro::Task<models::Organization> createOrganization(models::CreateOrganizationRequest request) const;
    QCoro::Task<models::Organization> updateOrganization(QString id, models::UpdateOrganizationRequest request) const;
    QCoro::Task<models::Organization> archiveOrganization(QString id) const;
    QCoro::Task<models::Organization> unarchiveOrganization(QString id) const;
    QCoro::Task<> deleteOrganization(QString id) const;

private:
    std::shared_ptr<api::HttpClient> m_client;
    std::shared_ptr<storage::EntityCache> m_cache;
};

class PersonRepository final {
public:
    PersonRepository(std::shared_ptr<api::HttpClient> client, std::shared_ptr<storage::EntityCache> cache)
        : m_client(std::move(client)), m_cache(std::move(cache))
    {
    }
    // With the organization's name; nothing is cached.
    QCoro::Task<models::PersonWithOrg> getPerson(QString id) const;
    QCoro::Task<models::Person> createPerson(models::CreatePersonRequest request) const;
    QCoro::Task<models::Person> updatePerson(QString id, models::UpdatePersonRequest request) const;
    QCoro::Task<models::Person> archivePerson(QString id) const;
    QCoro::Task<models::Person> unarchivePerson(QString id) const;
    QCoro::Task<> deletePerson(QString id) const;

private:
    std::shared_ptr<api::HttpClient> m_client;
    std::shared_ptr<storage::EntityCache> m_cache;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<OrganizationRepository>> organizationRepositoryProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<PersonRepository>> personRepositoryProvider;

} // namespace people
