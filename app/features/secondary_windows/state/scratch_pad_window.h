#pragma once
// The scratch-pad window: one secondary window, always on top, created hidden and shown by its
// own engine once it is ready.

#include "app/core/platform/multi_window.h"
#include "app/core/platform/window_manager.h"
#include "app/features/secondary_windows/state/window_arguments.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace secondary_windows {

class ScratchPadWindow final {
public:
    ScratchPadWindow() = delete;

    // Kind scratch_pad, always on top, an empty payload.
    [[nodiscard]] static WindowArguments arguments();

    // Creates the window hidden at launch: "[SEC] createWindow ok id=<id> kind=scratch_pad", or
    // "[SEC] createWindow failed: " with the error and its stack and none.
    [[nodiscard]] static QCoro::Task<std::optional<platform::WindowId>>
    open(std::shared_ptr<const platform::MultiWindow> windows);
    // The first window whose arguments read as a scratch pad; a failed list is logged
    // "[SEC] getAll in _findExisting failed: " and gives none.
    [[nodiscard]] static QCoro::Task<std::optional<platform::WindowListEntry>>
    findExisting(std::shared_ptr<const platform::MultiWindow> windows);
    // Focuses the open scratch pad ("[SEC] focus existing scratch pad failed: " when that fails)
    // and gives its id, else opens one.
    [[nodiscard]] static QCoro::Task<std::optional<platform::WindowId>>
    openOrFocus(std::shared_ptr<const platform::MultiWindow> windows);
    // The header's double-click: maximise, or restore when maximised.
    [[nodiscard]] static QCoro::Task<> toggleMaximize(platform::WindowManager &window);
};

} // namespace secondary_windows
