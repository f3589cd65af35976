/*
 * Drives a logo widget's eyes, blinks and bounces with two timers: one waits for the next blink,
 * the other steps the motion frame by frame. Pointer moves, taps and due blinks change the shared
 * LogoMotion and then call keepTicking(), which starts, keeps or stops the frame timer. A frame
 * asks for a paint only if the picture would differ from the one last painted. When a frame
 * reports that a blink has ended, the next is scheduled, so the blinks form a chain.
 */
#include "app/components/logo/ui/animated_logo.h"

#include "app/components/logo/ui/logo_artwork.h"
#include "app/components/logo/ui/pointer_tracker.h"
#include "app/components/theme/ui/app_colors.h"

#include "toolkit/router/motion.h"

#include <QMouseEvent>
#include <QPainter>

namespace logo {

namespace {

// About 60 frames a second: 1,000,000 / 16,667 ≈ 60.
constexpr std::chrono::microseconds kFrame{16'667};

} // namespace

AnimatedLogo::AnimatedLogo(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("animatedLogo"));
    setFixedSize(kLogoSide, kLogoSide);
    setCursor(Qt::PointingHandCursor);
    m_departure.stop(QStringLiteral("blink timer"), m_blink);
    // The lambda reads m_subscription when it runs, so it cuts the connection in force then, even
    // if the source was replaced after construction.
    m_departure.onStop(QStringLiteral("pointer listener"), [this] { return QObject::disconnect(m_subscription); });
    // Its frame timer is the ticker its motion runs on.
    m_departure.releaseTicker(this, [this] { m_frame.cancel(); });
    scheduleBlink();
}

AnimatedLogo::~AnimatedLogo() = default;

void AnimatedLogo::setRandomSource(motion::RandomSource random)
{
    m_random = random;
    scheduleBlink();
}

void AnimatedLogo::setPointerSource(PointerTracker *source)
{
    // Without this check, setting the same source again would needlessly reconnect it.
    if (source == m_source)
        return;
    QObject::disconnect(m_subscription);
    m_source = source;
    if (source)
        m_subscription = connect(source, &PointerTracker::changed, this, [this] { pointerMoved(); });
    // Runs without waiting for a signal: a new source may already hold a position, and a null one
    // has to clear the pointer.
    pointerMoved();
}

void AnimatedLogo::scheduleBlink()
{
    m_blink.start(nextBlinkDelay(m_random), [this] { blinkNow(); });
}

void AnimatedLogo::blinkNow()
{
    // With animations off a blink's end (open eyes) is all there is to show.
    if (toolkit::motion::reducedMotion()) {
        // Keeps the chain alive: no frame will report a blink's end here, so without this the
        // blinks would not resume once animations are back on.
        scheduleBlink();
        return;
    }
    if (m_motion.startBlink())
        ++m_blinks;
    keepTicking();
}

void AnimatedLogo::tap()
{
    if (toolkit::motion::reducedMotion())
        return;
    const LogoMotion::TapResult result = m_motion.tap();
    if (result.bounced)
        ++m_bounces;
    if (result.blinked) {
        ++m_blinks;
        // The next blink comes once this one has ended, not when the old timer fires.
        m_blink.cancel();
    }
    keepTicking();
}

void AnimatedLogo::pointerMoved()
{
    const std::optional<QPointF> pointer = m_source ? m_source->position() : std::nullopt;
    // The box is in window coordinates, as is the tracker's position, so the two can be compared
    // directly.
    const QRectF box(QPointF(mapTo(window(), QPoint(0, 0))), QSizeF(size()));
    m_motion.setPointer(pointer, box);
    keepTicking();
}

void AnimatedLogo::keepTicking()
{
    if (toolkit::motion::reducedMotion()) {
        // Settling comes before the repaint check, which then compares the final pose with the
        // painted one.
        m_motion.settle();
        m_frame.cancel();
        m_motion.pauseClock();
        repaintIfChanged();
        return;
    }
    if (!m_motion.isMoving()) {
        m_frame.cancel();
        m_motion.pauseClock();
        return;
    }
    // A pending frame keeps its due time, so a stream of pointer moves does not put it off.
    if (m_frame.isActive())
        return;
    // The first frame after a pause only records its time.
    (void)m_motion.tick(toolkit::time::monotonicMicros());
    m_frame.start(kFrame, [this] { frame(); });
}

void AnimatedLogo::frame()
{
    const LogoFrame step = m_motion.tick(toolkit::time::monotonicMicros());
    if (step.blinkEnded)
        scheduleBlink();
    if (step.changed)
        repaintIfChanged();
    // Each frame arms the next one while something still moves; otherwise the clock is paused, so
    // the idle time does not count as motion time later.
    if (m_motion.isMoving())
        m_frame.start(kFrame, [this] { frame(); });
    else
        m_motion.pauseClock();
}

void AnimatedLogo::repaintIfChanged()
{
    // Compares with the last paint, not the last frame: changes over several unpainted frames are
    // not lost.
    const LogoEyesPainter current{m_motion.leftPupil(), m_motion.rightPupil(), m_motion.lid()};
    const QPointF scale(m_motion.scaleX(), m_motion.scaleY());
    if (current.shouldRepaint(m_painted) || scale != m_paintedScale)
        update();
}

void AnimatedLogo::paintEvent(QPaintEvent *)
{
    ++m_paints;
    const theme::AppColors colors = theme::appColorsOf(this);
    const LogoColors look{colors.brand, colors.green};
    m_painted = LogoEyesPainter{m_motion.leftPupil(), m_motion.rightPupil(), m_motion.lid()};
    m_paintedScale = QPointF(m_motion.scaleX(), m_motion.scaleY());

    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, kLogoSide, kLogoSide);
    // Squash and stretch about the bottom centre, where the logo stands.
    const QPointF foot(box.center().x(), box.bottom());
    // For a side of 120 the fixed point is (60, 120): with a vertical scale of 0.9 the top edge
    // moves from 0 to 12 while the bottom stays at 120.
    p.translate(foot);
    p.scale(m_paintedScale.x(), m_paintedScale.y());
    p.translate(-foot);
    p.drawPixmap(box.topLeft(), logoImage(kLogoSide, devicePixelRatioF(), look));
    m_painted.paint(p, box);
}

void AnimatedLogo::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        tap();
        event->accept();
        return;
    }
    // The base class ignores the press, so other buttons reach the parent widget.
    QWidget::mousePressEvent(event);
}

} // namespace logo
