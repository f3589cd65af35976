/*
 * Places one child by hand, without a layout, so that the child can be wider than the box.
 */
#include "app/components/title_bar/ui/content_min_width_box.h"

#include <algorithm>

namespace title_bar {

ContentMinWidthBox::ContentMinWidthBox(QWidget *content, int minimumWidth, QWidget *parent)
    : QWidget(parent), m_content(content), m_minimumWidth(minimumWidth)
{
    m_content->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize ContentMinWidthBox::sizeHint() const
{
    return m_content->sizeHint().expandedTo(QSize(m_minimumWidth, 0));
}

QSize ContentMinWidthBox::minimumSizeHint() const
{
    // An invalid hint has height -1, hence the floor of 0.
    return QSize(0, std::max(0, m_content->minimumSizeHint().height()));
}

void ContentMinWidthBox::resizeEvent(QResizeEvent *)
{
    // With a minimum of 339, a box 300 wide cuts off 39; at 500 the content gets 500.
    m_content->setGeometry(0, 0, std::max(width(), m_minimumWidth), height());
}

} // namespace title_bar
