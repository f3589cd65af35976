/*
 * Lets a touch or pen drag pull a scroll area past its top to run an action, with a round
 * indicator showing first the pull, then the wait. The area's QScroller drives it: scroll events,
 * caught by a filter on the viewport, give the pull distance, and state changes tell when a drag
 * starts and ends. A release with enough pull starts a coroutine that awaits the action and then
 * hides the indicator. Meanwhile m_refreshing keeps scroll events off the indicator and blocks a
 * second refresh.
 */
#include "app/components/structure/ui/pull_to_refresh.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QTabletEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace structure {

// The round indicator: an arc that grows with the pull, then turns while the refresh runs.
class RefreshIndicator final : public QWidget {
public:
    static constexpr int kSide = 36;

    explicit RefreshIndicator(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("refreshIndicator"));
        // Mouse presses on the disc go through to the list below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kSide, kSide);
        m_spin = new QVariantAnimation(this);
        m_spin->setStartValue(0.0);
        m_spin->setEndValue(360.0);
        m_spin->setLoopCount(-1);
        connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_angle = v.toReal();
            update();
        });
        hide();
    }

    void setProgress(qreal progress)
    {
        m_progress = std::clamp(progress, 0.0, 1.0);
        update();
    }

    void setSpinning(bool spinning)
    {
        if (spinning) {
            // The full arc leaves a gap of 60 degrees, which is what makes the turning visible.
            m_progress = 1;
            lifecycle::playOrSettle(*m_spin, {std::chrono::milliseconds(1000), QEasingCurve(QEasingCurve::Linear)});
        } else {
            m_spin->stop();
            m_angle = 0;
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        const theme::Theme *t = theme::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(t ? t->refreshBackground : colors.surface);
        p.drawEllipse(disc);
        const qreal stroke = 2.5;
        const QRectF ring = disc.adjusted(9, 9, -9, -9);
        QPen pen(colors.textSubtle, stroke);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The arc runs clockwise from twelve o'clock: at half progress the span is 150 degrees,
        // passed as -2400, and the start at rest is 1440.
        const qreal span = 300 * m_progress;
        // Qt counts angles anticlockwise from three o'clock, in sixteenths of a degree.
        p.drawArc(ring, int((90 - m_angle) * 16), int(-span * 16));
    }

private:
    QVariantAnimation *m_spin;
    qreal m_progress = 0;
    qreal m_angle = 0;
};

PullToRefresh::PullToRefresh(RefreshAction onRefresh, QAbstractScrollArea *child, QWidget *parent)
    : QWidget(parent), m_onRefresh(std::move(onRefresh)), m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    QWidget *viewport = child->viewport();
    // Touch only: a mouse drag is a selection or a text drag, never a pull.
    QScroller::grabGesture(viewport, QScroller::TouchGesture);
    m_scroller = QScroller::scroller(viewport);
    QScrollerProperties properties = m_scroller->scrollerProperties();
    // Always on, so that a list too short to scroll can still be pulled.
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    m_scroller->setScrollerProperties(properties);
    connect(m_scroller, &QScroller::stateChanged, this,
            [this](QScroller::State state) { scrollerStateChanged(int(state)); });
    viewport->installEventFilter(this);
    // Created after the list and kept out of the layout: it lies on top, and placeIndicator
    // positions it by hand.
    m_indicator = new RefreshIndicator(this);
}

PullToRefresh::~PullToRefresh()
{
    // Ended first, so that a refresh still waiting finds its guard false and leaves the members
    // alone.
    m_lifetime.end();
    if (m_child)
        QScroller::ungrabGesture(m_child->viewport());
}

QWidget *PullToRefresh::indicator() const
{
    return m_indicator;
}

