#pragma once
// The notifications plug-in's channel names, for the application side without the plug-in.

namespace plugins::notifications {

inline constexpr char kChannel[] = "varnoset/notifications";
inline constexpr char kEventChannel[] = "varnoset/notifications/events";

} // namespace plugins::notifications
