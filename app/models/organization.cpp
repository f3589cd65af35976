/*
 * Builds a create request from an existing organization and holds the MODELS_DEFINE_RECORD lines
 * for the records of its header.
 */
#include "app/models/organization.h"

MODELS_DEFINE_RECORD(models::Organization);
MODELS_DEFINE_RECORD(models::CreateOrganizationRequest);
MODELS_DEFINE_RECORD(models::UpdateOrganizationRequest);

namespace models {

CreateOrganizationRequest CreateOrganizationRequest::fromOrganization(const Organization &organization)
{
    CreateOrganizationRequest request;
    request.name = organization.name;
    request.domain = organization.domain;
    request.logoUrl = organization.logoUrl;
    request.color = organization.color;
    request.icon = organization.icon;
    request.notes = organization.notes;
    request.parentOrganizationId = organization.parentOrganizationId;
    // Timestamps, version and archive state stay behind, since the request has no fields for them.
    return request;
}

} // namespace models