bool PullToRefresh::eventFilter(QObject *watched, QEvent *event)
{
    if (m_child && watched == m_child->viewport()) {
        switch (event->type()) {
        case QEvent::Scroll: {
            // Overshoot from the bounce after a release, or from a drag begun further down, counts
            // as no pull.
            const auto *scroll = static_cast<QScrollEvent *>(event);
            // Past the top the content stands below its start: a negative overshoot.
            m_pull = m_dragging && m_startedAtTop ? std::max<qreal>(0, -scroll->overshootDistance().y()) : 0;
            if (!m_refreshing) {
                m_indicator->setVisible(m_pull > 0);
                m_indicator->setProgress(m_pull / kTriggerPull);
                placeIndicator();
            }
            break;
        }
        // A pen drives the same scroller as a finger; its synthesised mouse events still click.
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease: {
            const auto *tablet = static_cast<QTabletEvent *>(event);
            const QScroller::Input input = event->type() == QEvent::TabletPress  ? QScroller::InputPress
                                           : event->type() == QEvent::TabletMove ? QScroller::InputMove
                                                                                 : QScroller::InputRelease;
            // A hovering pen sends moves with no button down; those are dropped, while a release
            // must pass without one.
            if (m_scroller && (input != QScroller::InputMove || tablet->buttons() != Qt::NoButton))
                m_scroller->handleInput(input, tablet->position(), qint64(tablet->timestamp()));
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PullToRefresh::scrollerStateChanged(int state)
{
    switch (QScroller::State(state)) {
    case QScroller::Pressed: {
        const QScrollBar *bar = m_child->verticalScrollBar();
        // Sampled at the press, so a drag that scrolls up to the top and on past it is not a pull.
        m_startedAtTop = bar->value() <= bar->minimum();
        m_pull = 0;
        break;
    }
    case QScroller::Dragging:
        m_dragging = true;
        break;
    case QScroller::Scrolling:
    case QScroller::Inactive: {
        // Only the first state after a drag is a release: an Inactive that follows Scrolling, or a
        // plain tap, finds m_dragging false.
        const bool released = m_dragging;
        m_dragging = false;
        // Worked out before m_pull is cleared: a pull of 40 arms, 39.5 does not.
        const bool armed = released && m_startedAtTop && m_pull >= kTriggerPull;
        m_pull = 0;
        if (armed && !m_refreshing)
            startRefresh();
        else if (!m_refreshing)
            m_indicator->hide();
        break;
    }
    }
}

void PullToRefresh::startRefresh()
{
    m_refreshing = true;
    m_indicator->show();
    m_indicator->raise();
    m_indicator->setSpinning(true);
    placeIndicator();
    // Comes last because a QCoro task starts at once and may finish without suspending; its reset
    // must follow the set-up above, or the indicator would be left spinning.
    toolkit::async::runDetached(runRefresh(), QStringLiteral("[PullToRefresh] Refresh failed"));
}

QCoro::Task<> PullToRefresh::runRefresh()
{
    // Taken before the first suspension, since the widget may be destroyed while the action is
    // awaited.
    const toolkit::async::Lifetime::Guard guard = m_lifetime.guard();
    std::exception_ptr failure;
    try {
        if (m_onRefresh) {
            QCoro::Task<> refreshing = m_onRefresh();
            co_await std::move(refreshing);
        }
    } catch (...) {
        // Held back so that the flag and the indicator are reset before the error goes on to
        // runDetached.
        failure = std::current_exception();
    }
    // The members are gone if the guard is false, so nothing below may run; a held error is
    // dropped too.
    if (!guard)
        co_return;
    m_refreshing = false;
    m_indicator->setSpinning(false);
    m_indicator->hide();
    if (failure)
        std::rethrow_exception(failure);
}

void PullToRefresh::placeIndicator()
{
    // Slides in from above the edge with the pull; rests with its top 40 px below the edge.
    const qreal progress = m_refreshing ? 1.0 : std::min<qreal>(m_pull / kTriggerPull, 1.0);
    const int side = m_indicator->height();
    // With a side of 36 the top goes from -36 at no pull, through 2 at a pull of 20, to 40 at full
    // pull.
    m_indicator->move((width() - m_indicator->width()) / 2, int(-side + (kIndicatorRest + side) * progress));
}

void PullToRefresh::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeIndicator();
}

} // namespace structure
