#pragma once
// The logo of the sign-in screen, 120 × 120: its eyes follow the pointer (from a PointerTracker
// of the window), blink every 3 to 6 seconds and the logo squashes and stretches when tapped.
// A frame ticker runs only while something moves; with animations off the pupils jump to their
// targets and there are no blinks or bounces.

#include "app/components/logo/state/logo_motion.h"
#include "app/components/logo/ui/logo_eyes_painter.h"
#include "app/components/lifecycle/ui/departure.h"
#include "app/components/motion/state/random_source.h"

#include "toolkit/time/clock.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace logo {

class PointerTracker;

class AnimatedLogo final : public QWidget {
public:
    explicit AnimatedLogo(QWidget *parent = nullptr);
    ~AnimatedLogo() override;

    // Replaces the pointer source; null: no pointer (the pupils go back to rest).
    void setPointerSource(PointerTracker *source);
    void setRandomSource(motion::RandomSource random);

    [[nodiscard]] const LogoMotion &motion() const { return m_motion; }
    [[nodiscard]] bool isTicking() const { return m_frame.isActive(); }
    [[nodiscard]] bool isBlinkPending() const { return m_blink.isActive(); }
    // Blinks begun so far, whatever began them.
    [[nodiscard]] int blinkCount() const { return m_blinks; }
    [[nodiscard]] int bounceCount() const { return m_bounces; }
    [[nodiscard]] int paintCount() const { return m_paints; }
    void tap();

    QSize sizeHint() const override { return {kLogoSide, kLogoSide}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void scheduleBlink();
    void blinkNow();
    void pointerMoved();
    void keepTicking();
    void frame();
    void repaintIfChanged();

    LogoMotion m_motion;
    motion::RandomSource m_random = motion::RandomSource::fromSystem();
    QPointer<PointerTracker> m_source;
    QMetaObject::Connection m_subscription;
    LogoEyesPainter m_painted;
    QPointF m_paintedScale{1, 1};
    int m_blinks = 0;
    int m_bounces = 0;
    int m_paints = 0;
    toolkit::time::Timer m_blink;
    toolkit::time::Timer m_frame;
    lifecycle::Departure m_departure{QStringLiteral("AnimatedLogo")}; // last
};

} // namespace logo
