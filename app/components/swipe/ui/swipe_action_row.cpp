/*
 * Wraps one child and lets a finger or pen pull it sideways to uncover a panel, whose action runs
 * on release. Touch and tablet events both feed pointerDown, pointerMove and pointerUp, where a
 * press is pending until it becomes a drag or is refused as a scroll. A drag moves m_track, and
 * its end hands the last offset to the spring animation that brings the child home. Placing the
 * child and painting the panels both read displayedShift, so they stay aligned. A press that stays
 * pending is replayed to the child as a click.
 */
#include "app/components/swipe/ui/swipe_action_row.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/motion/state/curves.h"
#include "app/components/swipe/ui/swipe_panels.h"
#include "app/components/theme/ui/app_colors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QVariantAnimation>
#include <QWidgetItem>

#include <cmath>

namespace swipe {
namespace {

// Assistive tools see the row's actions as named actions of the row itself.
class SwipeRowAccessible final : public QAccessibleWidget {
public:
    explicit SwipeRowAccessible(SwipeActionRow *row) : QAccessibleWidget(row, QAccessible::Grouping) {}

    // The cast holds because the constructor takes nothing but a SwipeActionRow.
    [[nodiscard]] SwipeActionRow *row() const { return static_cast<SwipeActionRow *>(widget()); }
    QStringList actionNames() const override { return row()->assistiveActionNames(); }
    void doAction(const QString &action) override { row()->runAssistiveAction(action); }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    QString localizedActionName(const QString &action) const override { return action; }
    QString localizedActionDescription(const QString &action) const override { return action; }
};

QAccessibleInterface *swipeRowFactory(const QString &, QObject *object)
{
    if (auto *row = qobject_cast<SwipeActionRow *>(object))
        return new SwipeRowAccessible(row);
    // Null for other objects lets Qt go on to its other accessibility factories.
    return nullptr;
}

void installAccessibleFactoryOnce()
{
    // The static is initialised when the first row is built, so later rows do not register the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(swipeRowFactory);
        return true;
    }();
    (void)installed;
}

// A trackpad's touches are the trackpad's: they pass like the mouse.
bool isSwipePointer(const QInputDevice *device)
{
    // An event without a device counts as a finger or pen.
    return !device || device->type() != QInputDevice::DeviceType::TouchPad;
}

} // namespace

// m_track is initialised from m_start and m_end, not from the moved-from parameters, so the class
// must declare both of them before m_track.
SwipeActionRow::SwipeActionRow(QWidget *child, std::optional<RowSwipeAction> endAction,
                               std::optional<RowSwipeAction> startAction, qreal triggerDistance,
                               bool enabled, QWidget *parent)
    : QWidget(parent), m_child(child), m_end(std::move(endAction)), m_start(std::move(startAction)),
      m_track(m_start.has_value(), m_end.has_value(), triggerDistance), m_enabled(enabled)
{
    installAccessibleFactoryOnce();
    // Without this attribute Qt would not deliver touch events to the row.
    setAttribute(Qt::WA_AcceptTouchEvents);
    if (m_child) {
        m_child->setParent(this);
        m_child->installEventFilter(this);
        // setParent hides a widget, so the child has to be shown again.
        m_child->show();
    }
    setSizePolicy(m_child ? m_child->sizePolicy() : QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed));
    followChildSize();

    m_springBack = new QVariantAnimation(this);
    m_springBack->setDuration(kSpringBackMs);
    m_springBack->setEasingCurve(motion::swipeSpringCurve());
    connect(m_springBack, &QVariantAnimation::valueChanged, this, [this] {
        placeChild();
        update();
    });
    // m_dragging outlives the release and is cleared here, so the panels are painted until the
    // child is home. stop() does not emit finished, so a new drag that interrupts the spring does
    // not clear it.
    connect(m_springBack, &QVariantAnimation::finished, this, [this] {
        m_dragging = false;
        placeChild();
        update();
    });
    // Both scales begin with an end value of 1.0, because contentScale returns the end value
    // whenever an animation is not running.
    for (QVariantAnimation **scale : {&m_startScale, &m_endScale}) {
        *scale = new QVariantAnimation(this);
        (*scale)->setDuration(kArmedScaleMs);
        (*scale)->setEasingCurve(QEasingCurve::Linear);
        (*scale)->setStartValue(1.0);
        (*scale)->setEndValue(1.0);
        connect(*scale, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }
}

