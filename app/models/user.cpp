/*
 * Supplies the definitions for the records that user.h declares with MODELS_DECLARE_RECORD.
 */
#include "app/models/user.h"

MODELS_DEFINE_RECORD(models::User);
MODELS_DEFINE_RECORD(models::SessionSummary);
