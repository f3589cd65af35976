/*
 * Passes the shell's callbacks into a new keyboard layer and forwards palette requests.
 */
#include "app/features/shortcuts/shortcuts_module.h"

#include "app/features/shortcuts/ui/shell_keyboard_layer.h"

namespace shortcuts {

void registerModule() {}

ShellKeyboardLayer *makeShellKeyboardLayer(toolkit::state::Container &container, ShellKeys keys,
                                           QWidget *content, QWidget *parent)
{
    // openCommandPalette and toggleSidebar stay unset, so the layer falls back on its own quick
    // find and on toggling the sidebar state.
    ShellKeyboardActions actions;
    actions.openQuickAdd = std::move(keys.openQuickAdd);
    actions.openShortcutsHelp = std::move(keys.openShortcutsHelp);
    actions.undoFromToast = std::move(keys.undoFromToast);
    return new ShellKeyboardLayer(container, std::move(actions), content, parent);
}

// Spares callers that know the layer only by forward declaration the conversion.
QWidget *widgetOf(ShellKeyboardLayer *layer)
{
    return layer;
}

void openCommandPalette(QWidget *context, toolkit::state::Container &container)
{
    showCommandPalette(context, container);
}

} // namespace shortcuts
