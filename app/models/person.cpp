#include "app/models/person.h"

MODELS_DEFINE_RECORD(models::Person);
MODELS_DEFINE_RECORD(models::PersonWithOrg);
MODELS_DEFINE_RECORD(models::CreatePersonRequest);
MODELS_DEFINE_RECORD(models::UpdatePersonRequest);
