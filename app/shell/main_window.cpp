#include "app/shell/main_window.h"

#include "app/components/lifecycle/ui/last_size_keeper.h"
#include "app/components/title_bar/ui/page_frame.h"
#include "app/components/title_bar/ui/window_edge_resizer.h"
#include "app/core/platform/window_manager.h"
#include "app/features/navigation/navigation_module.h"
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
    // The routed page fills the root's page wrapper; the window's widgets go before the container does.
    if (!services.makeRouter)
        services.makeRouter = [&container](QWidget *) { return navigation::appRouter(container); };
    // The screen tree keeps its last real size while the window reports an empty one.
    content->setCentralWidget(new lifecycle::LastSizeKeeper(new AppRoot(container, std::move(services))));
    QWidget *view = engine ? engine->view() : nullptr;
    if (!view) {
        // A window of its own, with the system's frame.
        content->setParent(root);
        root->layout()->addWidget(content);
        return content;
    }
    // The host's window has no system title bar: ours moves and closes it, its edges resize it.
    platform::WindowManager &windows = platform::WindowManager::of(engine->messenger());
    auto *pageFrame = new title_bar::PageFrame(content, windows, root);
    new title_bar::WindowEdgeResizer(view->window(), windows);
    root->layout()->addWidget(pageFrame);
    return content;
}

} // namespace shell
