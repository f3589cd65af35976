/*
 * Stacks the title bar and the page without gaps; only the page has a stretch factor, so it takes
 * the height the fixed bar leaves.
 */
#include "app/components/title_bar/ui/page_frame.h"

#include "app/components/title_bar/ui/plain_title_bar.h"

#include <QVBoxLayout>

namespace title_bar {

PageFrame::PageFrame(QWidget *page, platform::WindowManager &windows, QWidget *parent)
    : QWidget(parent), m_titleBar(new PlainTitleBar(windows, this)), m_page(page)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_titleBar);
    column->addWidget(m_page, 1);
}

} // namespace title_bar
