#pragma once
// The keyboard layer's one entry; it registers nothing yet: the shell builds the layer through it.

#include <functional>

class QWidget;

namespace toolkit::state {
class Container;
}

namespace shortcuts {

class ShellKeyboardLayer;

// Called once at start-up; calling it again changes nothing.
void registerModule();

struct ShellKeys {
    std::function<void()> openQuickAdd;
    std::function<void()> openShortcutsHelp;
    std::function<void()> undoFromToast;
};
// The layer round `content`.
[[nodiscard]] ShellKeyboardLayer *makeShellKeyboardLayer(toolkit::state::Container &container,
                                                         ShellKeys keys, QWidget *content,
                                                         QWidget *parent);
[[nodiscard]] QWidget *widgetOf(ShellKeyboardLayer *layer);
void openCommandPalette(QWidget *context, toolkit::state::Container &container);

} // namespace shortcuts

// ---- what the features above may use of this one -------------------------------------
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/shortcuts/ui/shell_keyboard_layer.h"
#endif
