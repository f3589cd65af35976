#include "app/models/organization.h"

MODELS_DEFINE_RECORD(models::Organization);
MODELS_DEFINE_RECORD(models::CreateOrganizationRequest);
MODELS_DEFINE_RECORD(models::UpdateOrganizationRequest);
