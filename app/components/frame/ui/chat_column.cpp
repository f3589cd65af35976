/*
 * Wraps one child widget and places it by hand, without a QLayout, so the size hints,
 * height-for-width and layout requests that a layout would pass on are forwarded here. A resize
 * and a request from the child both end in place().
 */
#include "app/components/frame/ui/chat_column.h"

#include "app/components/frame/state/frame_rules.h"

#include <QEvent>

#include <algorithm>

namespace frame {

ChatColumn::ChatColumn(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child)
{
    m_child->setParent(this);
    m_child->show();
    setSizePolicy(QSizePolicy::Expanding, m_child->sizePolicy().verticalPolicy());
}

QSize ChatColumn::sizeHint() const
{
    const QSize hint = m_child->sizeHint();
    return {std::min(hint.width(), kChatColumnMaxWidth), hint.height()};
}

QSize ChatColumn::minimumSizeHint() const
{
    const QSize hint = m_child->minimumSizeHint();
    return {std::min(hint.width(), kChatColumnMaxWidth), hint.height()};
}

bool ChatColumn::hasHeightForWidth() const
{
    return m_child->hasHeightForWidth();
}

int ChatColumn::heightForWidth(int width) const
{
    // Measured at the width place() will give: at the full width of a wide column, wrapped text
    // would report too little height.
    return m_child->heightForWidth(std::min(width, kChatColumnMaxWidth));
}

void ChatColumn::resizeEvent(QResizeEvent *)
{
    place();
}

bool ChatColumn::event(QEvent *event)
{
    // The child asked for another size: place it again and let the parent know.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

// At a width of 900 the child gets 640 and starts at x = (900 - 640) / 2 = 130; at 500 it gets all
// 500 at x = 0.
void ChatColumn::place()
{
    const int w = std::min(width(), kChatColumnMaxWidth);
    // A list fills the height; content of its own height keeps it.
    int h = height();
    if (!(m_child->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag)) {
        const int own = m_child->hasHeightForWidth() ? m_child->heightForWidth(w) : m_child->sizeHint().height();
        h = std::clamp(own, 0, height());
    }
    m_child->setGeometry((width() - w) / 2, 0, w, h);
}

} // namespace frame
