#include "app/shell/route_frame_host.h"

#include "app/components/title_bar/ui/page_frame.h"
#include "app/features/navigation/navigation_module.h"
#include "app/shell/app_shell.h"
#include "toolkit/router/router.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace shell {

RouteFrameHost::RouteFrameHost(toolkit::state::Container &container, toolkit::router::Router *router,
                               platform::WindowManager *windows, QWidget *parent)
    : QWidget(parent), m_container(container), m_router(router), m_windows(windows)
{
    setObjectName(QStringLiteral("routeFrameHost"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_bareSlot = new QWidget;
    m_bareSlot->setObjectName(QStringLiteral("signInFrameSlot"));
    auto *slotLayout = new QVBoxLayout(m_bareSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->setSpacing(0);
    m_bare = m_windows ? new title_bar::PageFrame(m_bareSlot, *m_windows) : m_bareSlot;
    m_stack->addWidget(m_bare);
    connect(router, &toolkit::router::Router::locationChanged, this, [this] { follow(); });
    follow();
}

RouteFrameHost::~RouteFrameHost() = default;

bool RouteFrameHost::showsShell() const
{
    return m_shell && m_stack->currentWidget() == m_shell;
}

void RouteFrameHost::follow()
{
    if (!m_router)
        return;
    const toolkit::router::RouteState &state = m_router->current();
    const bool inShell = navigation::isShellFrame(state.frame);
    if (inShell && !m_shell) {
        const QPointer<toolkit::router::Router> router = m_router;
        m_shell = new AppShell(m_container, m_windows, [router](const QString &route) {
            if (router)
                router->go(route);
        });
        m_stack->addWidget(m_shell);
    }
    QWidget *slot = inShell ? m_shell->pageSlot() : m_bareSlot;
    if (m_router->parentWidget() != slot) {
        slot->layout()->addWidget(m_router);
        m_router->show();
    }
    if (inShell)
        m_shell->setLocation(state.location);
    const bool entering = inShell && !showsShell();
    m_stack->setCurrentWidget(inShell ? static_cast<QWidget *>(m_shell) : m_bare);
    // The focus of the page left behind moves to whatever comes next; the shell's keys start
    // from the keyboard layer instead.
    if (entering)
        m_shell->takeFirstFocus();
    // The sign-in frame comes only outside a session: the shell, and with it what its rows and
    // counts watch of the account that signed out, goes; the next session makes its own.
    if (!inShell && m_shell) {
        m_stack->removeWidget(m_shell);
        m_shell->deleteLater();
        m_shell = nullptr;
    }
}

} // namespace shell
