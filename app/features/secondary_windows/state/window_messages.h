#pragma once
// The messages the main window sends a secondary window on its own channel, with no arguments.

#include "app/core/platform/window_manager.h"

#include <QCoroTask>
#include <QString>

namespace secondary_windows {

// Closes the window for good, which ends its engine.
inline constexpr char kCloseMessage[] = "varnoset_close";
// Reads the theme again and brings the window to the front.
inline constexpr char kFocusMessage[] = "varnoset_focus";

// What any other message is answered with: "Not implemented: " and its name.
[[nodiscard]] QString notImplementedText(const QString &method);

// Restores the window when it is minimised, then shows and focuses it.
QCoro::Task<> showAndFocus(platform::WindowManager &window);

} // namespace secondary_windows
