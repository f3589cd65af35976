/*
 * Expands the record definition for Favorite, declared in its header.
 */
#include "app/models/favorite.h"

MODELS_DEFINE_RECORD(models::Favorite);