void SwipeActionRow::setActions(std::optional<RowSwipeAction> endAction,
                                std::optional<RowSwipeAction> startAction)
{
    m_end = std::move(endAction);
    m_start = std::move(startAction);
    // The track must learn which sides still have an action, or it would go on moving towards a
    // removed one.
    m_track.setActions(m_start.has_value(), m_end.has_value());
    update();
}

void SwipeActionRow::setSwipeEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled)
        return;
    // Otherwise a row turned off mid-drag would stay pulled aside: nothing could move it back.
    const Phase phase = std::exchange(m_phase, Phase::idle);
    if (phase == Phase::dragging) {
        // Read before end(), which sets the offset to 0. The side that end() returns is dropped,
        // so turning the row off runs no action.
        const qreal from = m_track.offset();
        m_track.end();
        springBack(from);
    }
}

qreal SwipeActionRow::displayedShift() const
{
    // The track is already at 0 while the spring runs. After a release at 95 the spring's value
    // carries the child from 95 back to 0.
    if (m_springBack->state() == QAbstractAnimation::Running)
        return m_springBack->currentValue().toReal();
    return m_track.offset();
}

bool SwipeActionRow::isSpringingBack() const
{
    return m_springBack->state() == QAbstractAnimation::Running;
}

qreal SwipeActionRow::contentScale(SwipeSide side) const
{
    const QVariantAnimation *scale = side == SwipeSide::start ? m_startScale : m_endScale;
    if (side == SwipeSide::none)
        return 1.0;
    // Once stopped, the end value is the scale the panel settled on.
    return scale->state() == QAbstractAnimation::Running ? scale->currentValue().toReal()
                                                         : scale->endValue().toReal();
}

QStringList SwipeActionRow::assistiveActionNames() const
{
    QStringList names;
    if (!m_enabled)
        return names;
    if (m_start)
        names.append(m_start->label);
    if (m_end)
        names.append(m_end->label);
    return names;
}

bool SwipeActionRow::runAssistiveAction(const QString &label)
{
    if (!m_enabled)
        return false;
    // The start action is tried first, so it wins if both labels are equal. A matching label
    // returns true even when its handler is empty.
    for (const std::optional<RowSwipeAction> *action : {&m_start, &m_end}) {
        if (*action && (*action)->label == label) {
            // A copy: the handler may delete this row.
            const std::function<void()> handler = (*action)->handler;
            if (handler)
                handler();
            return true;
        }
    }
    return false;
}

// As a layout would size the child: its hint within its own least and largest sizes.
QSize SwipeActionRow::sizeHint() const
{
    return m_child ? QWidgetItem(m_child).sizeHint() : QSize(0, 0);
}

QSize SwipeActionRow::minimumSizeHint() const
{
    return m_child ? QWidgetItem(m_child).minimumSize() : QSize(0, 0);
}

void SwipeActionRow::followChildSize()
{
    if (!m_child)
        return;
    // The row takes over the child's size limits, so the layout around it treats the row as it
    // would the child.
    const QWidgetItem item(m_child);
    setMinimumSize(item.minimumSize());
    setMaximumSize(item.maximumSize());
    updateGeometry();
}

bool SwipeActionRow::hasHeightForWidth() const
{
    return m_child && m_child->hasHeightForWidth();
}

int SwipeActionRow::heightForWidth(int width) const
{
    // -1 is Qt's answer for a widget whose height does not depend on its width.
    return m_child ? m_child->heightForWidth(width) : -1;
}

bool SwipeActionRow::eventFilter(QObject *watched, QEvent *event)
{
    // The request is only observed; the base call lets it go on to the child.
    if (watched == m_child && event->type() == QEvent::LayoutRequest)
        followChildSize();
    return QWidget::eventFilter(watched, event);
}

