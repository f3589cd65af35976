#pragma once
// The "Keyboard shortcuts" dialog: every shortcut of the application in five groups, each key in
// its own cap. The two system-wide rows show the bindings the user chose and follow them while
// the dialog is open. One dialog at a time: asking again while it is open opens nothing.

#include "app/components/structure/ui/shortcut_row.h"
#include "app/features/desktop/desktop_module.h"
#include "toolkit/state/container.h"

#include <QList>
#include <QString>

class QWidget;

namespace overlay {
class Surface;
}

namespace navigation {

struct ShortcutSection {
    QString title;
    QList<structure::ShortcutEntry> entries;
    friend bool operator==(const ShortcutSection &, const ShortcutSection &) = default;
};

// The dialog's groups, given the two global bindings.
[[nodiscard]] QList<ShortcutSection> shortcutSections(const desktop::HotkeyPreset &scratchPad,
                                                      const desktop::HotkeyPreset &createTask);

inline constexpr int kShortcutsMaxWidth = 500;
inline constexpr int kShortcutsMaxHeight = 600;

// The open dialog, or the one opened now over the window of `context`; null without a context.
overlay::Surface *showKeyboardShortcuts(QWidget *context, toolkit::state::Container &container);
// The dialog while it is open, else null.
[[nodiscard]] overlay::Surface *openKeyboardShortcuts();

} // namespace navigation
