#pragma once
// The shell's in-window shortcuts: one fixed table of key and intent, each bound twice, with
// Control and with Meta (the Super key here), so both work everywhere; labels say "Ctrl". And the
// arithmetic of the page keys.

#include <QList>
#include <QString>
#include <Qt>

#include <optional>

namespace shortcuts {

enum class ShellIntent {
    quickFind,
    quickFindAlt,
    createTask,
    goToRoute,
    toggleDarkMode,
    toggleSidebar,
    toggleDetailPanel,
    toggleAssistantPanel,
};

struct ShellShortcut {
    Qt::Key key;
    // Only Mod+Shift+D asks for Shift.
    bool shift = false;
    ShellIntent intent;
    QString route; // goToRoute only

    friend bool operator==(const ShellShortcut &, const ShellShortcut &) = default;
};

// The 17 bindings, made once.
[[nodiscard]] const QList<ShellShortcut> &shellShortcuts();

// The binding a key press stands for: Control or Meta held (not both, no Alt), Shift only where
// the binding asks for it; none otherwise.
[[nodiscard]] std::optional<ShellShortcut> shellShortcutFor(int key, Qt::KeyboardModifiers modifiers);

enum class PageKey { pageUp, pageDown, home, end };

[[nodiscard]] std::optional<PageKey> pageKeyOf(int key);

// Where a page key scrolls to: 0.85 of the viewport up or down, or either end; always within
// [minimum, maximum].
[[nodiscard]] int pageScrollTarget(PageKey key, int current, int viewport, int minimum, int maximum);

} // namespace shortcuts
