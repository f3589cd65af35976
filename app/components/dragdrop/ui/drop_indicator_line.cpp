/*
 * Paints a dot and bar whose visible thickness follows m_growth, which an animation drives between
 * 0 and 1. setShown records the wanted state in m_visible and starts the animation from the
 * current growth. The widget is shown before it grows and hidden only once it has finished
 * shrinking, so both directions can be seen. The horizontal and vertical forms share the same sums
 * with the two coordinates swapped.
 */
#include "app/components/dragdrop/ui/drop_indicator_line.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/state/tokens.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace dragdrop {

DropIndicatorLine::DropIndicatorLine(Qt::Orientation axis, int indent, QWidget *parent)
    : QWidget(parent), m_axis(axis), m_indent(indent)
{
    setObjectName(QStringLiteral("dropIndicatorLine"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    if (axis == Qt::Horizontal)
        setFixedHeight(kThickness);
    else
        setFixedWidth(kThickness);
    // An explicit hide keeps the line hidden when its parent is shown later; setShown is what
    // brings it up.
    hide();
    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_growth = value.toReal();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        // The state is checked here because the same signal also ends a growing run, after which
        // the line has to stay.
        if (!m_visible)
            hide();
    });
}

QSize DropIndicatorLine::sizeHint() const
{
    // Room for both insets, the indent and the dot, with no length left for the bar. With indent 0
    // that is 38: the dot spans 16 to 22 and the bar would also end at 38 - 16 = 22.
    return m_axis == Qt::Horizontal ? QSize(2 * kInset + m_indent + kThickness, kThickness)
                                    : QSize(kThickness, 2 * kInset + m_indent + kThickness);
}

void DropIndicatorLine::setShown(bool visible)
{
    if (visible == m_visible)
        return;
    // Set before the animation starts, since the finished handler reads it to decide whether to
    // hide.
    m_visible = visible;
    if (visible) {
        show();
        raise();
    }
    m_animation->stop();
    m_animation->setStartValue(m_growth);
    m_animation->setEndValue(visible ? 1.0 : 0.0);
    lifecycle::playOrSettle(*m_animation, theme::tokensOf(this).motion.dropHint);
}

QPointF DropIndicatorLine::dotCentre() const
{
    // With indent 10 the dot's centre lies at 10 + 16 + 3 = 29 along the axis, so its near edge is
    // at 26.
    const qreal start = m_indent + kInset + kThickness / 2.0;
    return m_axis == Qt::Horizontal ? QPointF(start, height() / 2.0) : QPointF(width() / 2.0, start);
}

QPointF DropIndicatorLine::barEnd() const
{
    return m_axis == Qt::Horizontal ? QPointF(width() - kInset, height() / 2.0)
                                    : QPointF(width() / 2.0, height() - kInset);
}

void DropIndicatorLine::paintEvent(QPaintEvent *)
{
    if (m_growth <= 0)
        return;
    const QColor accent = theme::appColorsOf(this).accent;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Grows across its axis from the middle, clipped meanwhile.
    const qreal across = kThickness * m_growth;
    // The shapes keep their full size and only the clip widens. At growth 0.5 a horizontal line
    // shows the band from 1.5 to 4.5 of its 6 px, which cuts the dot at top and bottom but already
    // holds the whole 2 px bar.
    if (m_axis == Qt::Horizontal)
        painter.setClipRect(QRectF(0, (height() - across) / 2, width(), across));
    else
        painter.setClipRect(QRectF((width() - across) / 2, 0, across, height()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    const QPointF dot = dotCentre();
    painter.drawEllipse(dot, kThickness / 2.0, kThickness / 2.0);
    const QPointF end = barEnd();
    QRectF bar = m_axis == Qt::Horizontal
                     ? QRectF(QPointF(dot.x() + kThickness / 2.0, dot.y() - 1), QPointF(end.x(), dot.y() + 1))
                     : QRectF(QPointF(dot.x() - 1, dot.y() + kThickness / 2.0), QPointF(dot.x() + 1, end.y()));
    // A line at its size hint or shorter has no positive bar length, so only the dot is drawn.
    if (bar.width() > 0 && bar.height() > 0)
        painter.drawRoundedRect(bar, 2, 2);
}

} // namespace dragdrop
