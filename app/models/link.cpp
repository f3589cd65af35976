#include "app/models/link.h"

MODELS_DEFINE_RECORD(models::EntityLink);
MODELS_DEFINE_RECORD(models::CreateLinkRequest);
MODELS_DEFINE_RECORD(models::LinkedEntity);
MODELS_DEFINE_RECORD(models::Backlink);
MODELS_DEFINE_RECORD(models::RankedEdge);
