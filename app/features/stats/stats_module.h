#pragma once
// The statistics feature's one entry: "/statistics" and the profile's all-time counts, which
// the auth feature reads through the source set here.

namespace stats {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace stats

// ---- what the features above may use of this one -------------------------------------
#include "app/features/stats/state/analytics_units.h"
