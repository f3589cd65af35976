/*
 * Scrolls the nearest enclosing scroll area while a drag holds the pointer close to its edge. The
 * drag flag installs and removes an application-wide event filter; follow turns each pointer move
 * into a velocity, and a timer applies it in step, so scrolling goes on while the pointer rests.
 */
#include "app/features/organize/ui/drag_auto_scroll.h"

#include "app/features/organize/state/drag_session.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

namespace organize {

namespace {

// Speed grows towards the edge: the full factor at the edge, nothing at the band's inner end.
int edgeSpeed(int distanceIntoBand)
{
    if (distanceIntoBand <= 0)
        return 0;
    // Halfway into the 60 px band gives 25 * 0.5 = 12.5, rounded to 13. One pixel in would round
    // to 0, so the lower bound of 1 keeps it moving.
    const double depth = std::min(1.0, double(distanceIntoBand) / DragAutoScroll::kEdgeBand);
    return std::max(1, int(std::lround(DragAutoScroll::kSpeedFactor * depth)));
}

// Negative scrolls towards the start. With a range of 0 to 599, position 30 gives -13 and 569
// gives 13. If the view is so short that the bands overlap, the start edge wins.
int axisVelocity(int pos, int start, int end)
{
    const int band = DragAutoScroll::kEdgeBand;
    if (pos < start || pos > end)
        return 0;
    if (pos < start + band)
        return -edgeSpeed(start + band - pos);
    if (pos > end - band)
        return edgeSpeed(pos - (end - band));
    return 0;
}

} // namespace

DragAutoScroll::DragAutoScroll(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_watch(container)
{
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_edgeTimer.setInterval(kStepMs);
    QObject::connect(&m_edgeTimer, &QTimer::timeout, this, [this] { step(); });
    // A missing previous value counts as not dragging, so a first value of true still starts the
    // tracking.
    m_watch.onChange(
        isDraggingProvider,
        [this](const bool *previous, const bool &next) {
            const bool was = previous && *previous;
            if (next && !was)
                dragStarted();
            else if (!next && was)
                dragEnded();
        },
        true);
}

DragAutoScroll::~DragAutoScroll()
{
    // Cleared first so that no drag change calls back during teardown; a drag still running then
    // has its event filter removed.
    m_watch.clear();
    if (m_active)
        dragEnded();
}

void DragAutoScroll::dragStarted()
{
    m_active = true;
    m_lastPointer.reset();
    if (!m_tracking) {
        qApp->installEventFilter(this);
        m_tracking = true;
        ++m_registrations;
    }
}

void DragAutoScroll::dragEnded()
{
    m_active = false;
    m_lastPointer.reset();
    if (m_tracking) {
        qApp->removeEventFilter(this);
        m_tracking = false;
    }
    m_edgeTimer.stop();
    m_velocity = {};
}

bool DragAutoScroll::eventFilter(QObject *watched, QEvent *event)
{
    // Qt also delivers a mouse move to the native window object; the widget test leaves those out.
    // Returning false lets the event continue to its receiver.
    if (event->type() == QEvent::MouseMove && watched->isWidgetType())
        follow(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
    return false;
}

QAbstractScrollArea *DragAutoScroll::scrollArea() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
            return area;
    return nullptr;
}

void DragAutoScroll::follow(QPoint globalPos)
{
    if (!m_active)
        return;
    m_lastPointer = globalPos;
    QAbstractScrollArea *area = scrollArea();
    if (!area) {
        m_edgeTimer.stop();
        return;
    }
    // Moves come from any widget, so the viewport is compared in global coordinates.
    const QRect view(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    QPoint velocity;
    if (globalPos.x() >= view.left() && globalPos.x() <= view.right())
        velocity.setY(axisVelocity(globalPos.y(), view.top(), view.bottom()));
    if (globalPos.y() >= view.top() && globalPos.y() <= view.bottom())
        velocity.setX(axisVelocity(globalPos.x(), view.left(), view.right()));
    // An axis with no scroll range gets no speed, otherwise the timer would keep ticking without
    // effect.
    if (area->verticalScrollBar()->maximum() == area->verticalScrollBar()->minimum())
        velocity.setY(0);
    if (area->horizontalScrollBar()->maximum() == area->horizontalScrollBar()->minimum())
        velocity.setX(0);
    m_velocity = velocity;
    // A running timer is left alone: restarting it on every move would push the next step back
    // each time, and a steadily moving pointer might never scroll.
    if (velocity.isNull())
        m_edgeTimer.stop();
    else if (!m_edgeTimer.isActive())
        m_edgeTimer.start();
}

void DragAutoScroll::step()
{
    QAbstractScrollArea *area = scrollArea();
    if (!m_active || !area || m_velocity.isNull()) {
        m_edgeTimer.stop();
        return;
    }
    QScrollBar *vertical = area->verticalScrollBar();
    QScrollBar *horizontal = area->horizontalScrollBar();
    // QScrollBar limits the value to its range, so steps past either end need no check.
    vertical->setValue(vertical->value() + m_velocity.y());
    horizontal->setValue(horizontal->value() + m_velocity.x());
}

} // namespace organize
