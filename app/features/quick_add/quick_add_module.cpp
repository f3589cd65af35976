#include "app/features/quick_add/quick_add_module.h"

#include "app/features/auth/state/user_data_reset.h"
#include "app/features/quick_add/state/composer_draft.h"
#include "app/features/quick_add/state/quick_add_settings.h"

namespace quick_add {

void registerModule()
{
    auth::registerUserDataUnit(40, composerDraftStore);
    auth::registerUserDataUnit(41, hiddenQuickAddAttributesProvider);
    auth::registerUserDataUnit(42, titleParsingEnabledProvider);
    auth::registerUserDataUnit(43, goalsProvider);
}

} // namespace quick_add
