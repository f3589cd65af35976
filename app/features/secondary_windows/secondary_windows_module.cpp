#include "app/features/secondary_windows/secondary_windows_module.h"

#include "app/features/auth/state/sign_out_steps.h"
#include "app/features/secondary_windows/state/secondary_windows.h"

namespace secondary_windows {

void registerModule()
{
    auth::addSignOutStep(QStringLiteral("secondary_windows.close_all"), closeWindowSetOnSignOut);
}

} // namespace secondary_windows
