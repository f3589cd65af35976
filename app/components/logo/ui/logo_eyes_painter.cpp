/*
 * Draws a pair of eyes from three plain values and tells whether two such sets of values differ,
 * so that a caller can skip a needless repaint.
 */
#include "app/components/logo/ui/logo_eyes_painter.h"

#include "app/components/interaction/state/repaint_rule.h"
#include "app/components/logo/state/logo_motion.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace logo {

// The box and the painter's transform are not compared; a caller that scales the eyes checks that
// itself, as AnimatedLogo does.
bool LogoEyesPainter::shouldRepaint(const LogoEyesPainter &previous) const
{
    return interaction::RepaintRule()
        .offset(previous.leftPupil, leftPupil)
        .offset(previous.rightPupil, rightPupil)
        .number(previous.lid, lid)
        .differs();
}

void LogoEyesPainter::paint(QPainter &painter, const QRectF &box) const
{
    const qreal w = box.width();
    // In a box 120 wide the eye's radius is 6 and the pupil's 2.4. The pupil offsets are not
    // scaled here, so they must be in the box's units.
    const qreal e = 0.05 * w;
    const qreal pupil = 0.02 * w;
    // A value above 1 would make the vertical scale below negative and flip the eye.
    const qreal blink = std::clamp(lid, 0.0, 1.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto &[share, offset] : {std::pair{kLeftEye, leftPupil}, std::pair{kRightEye, rightPupil}}) {
        const QPointF centre = box.topLeft() + QPointF(share.x() * w, share.y() * box.height());
        // Near 1 the squeezed eye would vanish: at 0.98 a height of 12 is down to 0.24. This
        // branch leaves before the inner save(), so the save and restore calls stay paired.
        if (blink >= 0.98) {
            // Shut: the lid and its line.
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xFB, 0xEA, 0xCC));
            painter.drawEllipse(centre, e, e);
            painter.setPen(QPen(QColor(0x2C, 0x2A, 0x27), 0.15 * e, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(centre + QPointF(-0.7 * e, 0), centre + QPointF(0.7 * e, 0));
            continue;
        }
        painter.save();
        // Blinking squeezes the eye towards its middle line.
        painter.translate(centre);
        painter.scale(1, 1 - blink);
        painter.translate(-centre);
        QPainterPath eye;
        eye.addEllipse(centre, e, e);
        // Keeps a pupil with a large offset inside the white. It is set after the scale, so it is
        // squeezed along with the eye.
        painter.setClipPath(eye);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, e, e);
        painter.setBrush(QColor(0x1A, 0x1A, 0x1A));
        painter.drawEllipse(centre + offset, pupil, pupil);
        painter.restore();
    }
    painter.restore();
}

} // namespace logo
