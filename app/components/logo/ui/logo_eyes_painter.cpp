#include "app/components/logo/ui/logo_eyes_painter.h"

#include "app/components/interaction/state/repaint_rule.h"
#include "app/components/logo/state/logo_motion.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace logo {

bool LogoEyesPainter::shouldRepaint(const LogoEyesPainter &previous) const
{
    return interaction::RepaintRule()
        .offset(previous.leftPupil, leftPupil)
        .offset(previous.rightPupil, rightPupil)
        .number(previous.lid, lid)
        .differs();
}

void LogoEyesPainter::paint(QPainter &painter, const QRectF &box, const QColor &lidColor) const
{
    const qreal w = box.width();
    const qreal white = 0.085 * w;
    const qreal pupil = 0.042 * w;
    const qreal shut = std::clamp(lid, 0.0, 1.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const auto &[share, offset] : {std::pair{kLeftEye, leftPupil}, std::pair{kRightEye, rightPupil}}) {
        const QPointF centre = box.topLeft() + QPointF(share.x() * w, share.y() * box.height());
        QPainterPath eye;
        eye.addEllipse(centre, white, white);
        painter.fillPath(eye, QColor(0xFF, 0xFB, 0xF5));
        painter.save();
        painter.setClipPath(eye);
        painter.setBrush(QColor(0x24, 0x1C, 0x1A));
        painter.drawEllipse(centre + offset, pupil, pupil);
        // A glint keeps the eye alive when it looks straight ahead.
        painter.setBrush(QColor(255, 255, 255, 210));
        painter.drawEllipse(centre + offset + QPointF(-0.35 * pupil, -0.4 * pupil), 0.3 * pupil, 0.3 * pupil);
        if (shut > 0) {
            painter.setBrush(lidColor);
            painter.drawRect(QRectF(centre.x() - white, centre.y() - white, 2 * white, 2 * white * shut));
        }
        painter.restore();
    }
    painter.restore();
}

} // namespace logo
