/*
 * Builds the two pages around the same WelcomeView and gives its button a different action on
 * each. The finish page runs the controller's complete() and then opens Today; the replay page
 * only navigates back. Both paint their own background and put the content in a see-through scroll
 * area.
 */
#include "app/features/onboarding/ui/onboarding_screen.h"

#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/onboarding/state/onboarding_controller.h"
#include "app/features/onboarding/ui/welcome_content.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace onboarding {

namespace {

// The resizable setting makes the content follow the viewport's width, which WelcomeView needs to
// choose its layout. The scroll area takes ownership of `content`.
QScrollArea *scrolling(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    // Has to follow setWidget(), which turns the content's background filling on and would hide
    // the page's colour.
    content->setAutoFillBackground(false);
    return scroll;
}

void fillBackground(QWidget *widget)
{
    QPainter painter(widget);
    painter.fillRect(widget->rect(), theme::appColorsOf(widget).background);
}

} // namespace

OnboardingFinishPage::OnboardingFinishPage(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(&container)
{
    setObjectName(QStringLiteral("onboardingPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WelcomeContent content;
    content.buttonLabel = QStringLiteral("Enter Varnoset");
    content.action = [this] {
        toolkit::async::runDetached(finishOnboarding(), QStringLiteral("Onboarding"));
    };
    m_content = new WelcomeView(std::move(content));
    layout->addWidget(scrolling(m_content, this));
}

QCoro::Task<> OnboardingFinishPage::finishOnboarding()
{
    // A second tap while the first is still running ends here.
    if (m_busy)
        co_return;
    m_busy = true;
    m_content->setButtonEnabled(false);
    // Taken before the await, because the page may be deleted while complete() waits for the
    // server. The guard is then tested before isVisible(), which touches the page. A page that is
    // hidden by then does not navigate, so the user is not pulled away from another screen.
    const auto guard = m_lifetime.guard();
    trackOnboardingCompleted();
    auto finish = m_container->notifier(onboardingControllerProvider).complete();
    co_await std::move(finish);
    // Left busy: the page is on its way out.
    if (!guard || !isVisible())
        co_return;
    if (toolkit::router::Router *router = toolkit::router::routerOf(this))
        router->go(QStringLiteral("/tasks/today"));
}

void OnboardingFinishPage::paintEvent(QPaintEvent *)
{
    fillBackground(this);
}

WelcomeReplayPage::WelcomeReplayPage(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("welcomeReplayPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    structure::PageHeader::Inputs header;
    header.back = structure::PageHeader::BackConfig{QStringLiteral("/settings"), false};
    layout->addWidget(new structure::PageHeader(container, header, this));
    WelcomeContent content;
    content.buttonLabel = QStringLiteral("Done");
    content.action = [this] { toolkit::router::popOrGo(this, QStringLiteral("/settings")); };
    m_content = new WelcomeView(std::move(content));
    // The header stays outside the scroll area, and the stretch gives the content all the
    // remaining height.
    layout->addWidget(scrolling(m_content, this), 1);
}

void WelcomeReplayPage::paintEvent(QPaintEvent *)
{
    fillBackground(this);
}

} // namespace onboarding
