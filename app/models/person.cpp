/*
 * Builds a create request from a people-list entry and holds the MODELS_DEFINE_RECORD lines for
 * the records of its header.
 */
#include "app/models/person.h"

MODELS_DEFINE_RECORD(models::Person);
MODELS_DEFINE_RECORD(models::PersonWithOrg);
MODELS_DEFINE_RECORD(models::CreatePersonRequest);
MODELS_DEFINE_RECORD(models::UpdatePersonRequest);

namespace models {

CreatePersonRequest CreatePersonRequest::fromPerson(const PersonWithOrg &person)
{
    CreatePersonRequest request;
    request.name = person.name;
    request.email = person.email;
    request.phone = person.phone;
    request.avatarUrl = person.avatarUrl;
    request.organizationId = person.organizationId;
    request.role = person.role;
    request.notes = person.notes;
    // Timestamps, version and archive state have no place in the request and are dropped.
    return request;
}

} // namespace models