bool SwipeActionRow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (event->type() == QEvent::TouchCancel) {
            pointerCancel();
            return true;
        }
        if (event->type() == QEvent::TouchBegin) {
            // Refused, Qt turns the touch into mouse events for the child.
            if (!m_enabled || !isSwipePointer(touch->device()) || touch->points().isEmpty()) {
                event->ignore();
                return false;
            }
            // The first finger alone drives the swipe: points with another id are skipped in the
            // loop below.
            m_touchId = touch->points().first().id();
            pointerDown(touch->points().first().globalPosition());
            // Accepting the begin is what makes Qt send this row the updates and the end of the
            // same touch.
            event->accept();
            return true;
        }
        for (const QEventPoint &point : touch->points()) {
            if (point.id() != m_touchId)
                continue;
            // From the global position: a touch sent straight to the widget carries no local one.
            if (point.state() == QEventPoint::Released || event->type() == QEvent::TouchEnd)
                pointerUp(point.globalPosition(), touch->pointingDevice());
            else
                pointerMove(point.globalPosition());
        }
        event->accept();
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

void SwipeActionRow::tabletEvent(QTabletEvent *event)
{
    switch (event->type()) {
    case QEvent::TabletPress:
        if (!m_enabled || event->button() != Qt::LeftButton) {
            // An ignored pen event comes back from Qt as a mouse event, so the pen then works on
            // the child like a mouse.
            event->ignore();
            return;
        }
        pointerDown(event->globalPosition());
        event->accept();
        return;
    case QEvent::TabletMove:
        // Covers a pen that hovers without a press, and a press dropped because the row was turned
        // off.
        if (m_phase == Phase::idle) {
            event->ignore();
            return;
        }
        pointerMove(event->globalPosition());
        event->accept();
        return;
    case QEvent::TabletRelease:
        if (m_phase == Phase::idle) {
            event->ignore();
            return;
        }
        pointerUp(event->globalPosition(), event->pointingDevice());
        event->accept();
        return;
    default:
        event->ignore();
        return;
    }
}

void SwipeActionRow::pointerDown(QPointF global)
{
    // Nothing moves yet: the first moves decide between swipe, scroll and tap.
    m_phase = Phase::pending;
    m_downGlobal = global;
    m_lastGlobal = global;
}

void SwipeActionRow::pointerMove(QPointF global)
{
    if (!m_enabled) {
        m_phase = Phase::idle;
        return;
    }
    if (m_phase == Phase::pending) {
        const QPointF moved = global - m_downGlobal;
        // Ties go to the scroll: a move equally far across and down fails here and, once past the
        // slop, is refused below. A refused press stays refused until the next one.
        if (std::abs(moved.x()) > kDragSlop && std::abs(moved.x()) > std::abs(moved.y())) {
            m_phase = Phase::dragging;
            dragStart();
            // The whole way from the press, so the row stays under the finger.
            dragUpdate(moved.x());
        } else if (std::abs(moved.y()) > kDragSlop) {
            // A vertical move is the list's scroll.
            m_phase = Phase::refused;
        }
    } else if (m_phase == Phase::dragging) {
        dragUpdate(global.x() - m_lastGlobal.x());
    }
    // Also kept up to date on the move that starts the drag, so no distance counts twice: a press
    // at 100 that starts dragging at 130 adds 30, and the next move to 136 adds 6.
    m_lastGlobal = global;
}

void SwipeActionRow::pointerUp(QPointF global, const QPointingDevice *device)
{
    // The phase is idle before any handler or click runs, so code that calls back into the row
    // finds no drag in progress. A refused press ends here with neither action nor click.
    const Phase phase = std::exchange(m_phase, Phase::idle);
    m_touchId = -1;
    if (phase == Phase::dragging) {
        // The release may lie beyond the last move, and that distance counts towards the trigger.
        // A zero delta is skipped because it is not neutral: past 120 the track would shrink 124
        // to 120.8.
        if (global.x() != m_lastGlobal.x())
            dragUpdate(global.x() - m_lastGlobal.x());
        dragEnd();
    } else if (phase == Phase::pending && m_enabled) {
        // Not a swipe: a tap, which the child gets as the click it would have had.
        forwardTap(global, device);
    }
}

void SwipeActionRow::pointerCancel()
{
    const Phase phase = std::exchange(m_phase, Phase::idle);
    m_touchId = -1;
    if (phase == Phase::dragging) {
        const qreal from = m_track.offset();
        // The returned side is ignored: a cancelled touch runs no action however far the row was
        // pulled.
        m_track.end();
        springBack(from);
    }
}

void SwipeActionRow::dragStart()
{
    // While the spring runs, displayedShift returns its value and not the track's, so it must stop
    // before the drag can move the child.
    m_springBack->stop();
    m_track.start();
    m_dragging = true;
    placeChild();
    updateScales();
    update();
}

