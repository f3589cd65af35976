#include "app/models/area.h"

MODELS_DEFINE_RECORD(models::Area);
MODELS_DEFINE_RECORD(models::AreaWithProjects);
MODELS_DEFINE_RECORD(models::CreateAreaRequest);
MODELS_DEFINE_RECORD(models::UpdateAreaRequest);
