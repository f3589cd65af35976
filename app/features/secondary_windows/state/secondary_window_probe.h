#pragma once
// Which window an engine runs in. The multi-window plug-in numbers the main window 0 and each
// window it creates from 1, so the role follows from the window id: a created window never runs
// the main window's boot, not even when its arguments cannot be read (it is closed instead), as
// a second main boot in one process would open the same cache files and queue twice.

#include "app/core/platform/multi_window.h"
#include "app/features/secondary_windows/state/window_arguments.h"
#include "toolkit/engine/binary_messenger.h"

#include <QCoroTask>
#include <QPointer>

#include <exception>
#include <optional>

namespace toolkit::engine {
class Engine;
}

namespace secondary_windows {

// A secondary window as its own boot and screen act on it.
struct SecondaryWindowHandle {
    platform::WindowId id = platform::kMainWindowId;
    QPointer<toolkit::engine::BinaryMessenger> messenger;
    // The engine that owns the messenger; only valid while the messenger is there.
    toolkit::engine::Engine *engine = nullptr;

    [[nodiscard]] bool isValid() const { return !messenger.isNull(); }
};

struct SecondaryBootRecord {
    platform::WindowId windowId = platform::kMainWindowId;
    std::optional<WindowArguments> arguments;
    SecondaryWindowHandle window;

    [[nodiscard]] bool isSecondary() const { return arguments.has_value() && window.isValid(); }
};

enum class WindowRoleKind {
    // Window 0, or an engine without the multi-window plug-in: the main boot runs.
    main,
    // The record goes to bootSecondaryWindow.
    secondary,
    // Logged "[SEC] probe failed: ": nothing runs here. A created window was closed; a window
    // whose definition could not be read stays, with the failure in `error`.
    broken,
};

struct WindowRole {
    WindowRoleKind kind = WindowRoleKind::main;
    SecondaryBootRecord record;
    std::exception_ptr error;
};

// The boot asks this first, before anything of either boot.
[[nodiscard]] QCoro::Task<WindowRole> probeWindowRole(toolkit::engine::BinaryMessenger *messenger,
                                                      toolkit::engine::Engine *engine = nullptr);

} // namespace secondary_windows
