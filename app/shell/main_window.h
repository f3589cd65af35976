#pragma once
// The main window's frame: inside the host's view when there is one, else a window of its own.

namespace toolkit::engine {
class Engine;
}

namespace shell {

// Builds the window's content and shows it; 0 on success.
int openMainWindow(toolkit::engine::Engine *engine);

} // namespace shell
