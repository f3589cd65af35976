#pragma once
// The secondary windows' one entry: a sign-out of the main window closes them. The shell places
// the in-window scratch pad through it.

class QRect;
class QSize;
class QWidget;

namespace toolkit::state {
class Container;
}

namespace secondary_windows {

class ScratchPadPanel;

// Called once at start-up; calling it again changes nothing.
void registerModule();

[[nodiscard]] ScratchPadPanel *makeScratchPadPanel(toolkit::state::Container &container, QWidget *parent);
[[nodiscard]] QWidget *widgetOf(ScratchPadPanel *panel);
// Where the panel goes over an area of `host`'s size: all of it (the card sits inside).
[[nodiscard]] QRect scratchPadPlacement(QSize host);

} // namespace secondary_windows

// ---- what the features above may use of this one -------------------------------------
#include "app/features/secondary_windows/state/secondary_windows.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/secondary_windows/ui/secondary_window_boot.h"
#endif
