#pragma once
// The names the application and the display plug-in share; no Qt Widgets here, so state code
// can include it.

namespace plugins::display {

inline constexpr char kRegistrarName[] = "DisplayInfoPlugin";
inline constexpr char kChannel[] = "varnoset/display";

} // namespace plugins::display
