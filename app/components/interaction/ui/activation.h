#pragma once
// What every tap target does with the keyboard and its enabled state: the keys that run it,
// the pointing hand while it can be tapped, and letting go of a press once disabled.

#include <functional>

class QEvent;
class QKeyEvent;
class QWidget;

namespace interaction {

// Enter, numpad Enter or Space, not auto-repeated: holding a key down runs the action once.
[[nodiscard]] bool isActivationKey(const QKeyEvent &event);
// A ShortcutOverride a tap target takes before the shortcut map sees it: Enter, numpad Enter or
// Space without modifiers, so that they reach its keyPressEvent.
[[nodiscard]] bool isActivationShortcut(const QKeyEvent &event);

// The pointing hand while `target` is enabled and `tappable`; the inherited cursor otherwise.
void updateTapCursor(QWidget &target, bool tappable);

// On an enabled change the cursor follows, and a target just disabled runs `release` to end a
// press in progress. Other events are left alone.
void followEnabledChange(QWidget &target, const QEvent &event, bool tappable, const std::function<void()> &release);

} // namespace interaction
