/*
 * Supplies the record definitions for DateRange, declared in its header.
 */
#include "app/models/date_range.h"

MODELS_DEFINE_RECORD(models::DateRange);
