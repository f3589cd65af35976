/*
 * Draws a round button that shows either a picture or initials on a gradient. The setters store a
 * value and ask for a repaint, and paintEvent picks what to draw from whether an image is held.
 * Clicks by mouse or keyboard leave through the inherited clicked signal.
 */
#include "app/features/auth/ui/profile_avatar.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/focus_visibility.h"
#include "app/components/theme/ui/theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace auth {

ProfileAvatar::ProfileAvatar(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("profileAvatar"));
    setFixedSize(kSize, kSize);
    setAccessibleName(QStringLiteral("Change profile picture"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void ProfileAvatar::setInitials(const QString &initials)
{
    m_initials = initials;
    update();
}

// An empty optional drops the picture and brings the initials back.
void ProfileAvatar::setImage(std::optional<QImage> image)
{
    m_image = std::move(image);
    update();
}

void ProfileAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, kSize, kSize);
    QPainterPath clip;
    clip.addEllipse(circle);
    if (m_image) {
        painter.setClipPath(clip);
        // The picture is enlarged or shrunk until it covers the circle, then centred, so the
        // longer side is cut off evenly. An image of 200 by 100 becomes 160 by 80 and is drawn
        // from x = 40 - 80 = -40, losing 40 px on the left and on the right.
        const QSizeF size = QSizeF(m_image->size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(circle.center().x() - size.width() / 2, circle.center().y() - size.height() / 2,
                            size.width(), size.height());
        painter.drawImage(target, *m_image);
        painter.setClipping(false);
    } else {
        QLinearGradient fill(circle.topLeft(), circle.bottomRight());
        fill.setColorAt(0, QColor(0xE2, 0x72, 0x5B));
        fill.setColorAt(1, QColor(0xC4, 0x5A, 0x47));
        painter.fillPath(clip, fill);
        const theme::TextStyle &initials = theme::tokensOf(this).text.avatarInitials;
        painter.setFont(initials.font());
        painter.setPen(initials.color);
        painter.drawText(circle, Qt::AlignCenter, m_initials);
    }
    if (hasFocus() && theme::isFocusVisible(this)) {
        painter.setPen(QPen(theme::appColorsOf(this).accent, 2));
        painter.setBrush(Qt::NoBrush);
        // A pen 2 px wide reaches 1 px to both sides of its line, so the inset of 1 keeps the ring
        // inside the widget.
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    }
}

void ProfileAvatar::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter are handled here and not passed on, so one press cannot also be handled by
    // the base class. Other keys, Space among them, go to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace auth
