/*
 * Defines the section record and both requests that section.h declares.
 */
#include "app/models/section.h"

MODELS_DEFINE_RECORD(models::Section);
MODELS_DEFINE_RECORD(models::CreateSectionRequest);
MODELS_DEFINE_RECORD(models::UpdateSectionRequest);
