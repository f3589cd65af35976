#pragma once
// The main window's content, under the window's state container.

#include <QWidget>

namespace toolkit::state {
class Container;
}

namespace shell {

// Fills `root` (the window's view) and returns the content it made.
QWidget *createMainWindowContent(QWidget *root, toolkit::state::Container &container);

} // namespace shell
