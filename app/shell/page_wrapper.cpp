/*
 * Stacks the pages under window-wide overlays. The constructor makes the overlays first, and
 * setPages later puts the pages beneath them.
 */
#include "app/shell/page_wrapper.h"

#include "app/components/feedback/ui/toast_host.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/goals/goals_module.h"
#include "app/features/habits/habits_module.h"
#include "app/features/sync/sync_module.h"

#include <QVBoxLayout>

namespace shell {

PageWrapper::PageWrapper(toolkit::state::Container &container, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageWrapper"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Child widgets without a font of their own inherit this one.
    if (const theme::Theme *shown = theme::themeOf(this))
        setFont(shown->text.bodyMedium.font());
    // Above the pages, in this order; each follows the wrapper's size.
    m_toasts = new feedback::ToastHost(this, container);
    m_celebration = goals::addCelebrationLayer(this, container);
    sync_ui::addReplayOutcomeToasts(this, container);
    (void)habits::addStreakMilestoneNotice(this, container);
}

void PageWrapper::setPages(QWidget *pages)
{
    pages->setParent(this);
    layout()->addWidget(pages);
    // The newly added pages would otherwise cover the older overlays. The celebration is raised
    // last, which puts it above the toasts.
    m_toasts->raise();
    m_celebration->raise();
}

} // namespace shell
