#pragma once
// The animated logo's motion as plain state: pupils that ease towards targets set by the
// pointer, blinks (close, hold, open) and the squash and stretch of a tap. The view feeds it
// frame times and draws what it holds.

#include "app/components/motion/state/random_source.h"

#include <QPointF>
#include <QRectF>

#include <chrono>
#include <cstdint>
#include <optional>

namespace logo {

inline constexpr int kLogoSide = 120;
// The eye centres, in shares of the logo's box.
inline constexpr QPointF kLeftEye{0.375, 0.518};
inline constexpr QPointF kRightEye{0.625, 0.518};
// The farthest a pupil goes from its rest, in shares of the logo's width.
inline constexpr qreal kPupilReach = 0.03;

// Where a pupil heads with the pointer at `pointer` (same coordinates as the eye centre): in
// the pointer's direction, nearer its full reach the farther the pointer is.
[[nodiscard]] QPointF pupilTarget(QPointF eyeCentre, QPointF pointer, qreal width);

// 3 s plus a random 0 … 2999 ms.
[[nodiscard]] std::chrono::milliseconds nextBlinkDelay(motion::RandomSource &random);

struct LogoFrame {
    // Anything the picture shows moved.
    bool changed = false;
    // A blink finished in this frame: the next one is to be scheduled.
    bool blinkEnded = false;
};

class LogoMotion final {
public:
    // The pointer in window coordinates (none while it is outside), the logo's box likewise.
    void setPointer(std::optional<QPointF> pointer, const QRectF &box);
    // One frame at this stopwatch reading; the first after a pause only records the time.
    LogoFrame tick(std::int64_t nowMicros);
    LogoFrame advance(qreal seconds);
    // The next frame after a pause only records its time.
    void pauseClock() { m_lastTick.reset(); }

    // False while a blink runs.
    bool startBlink();
    struct TapResult {
        bool bounced = false;
        bool blinked = false;
    };
    // A bounce unless one runs, and with it a blink unless one runs.
    TapResult tap();
    // Everything at its end: pupils on their targets, eyes open, no squash.
    void settle();

    [[nodiscard]] bool isMoving() const;
    [[nodiscard]] QPointF leftPupil() const { return m_leftPupil; }
    [[nodiscard]] QPointF rightPupil() const { return m_rightPupil; }
    [[nodiscard]] QPointF leftTarget() const { return m_leftTarget; }
    [[nodiscard]] QPointF rightTarget() const { return m_rightTarget; }
    [[nodiscard]] qreal lid() const { return m_lid; }
    [[nodiscard]] bool isBlinking() const { return m_blinking; }
    [[nodiscard]] bool isClosing() const { return m_closing; }
    [[nodiscard]] qreal scaleX() const { return m_scaleX; }
    [[nodiscard]] qreal scaleY() const { return m_scaleY; }
    [[nodiscard]] bool isBouncing() const { return m_bouncing; }

private:
    QPointF m_leftPupil;
    QPointF m_rightPupil;
    QPointF m_leftTarget;
    QPointF m_rightTarget;
    qreal m_lid = 0;
    bool m_blinking = false;
    bool m_closing = false;
    qreal m_holdLeft = 0;
    qreal m_scaleX = 1;
    qreal m_scaleY = 1;
    bool m_bouncing = false;
    qreal m_bounceTime = 0;
    std::optional<std::int64_t> m_lastTick;
};

} // namespace logo
