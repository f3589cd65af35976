#include "app/models/action_permission.h"

MODELS_DEFINE_RECORD(models::ActionPermission);
