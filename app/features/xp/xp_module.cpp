#include "app/features/xp/xp_module.h"

#include "app/core/session/user_data_units.h"

namespace xp {

void registerModule()
{
    session::registerUserDataUnit(2, xpCelebrationProvider);
}

} // namespace xp
