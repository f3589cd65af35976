#pragma once
// The settings feature: "/settings" and the switches other screens read.

namespace settings {

void registerModule();

} // namespace settings
