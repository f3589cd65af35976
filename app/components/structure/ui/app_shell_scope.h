#pragma once
// The marker the shell puts round its content area while it shows the sidebar: views inside it
// leave the sidebar's room to the shell, views outside it (a window of their own, a dialog) make
// room for the floating expand button themselves.

class QWidget;

namespace structure {

// Marks `content` (and everything under it) as the shell's content area, or clears the mark.
void markAppShellContent(QWidget *content, bool inside = true);

// True when `context` lies inside a marked content area.
[[nodiscard]] bool isInsideAppShell(const QWidget *context);

} // namespace structure
