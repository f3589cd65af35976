#pragma once
// The main window's bounds in the preference store: restored at start onto a display that is
// still connected, saved after moves and resizes, and the maximised flag beside them.

#include "app/features/window_setup/state/main_window_environment.h"

#include <QCoroTask>
#include <QSizeF>
#include <QString>

namespace window_setup {

// Logical pixels, doubles; "window_maximized" is a boolean, missing meaning false.
inline const QString kWindowXKey = QStringLiteral("window_x");
inline const QString kWindowYKey = QStringLiteral("window_y");
inline const QString kWindowWidthKey = QStringLiteral("window_width");
inline const QString kWindowHeightKey = QStringLiteral("window_height");
inline const QString kWindowMaximizedKey = QStringLiteral("window_maximized");

inline constexpr QSizeF kMinimumWindowSize{400, 300};
// A stored position outside this range on either axis is brought into it first.
inline constexpr double kMinStoredPosition = -1000;
inline constexpr double kMaxStoredPosition = 10000;

// Size (at least 400 x 300), then the position when both coordinates are stored and the window
// would be visible there (else centred), then the maximised state. A failure is logged as
// "Failed to restore window bounds: " and ends the restore.
QCoro::Task<> restoreWindowBounds(MainWindowEnvironment environment);

// Stores the bounds unless the window is maximised or minimised; a failure is logged as
// "Failed to save window bounds: ".
QCoro::Task<> saveWindowBounds(MainWindowEnvironment environment);

// A failure is logged as "Failed to save maximized state: ".
void saveMaximizedState(toolkit::prefs::PreferenceStore &preferences, bool maximized);

} // namespace window_setup
