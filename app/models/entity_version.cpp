/*
 * Supplies the record definitions for the three version types.
 */
#include "app/models/entity_version.h"

MODELS_DEFINE_RECORD(models::EntityVersion);
MODELS_DEFINE_RECORD(models::NoteVersionDetail);
MODELS_DEFINE_RECORD(models::TaskVersionDetail);
