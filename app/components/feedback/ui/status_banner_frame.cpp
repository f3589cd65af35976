/*
 * Stacks the banners above the content and gives the top inset to whichever of the two is
 * uppermost. Changes of the banners' visibility arrive through an event filter, and syncInset()
 * then sets the content's margin again.
 */
#include "app/components/feedback/ui/status_banner_frame.h"

#include "app/components/feedback/ui/status_banners.h"

#include <QEvent>
#include <QVBoxLayout>

namespace feedback {

StatusBannerFrame::StatusBannerFrame(toolkit::state::Container &container, QWidget *content, QWidget *parent)
    : QWidget(parent), m_banners(new StatusBanners(this)), m_content(content)
{
    setObjectName(QStringLiteral("statusBannerFrame"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_banners);
    column->addWidget(m_content, 1);
    // Shown or hidden as the status changes; the content's inset follows.
    m_banners->installEventFilter(this);
    m_banners->followStatus(container);
    syncInset();
}

void StatusBannerFrame::setTopInset(int inset)
{
    m_topInset = inset;
    m_banners->setTopInset(inset);
    syncInset();
}

int StatusBannerFrame::contentTopInset() const
{
    return m_content->contentsMargins().top();
}

bool StatusBannerFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The ToParent events come with an explicit show or hide even while the frame itself is not on
    // screen.
    if (watched == m_banners && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        syncInset();
    return QWidget::eventFilter(watched, event);
}

void StatusBannerFrame::syncInset()
{
    QMargins margins = m_content->contentsMargins();
    // isHidden() does not depend on the parents being visible. With an inset of 24, the content's
    // top margin is 24 without banners and 0 with one.
    margins.setTop(m_banners->isHidden() ? m_topInset : 0);
    m_content->setContentsMargins(margins);
}

} // namespace feedback
