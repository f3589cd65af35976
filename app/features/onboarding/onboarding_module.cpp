#include "app/features/onboarding/onboarding_module.h"

namespace onboarding {

void registerModule()
{
}

} // namespace onboarding
