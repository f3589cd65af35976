#pragma once
// The main window's content, under the window's state container.

#include "app/shell/app_root.h"

#include <QWidget>

namespace toolkit::engine {
class Engine;
}
namespace toolkit::state {
class Container;
}

namespace shell {

// Fills `root` with the application's root and returns the content it made; in the host's view
// it frames the content with the application's own title bar.
QWidget *createMainWindowContent(QWidget *root, toolkit::state::Container &container,
                                 toolkit::engine::Engine *engine, RootServices services = {});

} // namespace shell
