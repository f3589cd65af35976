/*
 * Scrolls the surrounding scroll area while a drag is held near an edge of its viewport. The
 * dragging flag switches an application-wide event filter on and off, and the pointer moves it
 * sees are turned into a velocity per axis. After a dwell near the edge, a timer repeats steps at
 * the latest velocity, so scrolling goes on while the pointer rests. Ending the drag, or leaving
 * the edge bands, cancels the timer and clears the velocity.
 */
#include "app/components/dragdrop/ui/drag_auto_scroll_strip.h"

#include "app/components/dragdrop/state/drag_recognizer.h"
#include "app/components/dragdrop/state/drag_session.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

namespace dragdrop {

namespace {

// Speed grows towards the edge: the full factor at the edge, nothing at the band's inner end.
int edgeSpeed(qreal distanceIntoBand, qreal band)
{
    if (distanceIntoBand <= 0)
        return 0;
    const double depth = std::min(1.0, distanceIntoBand / band);
    // Rounding could give 0 just inside the band; the minimum of 1 makes the whole band scroll.
    return std::max(1, int(std::lround(DragAutoScrollStrip::kSpeedFactor * depth)));
}

int axisVelocity(int pos, int start, int end)
{
    if (pos < start || pos > end)
        return 0;
    const qreal band = DragAutoScrollStrip::bandFor(end - start + 1);
    // With start 0, end 99 and a band of 20, position 5 lies 15 px into the band and scrolls back
    // at depth 0.75, while position 89 lies 10 px past 79 and scrolls on at depth 0.5.
    if (pos < start + band)
        return -edgeSpeed(start + band - pos, band);
    if (pos > end - band)
        return edgeSpeed(pos - (end - band), band);
    return 0;
}

} // namespace

qreal DragAutoScrollStrip::bandFor(int viewportExtent)
{
    // Less than half the viewport, so the two bands don't meet: an extent of 100 allows at most
    // 49. The lower limit of 0.5 keeps edgeSpeed() from dividing by zero in tiny viewports.
    return std::max(0.5, std::min<qreal>(kEdgeBand, viewportExtent / 2.0 - 1));
}

DragAutoScrollStrip::DragAutoScrollStrip(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_watch(container)
{
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_departure.onStop(QStringLiteral("dragging listener"), [this] { m_watch.clear(); });
    // This step and those after it return whether there was anything left to stop.
    m_departure.onStop(QStringLiteral("dragging"), [this] {
        const bool was = m_active;
        m_active = false;
        m_lastPointer.reset();
        return was;
    });
    m_departure.onStop(QStringLiteral("pointer route"), [this] {
        if (!m_tracking)
            return false;
        qApp->removeEventFilter(this);
        m_tracking = false;
        return true;
    });
    m_departure.onStop(QStringLiteral("scrolling"), [this] {
        const bool was = m_stepping || m_stepTimer.isActive();
        m_stepTimer.cancel();
        m_stepping = false;
        m_velocity = {};
        return was;
    });
    m_watch.onChange(
        isDraggingProvider,
        [this](const bool *previous, const bool &next) {
            // A null previous value counts as not dragging, so a first call with the flag already
            // set starts the drag.
            const bool was = previous && *previous;
            if (next && !was)
                dragStarted();
            else if (!next && was)
                dragEnded();
        },
        true);
}

DragAutoScrollStrip::~DragAutoScrollStrip() = default;

void DragAutoScrollStrip::dragStarted()
{
    m_active = true;
    m_lastPointer.reset();
    const std::optional<DragSession> &session = m_watch.container().read(dragSessionProvider);
    m_origin = session ? session->origin : std::nullopt;
    // Without a known origin the pointer counts as having left it. follow() reads *m_origin only
    // while this flag is false, so the two must be set together.
    m_leftOrigin = !m_origin;
    // The guard keeps the filter registered once, and the counter goes up only on a real
    // registration.
    if (!m_tracking) {
        qApp->installEventFilter(this);
        m_tracking = true;
        ++m_registrations;
    }
}

void DragAutoScrollStrip::dragEnded()
{
    m_active = false;
    m_lastPointer.reset();
    if (m_tracking) {
        qApp->removeEventFilter(this);
        m_tracking = false;
    }
    m_origin.reset();
    m_leftOrigin = false;
    stopScrolling();
}

void DragAutoScrollStrip::stopScrolling()
{
    m_stepTimer.cancel();
    m_stepping = false;
    m_velocity = {};
}

bool DragAutoScrollStrip::eventFilter(QObject *watched, QEvent *event)
{
    // An application filter also sees events sent to window objects; taking only those for widgets
    // avoids handling the same move at both levels.
    if (!watched->isWidgetType())
        return false;
    if (event->type() == QEvent::MouseMove) {
        follow(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
    } else if (event->type() == QEvent::TouchUpdate) {
        const auto *touch = static_cast<QTouchEvent *>(event);
        if (!touch->points().isEmpty())
            follow(touch->points().first().globalPosition().toPoint());
    }
    // The filter only listens, so the event still reaches its receiver.
    return false;
}

QAbstractScrollArea *DragAutoScrollStrip::scrollArea() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
            return area;
    return nullptr;
}

void DragAutoScrollStrip::follow(QPoint globalPos)
{
    if (!m_active)
        return;
    m_lastPointer = globalPos;
    // Held where the item was lifted (or nudged within the drag slop): nothing scrolls yet.
    if (!m_leftOrigin && QLineF(*m_origin, globalPos).length() <= DragRecognizer::kSlop)
        return;
    m_leftOrigin = true;
    QAbstractScrollArea *area = scrollArea();
    if (!area) {
        stopScrolling();
        return;
    }
    // The pointer position is global, so the viewport is mapped to global coordinates too.
    const QRect view(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    QPoint velocity;
    // Each axis scrolls only while the pointer is within the viewport's extent on the other axis.
    if (globalPos.x() >= view.left() && globalPos.x() <= view.right())
        velocity.setY(axisVelocity(globalPos.y(), view.top(), view.bottom()));
    if (globalPos.y() >= view.top() && globalPos.y() <= view.bottom())
        velocity.setX(axisVelocity(globalPos.x(), view.left(), view.right()));
    // An axis with nothing to scroll is cleared, so it can't keep the timer running for no effect.
    if (area->verticalScrollBar()->maximum() == area->verticalScrollBar()->minimum())
        velocity.setY(0);
    if (area->horizontalScrollBar()->maximum() == area->horizontalScrollBar()->minimum())
        velocity.setX(0);
    if (velocity.isNull()) {
        stopScrolling();
        return;
    }
    // Updated even while steps are running; the next step picks up the new speed without another
    // dwell.
    m_velocity = velocity;
    // Just come near the edge: scrolling starts once the pointer has stayed there.
    if (!m_stepping && !m_stepTimer.isActive())
        m_stepTimer.start(kEdgeDwell, [this] {
            m_stepping = true;
            step();
        });
}

void DragAutoScrollStrip::scheduleStep()
{
    m_stepTimer.start(kStep, [this] { step(); });
}

void DragAutoScrollStrip::step()
{
    QAbstractScrollArea *area = scrollArea();
    // The drag, the scroll area or the velocity may be gone by the time the timer fires. Clearing
    // m_stepping lets a later approach to the edge start a new dwell.
    if (!m_active || !area || m_velocity.isNull()) {
        m_stepping = false;
        return;
    }
    QScrollBar *vertical = area->verticalScrollBar();
    QScrollBar *horizontal = area->horizontalScrollBar();
    // QScrollBar limits the value to its range, so steps at the end of the content change nothing.
    vertical->setValue(vertical->value() + m_velocity.y());
    horizontal->setValue(horizontal->value() + m_velocity.x());
    scheduleStep();
}

} // namespace dragdrop
