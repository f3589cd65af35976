#pragma once
// When the looks mark the keyboard focus (outlines, button rings): only after keyboard
// navigation. Focus a page gives its first control at rest stays unmarked, as a pointer user
// never asked for it.

class QWidget;

namespace theme {

// Whether focus on `widget` is shown: a navigation key (Tab, Shift+Tab, arrows, Home, End, Page Up
// or Down) was pressed since the pointer was last pressed.
[[nodiscard]] bool isFocusVisible(const QWidget *widget);

} // namespace theme
