#include "app/shell/feature_modules.h"

#include "app/features/auth/auth_module.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/notes/notes_module.h"
#include "app/features/onboarding/onboarding_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/projects/projects_module.h"
#include "app/features/reminders/reminders_module.h"
#include "app/features/secondary_windows/secondary_windows_module.h"
#include "app/features/settings/settings_module.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"

namespace shell {

void registerFeatureModules()
{
    auth::registerModule();
    tasks::registerModule();
    task_views::registerModule();
    notes::registerModule();
    projects::registerModule();
    reminders::registerModule();
    secondary_windows::registerModule();
    organize::registerModule();
    navigation::registerModule();
    settings::registerModule();
    onboarding::registerModule();
}

} // namespace shell
