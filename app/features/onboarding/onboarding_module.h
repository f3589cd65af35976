#pragma once
// The onboarding feature: its controller unit and the "/onboarding" and "/settings/welcome" pages.

namespace onboarding {

void registerModule();

} // namespace onboarding

// ---- what the features above may use of this one -------------------------------------
#include "app/features/onboarding/state/onboarding_controller.h"
