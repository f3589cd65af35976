/*
 * Keeps a list at its newest line by driving its vertical scroll bar. A filter on the list's
 * viewport records wheel and touch scrolls, and that flag, the slider and QScroller together tell
 * whether the user is scrolling. An unforced scroll goes ahead only when they are not and the bar
 * is near its maximum. attach() has to come first: without a list the near-end test is false and a
 * scroll does nothing.
 */
#include "app/features/assistant/ui/chat_scroll_controller.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/theme.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QScroller>
#include <QWheelEvent>


namespace assistant {

// Tells from the list's viewport whether a wheel or touch scroll is under way: a touchpad's
// scroll runs from its begin phase to its end phase.
class ChatScrollController::ScrollWatch final : public QObject {
public:
    using QObject::QObject;
    [[nodiscard]] bool scrolling() const { return m_scrolling; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel) {
            switch (static_cast<QWheelEvent *>(event)->phase()) {
            case Qt::ScrollBegin:
            case Qt::ScrollUpdate:
            case Qt::ScrollMomentum:
                m_scrolling = true;
                break;
            // A plain mouse wheel reports no scroll phase and lands here with ScrollEnd, so
            // separate notches do not count as a scroll in progress.
            default:
                m_scrolling = false;
            }
        } else if (event->type() == QEvent::TouchBegin) {
            m_scrolling = true;
        } else if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel) {
            m_scrolling = false;
        }
        // The base returns false, so the event still reaches the viewport.
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_scrolling = false;
};

ChatScrollController::ChatScrollController() = default;

ChatScrollController::~ChatScrollController()
{
    attach(nullptr);
}

void ChatScrollController::attach(QAbstractScrollArea *list)
{
    // The watch is a child of the list and may have gone with it, which leaves this pointer null.
    // Deleting it also ends its filtering, as Qt drops a destroyed filter.
    if (m_watch)
        delete m_watch.data();
    m_list = list;
    if (!list)
        return;
    m_watch = new ScrollWatch(list);
    list->viewport()->installEventFilter(m_watch);
}

bool ChatScrollController::isAttached() const
{
    return m_list && m_list->verticalScrollBar();
}

// Needs an attached list, which isNearBottom() checks first.
bool ChatScrollController::userScrolling() const
{
    const QScrollBar *bar = m_list->verticalScrollBar();
    if (bar->isSliderDown() || (m_watch && m_watch->scrolling()))
        return true;
    // hasScroller() is asked first because scroller() would create one for the viewport.
    return QScroller::hasScroller(m_list->viewport())
           && QScroller::scroller(m_list->viewport())->state() != QScroller::Inactive;
}

bool ChatScrollController::isNearBottom() const
{
    if (!isAttached())
        return false;
    const QScrollBar *bar = m_list->verticalScrollBar();
    // Before its first layout a list has no extent to measure.
    if (bar->maximum() < bar->minimum() || userScrolling())
        return false;
    // With a maximum of 1000, a value of 880 is near the end and 879 is not.
    return bar->maximum() - bar->value() <= kNearEnd;
}

void ChatScrollController::scrollToBottom(bool animate, bool force)
{
    if (!isAttached() || (!force && !isNearBottom()))
        return;
    QScrollBar *bar = m_list->verticalScrollBar();
    // A follow already under way is taken over, not stacked.
    for (QPropertyAnimation *running : bar->findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly))
        if (running->propertyName() == "value")
            running->stop();
    if (bar->value() == bar->maximum())
        return;
    if (!animate) {
        bar->setValue(bar->maximum());
        return;
    }
    const theme::Motion &motion = theme::tokensOf(m_list).motion.followEnd;
    lifecycle::scrollSmoothlyTo(*bar, bar->maximum(), motion.duration, motion.curve);
}

} // namespace assistant
