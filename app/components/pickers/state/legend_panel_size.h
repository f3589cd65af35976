#pragma once
// How large the graph's legend panel may be in a window.

namespace pickers {

// Expanded: min(window width − 32 (not below 0), 220 × scale), the scale taken as 1 below 1.
[[nodiscard]] double legendExpandedWidth(double windowWidth, double textScale);
// (window height − 32) × 0.75, but at least 44 so the header always fits.
[[nodiscard]] double legendMaxHeight(double windowHeight);

} // namespace pickers
