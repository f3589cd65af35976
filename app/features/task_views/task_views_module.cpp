#include "app/features/task_views/task_views_module.h"

#include "app/features/auth/state/user_data_reset.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/task_views/state/list_preferences.h"

namespace task_views {

void registerModule()
{
    auth::registerUserDataUnit(33, listPreferencesProvider);
}

} // namespace task_views