void SwipeActionRow::dragUpdate(qreal delta)
{
    if (!m_enabled)
        return;
    if (m_track.update(delta))
        interaction::haptics::impact();
    placeChild();
    updateScales();
    update();
}

void SwipeActionRow::dragEnd()
{
    if (!m_enabled)
        return;
    // Kept for the spring, since end() resets the offset. With a trigger of 80, a release at 50
    // just springs back from 50, while one at 95 runs the action and then springs back from 95.
    const qreal from = m_track.offset();
    const SwipeSide side = m_track.end();
    if (side != SwipeSide::none) {
        interaction::haptics::impact();
        const std::optional<RowSwipeAction> &action = side == SwipeSide::start ? m_start : m_end;
        if (action && action->handler) {
            // The handler may remove the row (an archived note leaves its list).
            const QPointer<SwipeActionRow> self(this);
            // A copy, because the handler may delete the row or replace its actions while it is
            // still running.
            const std::function<void()> handler = action->handler;
            handler();
            if (!self)
                return;
        }
    }
    springBack(from);
}

void SwipeActionRow::springBack(qreal from)
{
    m_springBack->stop();
    m_springBack->setStartValue(from);
    m_springBack->setEndValue(0.0);
    updateScales();
    lifecycle::playOrSettle(*m_springBack);
    placeChild();
    update();
}

void SwipeActionRow::placeChild()
{
    // The child keeps the row's full size and is moved, not squeezed; what passes the row's edge
    // is clipped.
    if (m_child)
        m_child->setGeometry(QRect(int(std::lround(displayedShift())), 0, width(), height()));
}

void SwipeActionRow::updateScales()
{
    const std::pair<QVariantAnimation *, SwipeSide> panels[] = {{m_startScale, SwipeSide::start},
                                                                  {m_endScale, SwipeSide::end}};
    for (const auto &[scale, side] : panels) {
        const qreal target = targetContentScale(side);
        // Compared with the end value, not the current one: otherwise each move of the drag would
        // restart a scale that is already on its way.
        if (scale->endValue().toReal() == target)
            continue;
        // Read before stop(): afterwards contentScale would return the old end value, and a scale
        // caught at 1.1 would jump.
        const qreal now = contentScale(side);
        scale->stop();
        scale->setStartValue(now);
        scale->setEndValue(target);
        lifecycle::playOrSettle(*scale);
    }
}

void SwipeActionRow::forwardTap(QPointF global, const QPointingDevice *device)
{
    const QPoint local = mapFromGlobal(global).toPoint();
    // childAt finds the innermost child under the point, so a button inside the child gets the
    // click itself.
    QWidget *target = childAt(local);
    if (!target)
        target = this;
    // The press may delete the target, and the release must not be sent to it then.
    const QPointer<QWidget> guard(target);
    const QPointF at = target->mapFromGlobal(global);
    const QPointF scene = target->window()->mapFromGlobal(global);
    const QPointingDevice *from = device ? device : QPointingDevice::primaryPointingDevice();
    QMouseEvent press(QEvent::MouseButtonPress, at, scene, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier, Qt::MouseEventSynthesizedByApplication, from);
    QApplication::sendEvent(target, &press);
    if (!guard)
        return;
    // The buttons argument is the state after the event: the left button is down after the press,
    // and none is after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, scene, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier, Qt::MouseEventSynthesizedByApplication, from);
    QApplication::sendEvent(target, &release);
}

void SwipeActionRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The child is in no layout, so it gets its new size here, at the shift it has now.
    placeChild();
}

void SwipeActionRow::paintEvent(QPaintEvent *)
{
    // At rest the row paints nothing, so no panel shows through a transparent child.
    if (!m_dragging && !isSpringingBack())
        return;
    QPainter painter(this);
    // A null pointer stands for a side without an action.
    paintSwipePanels(painter, QRectF(rect()), m_start ? &*m_start : nullptr, m_end ? &*m_end : nullptr,
                     contentScale(SwipeSide::start), contentScale(SwipeSide::end), devicePixelRatioF());
    // Under the child, so a row that paints no background of its own still hides the panels.
    const qreal shift = displayedShift();
    painter.fillRect(QRectF(shift, 0, width(), height()), theme::appColorsOf(this).background);
}

} // namespace swipe
