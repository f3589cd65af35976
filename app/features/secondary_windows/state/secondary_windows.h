#pragma once
// The secondary windows as the main window sees them: closing them all (at sign-out and at
// quit), and the unit through which a window's sign-out reaches them.

#include "app/core/platform/multi_window.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <memory>

namespace secondary_windows {

// Sends "varnoset_close" to every window whose argument string reads as window arguments (the
// main window's does not). A failed list is logged "[SEC] getAll failed: " and ends it; a failed
// close is logged "[SEC] close <id> failed: " and the next window is tried. Never throws.
QCoro::Task<> closeAllSecondaryWindows(std::shared_ptr<const platform::MultiWindow> windows);

// The windows this window's sign-out closes: the main window's boot puts its multi-window client
// in. Secondary windows leave it empty (their session is the main window's, which signs out
// itself), and so does a container no boot made.
class WindowSetNotifier final
    : public toolkit::state::Notifier<std::shared_ptr<const platform::MultiWindow>> {
public:
    void use(std::shared_ptr<const platform::MultiWindow> windows) { setState(std::move(windows)); }

protected:
    std::shared_ptr<const platform::MultiWindow> build() override { return nullptr; }
};

extern const toolkit::state::NotifierUnit<WindowSetNotifier> windowSetProvider;

// The sign-out step the module registers: closeAllSecondaryWindows over the container's window
// set, when it has one.
QCoro::Task<> closeWindowSetOnSignOut(toolkit::state::Container &container);

} // namespace secondary_windows
