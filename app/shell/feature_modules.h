#pragma once
// Every feature's module entry, called once at start-up: the one place that lists the features.

namespace shell {

// Calling it again changes nothing.
void registerFeatureModules();

} // namespace shell
