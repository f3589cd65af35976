#pragma once
// Puts the router's pages in the frame their route asks for: the pages of the sign-in frame
// under the plain title bar alone, every page of the shell frame inside the one AppShell. The
// router widget itself moves between the two when the frame changes; the shell is made at the
// first shell page and kept while the session lasts, so a navigation never rebuilds it, and
// goes when a sign-in page comes.

#include "toolkit/state/container.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace platform {
class WindowManager;
}
namespace toolkit::router {
class Router;
}

namespace shell {

class AppShell;

class RouteFrameHost final : public QWidget {
    Q_OBJECT
public:
    RouteFrameHost(toolkit::state::Container &container, toolkit::router::Router *router,
                   platform::WindowManager *windows, QWidget *parent = nullptr);
    ~RouteFrameHost() override;

    // Null until the first page of the shell frame, and again once a sign-in page came.
    [[nodiscard]] AppShell *appShell() const { return m_shell; }
    [[nodiscard]] bool showsShell() const;

private:
    void follow();

    toolkit::state::Container &m_container;
    QPointer<toolkit::router::Router> m_router;
    platform::WindowManager *m_windows;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_bare = nullptr;
    QWidget *m_bareSlot = nullptr;
    AppShell *m_shell = nullptr;
};

} // namespace shell
