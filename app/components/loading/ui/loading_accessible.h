#pragma once
// What assistive tools learn of the loading views: a delayed skeleton is invisible to them
// until it shows, then one "Loading ..." item without its shapes; a spinner is its label, or
// invisible without one.

namespace loading {

void installLoadingAccessibility();

} // namespace loading
