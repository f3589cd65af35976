#pragma once
// The settings feature: "/settings" and the switches other screens read.

namespace settings {

void registerModule();

} // namespace settings

// ---- what the features above may use of this one -------------------------------------
#include "app/features/settings/state/settings_units.h"
