#pragma once
// The onboarding feature: its controller unit and the "/onboarding" and "/settings/welcome" pages.

namespace onboarding {

void registerModule();

} // namespace onboarding
