/*
 * Instantiates the JSON, printing and hashing operations of the saved-filter records once.
 */
#include "app/models/pinned_filter.h"

MODELS_DEFINE_RECORD(models::FilterCriteria);
MODELS_DEFINE_RECORD(models::PinnedFilter);
MODELS_DEFINE_RECORD(models::CreatePinnedFilterRequest);
MODELS_DEFINE_RECORD(models::UpdatePinnedFilterRequest);
