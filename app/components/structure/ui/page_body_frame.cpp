/*
 * Centres a page's content in a column of limited width, paints the page background and passes on
 * wheel turns that no child took. The scroll area is held by the registration object alone;
 * setPageScroll and pageScroll go through it, and wheelEvent asks for it anew each time.
 */
#include "app/components/structure/ui/page_body_frame.h"

#include "app/components/lifecycle/ui/page_scroll_stack.h"
#include "app/components/theme/ui/app_colors.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace structure {

PageBodyFrame::PageBodyFrame(toolkit::state::Container &container, QWidget *content, Options options,
                             QWidget *parent)
    : QWidget(parent), m_options(options), m_column(new QWidget(this)), m_content(content),
      m_registration(new lifecycle::PageScrollRegistration(container, this, nullptr))
{
    // The room beside the column is stretch, not alignment: an aligned widget gets no more than
    // its size hint.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(0);
    row->addWidget(m_column, 1);
    // The column holds the only stretch factor, so it grows first; what is left beyond its maximum
    // goes to both sides. A frame 1000 px wide with a maximum of 720 leaves 140 on each.
    row->addStretch(0);
    m_column->setMaximumWidth(options.maxWidth);
    m_column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *inner = new QVBoxLayout(m_column);
    const int inset = std::max(0, options.sideInset);
    // The inset comes out of the column's width: 720 with an inset of 20 leaves 680 for the
    // content.
    inner->setContentsMargins(inset, 0, inset, 0);
    inner->setSpacing(0);
    inner->addWidget(content);
}

PageBodyFrame::~PageBodyFrame() = default;

void PageBodyFrame::setPageScroll(QAbstractScrollArea *area)
{
    m_registration->setArea(area);
}

QAbstractScrollArea *PageBodyFrame::pageScroll() const
{
    return m_registration->area();
}

void PageBodyFrame::setMaxWidth(int width)
{
    m_options.maxWidth = width;
    m_column->setMaximumWidth(width);
}

void PageBodyFrame::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), theme::appColorsOf(this).background);
}

bool PageBodyFrame::overOwnScrollView(QPoint pos) const
{
    // Climbs from the deepest child under the point up to the frame. Over a bare margin there is
    // no child and the answer is false.
    for (QWidget *at = childAt(pos); at && at != this; at = at->parentWidget())
        if (qobject_cast<QAbstractScrollArea *>(at))
            return true;
    return false;
}

// What reaches the frame is what nothing under the pointer took: the margins, a header, or a
// scroll view at its end (which must not scroll the page a second time).
void PageBodyFrame::wheelEvent(QWheelEvent *event)
{
    QAbstractScrollArea *area = pageScroll();
    const QPoint vertical(0, event->angleDelta().y());
    const QPoint verticalPixels(0, event->pixelDelta().y());
    // Ignoring the event lets it travel on to the parent widget; purely sideways turns go that way
    // too.
    if (!area || vertical.isNull() || overOwnScrollView(event->position().toPoint())) {
        event->ignore();
        return;
    }
    QScrollBar *bar = area->verticalScrollBar();
    // The position is converted to the bar's own coordinates, and the sideways part of the turn is
    // dropped.
    QWheelEvent forwarded(bar->mapFromGlobal(event->globalPosition()), event->globalPosition(), verticalPixels,
                          vertical, event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                          event->source(), event->pointingDevice());
    // Delivery is synchronous, so an event on the stack is enough.
    QApplication::sendEvent(bar, &forwarded);
    event->accept();
}

} // namespace structure
