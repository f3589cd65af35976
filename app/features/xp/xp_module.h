#pragma once
// The experience points' one entry: the award to celebrate (xpCelebrationProvider), which the
// task and habit writes set, in the user-data reset.

#include "app/features/xp/state/xp_units.h"

namespace xp {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace xp
