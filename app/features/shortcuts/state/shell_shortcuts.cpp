/*
 * Holds the shell's shortcut table and works out what a key means, without touching widgets. The
 * keyboard layer binds the table entries by index and uses shellShortcutFor() to recognise the
 * same keys in a text field. For page keys, pageKeyOf() names the key and pageScrollTarget() turns
 * it into a scroll position.
 */
#include "app/features/shortcuts/state/shell_shortcuts.h"

#include <algorithm>
#include <cmath>

namespace shortcuts {

const QList<ShellShortcut> &shellShortcuts()
{
    // Built on first use and constant afterwards, so indexes and references into it stay valid
    // while the program runs.
    static const QList<ShellShortcut> table = [] {
        auto go = [](Qt::Key key, const char *route) {
            return ShellShortcut{key, false, ShellIntent::goToRoute, QString::fromLatin1(route)};
        };
        return QList<ShellShortcut>{
            {Qt::Key_K, false, ShellIntent::quickFind, {}},
            {Qt::Key_Slash, false, ShellIntent::quickFindAlt, {}},
            {Qt::Key_N, false, ShellIntent::createTask, {}},
            go(Qt::Key_Comma, "/settings"),
            go(Qt::Key_1, "/tasks/today"),
            go(Qt::Key_2, "/tasks/inbox"),
            go(Qt::Key_3, "/tasks/next7days"),
            go(Qt::Key_4, "/tasks/someday"),
            go(Qt::Key_5, "/notes"),
            go(Qt::Key_6, "/people"),
            go(Qt::Key_7, "/calendar"),
            go(Qt::Key_8, "/goals"),
            go(Qt::Key_9, "/habits"),
            {Qt::Key_D, true, ShellIntent::toggleDarkMode, {}},
            {Qt::Key_B, false, ShellIntent::toggleSidebar, {}},
            {Qt::Key_Backslash, false, ShellIntent::toggleDetailPanel, {}},
            {Qt::Key_J, false, ShellIntent::toggleAssistantPanel, {}},
        };
    }();
    return table;
}

std::optional<ShellShortcut> shellShortcutFor(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag (Num Lock) plays no part.
    modifiers &= ~Qt::KeypadModifier;
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    const bool meta = modifiers.testFlag(Qt::MetaModifier);
    // Equal flags mean that neither modifier is held or that both are; either way there is no
    // match.
    if (control == meta || modifiers.testFlag(Qt::AltModifier))
        return std::nullopt;
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // Shift must match exactly: Ctrl+Shift+D finds its binding, Ctrl+D and Ctrl+Shift+K find none.
    for (const ShellShortcut &binding : shellShortcuts())
        if (binding.key == key && binding.shift == shift)
            return binding;
    return std::nullopt;
}

std::optional<PageKey> pageKeyOf(int key)
{
    switch (key) {
    case Qt::Key_PageUp: return PageKey::pageUp;
    case Qt::Key_PageDown: return PageKey::pageDown;
    case Qt::Key_Home: return PageKey::home;
    case Qt::Key_End: return PageKey::end;
    default: return std::nullopt;
    }
}

int pageScrollTarget(PageKey key, int current, int viewport, int minimum, int maximum)
{
    // A viewport of 600 gives a step of 510, so 90 of the old view stays visible.
    const int page = int(std::lround(0.85 * viewport));
    int target = current;
    switch (key) {
    case PageKey::pageUp: target = current - page; break;
    case PageKey::pageDown: target = current + page; break;
    case PageKey::home: target = minimum; break;
    case PageKey::end: target = maximum; break;
    }
    // The inner max keeps the bounds in order, which std::clamp requires; a maximum below the
    // minimum yields the minimum.
    return std::clamp(target, minimum, std::max(minimum, maximum));
}

} // namespace shortcuts
