#include "app/shell/main_window.h"

#include "app/components/lifecycle/ui/last_size_keeper.h"
#include "app/components/title_bar/ui/window_edge_resizer.h"
#include "app/core/platform/window_manager.h"
#include "toolkit/router/router.h"
#include "toolkit/engine/engine.h"

#include <QMainWindow>
#include <QVBoxLayout>

namespace shell {

QWidget *createMainWindowContent(QWidget *root, toolkit::state::Container &container,
                                 toolkit::engine::Engine *engine, RootServices services)
{
    if (!root->layout())
        new QVBoxLayout(root);
    root->layout()->setContentsMargins(0, 0, 0, 0);
    auto *content = new QMainWindow(nullptr, Qt::Widget);
    QWidget *view = engine ? engine->view() : nullptr;
    if (view) {
        // The host's window has no system title bar: ours move and close it, its edges resize it.
        platform::WindowManager &windows = platform::WindowManager::of(engine->messenger());
        services.windows = &windows;
        new title_bar::WindowEdgeResizer(view->window(), windows);
    }
    // The screen tree keeps its last real size while the window reports an empty one.
    content->setCentralWidget(new lifecycle::LastSizeKeeper(new AppRoot(container, std::move(services))));
    content->setParent(root);
    root->layout()->addWidget(content);
    return content;
}

} // namespace shell
