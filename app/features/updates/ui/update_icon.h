#pragma once

namespace updates {

// The update icon of the forced-update screen and the "Check for updates" row.
inline constexpr char32_t kUpdateIcon = 0xF012B;

} // namespace updates
