/*
 * Defines the four search records that search.h declares, one line each.
 */
#include "app/models/search.h"

MODELS_DEFINE_RECORD(models::SearchResult);
MODELS_DEFINE_RECORD(models::SearchResponse);
MODELS_DEFINE_RECORD(models::HybridSearchResult);
MODELS_DEFINE_RECORD(models::HybridSearchResponse);
