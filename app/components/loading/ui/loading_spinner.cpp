/*
 * Paints a ring that either shows a share of progress or turns without end. The progress and the
 * show and hide events decide whether the animation runs; its steps only ask for a repaint, and
 * the paint reads the current value itself. A hidden spinner does not animate.
 */
#include "app/components/loading/ui/loading_spinner.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/loading/state/shimmer.h"
#include "app/components/loading/state/skeleton_layout.h"
#include "app/components/loading/ui/loading_accessible.h"
#include "app/components/theme/ui/app_colors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace loading {

namespace {
// The share of a turn the endless arc covers.
constexpr qreal kArcShare = 0.75;
} // namespace

LoadingSpinner::LoadingSpinner(qreal size, QWidget *parent) : QWidget(parent), m_size(size)
{
    installLoadingAccessibility();
    setObjectName(QStringLiteral("loadingSpinner"));
    // Rounded up so a fractional size is not cut off: 18.5 gives a widget of 19 px.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(1.0);
    m_turn.setDuration(int(kSpinnerTurn.count()));
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void LoadingSpinner::setProgress(std::optional<qreal> progress)
{
    // Out-of-range values are pulled in, so 1.4 draws a full ring. Zero is still a progress: it
    // stops the turn.
    m_progress = progress ? std::optional<qreal>(std::clamp(*progress, 0.0, 1.0)) : std::nullopt;
    controlTurn();
    update();
}

void LoadingSpinner::setColor(std::optional<QColor> color)
{
    m_color = std::move(color);
    update();
}

QColor LoadingSpinner::color() const
{
    return m_color.value_or(theme::appColorsOf(this).textSubtle);
}

void LoadingSpinner::setLabel(const QString &label)
{
    m_label = label;
    setAccessibleName(label);
}

qreal LoadingSpinner::strokeWidth() const
{
    return spinnerStrokeWidth(m_size);
}

void LoadingSpinner::controlTurn()
{
    // Before the first show this only stops; showEvent calls again once the widget is visible.
    if (m_progress || !isVisible()) {
        m_turn.stop();
        return;
    }
    if (!isTurning())
        lifecycle::playOrSettle(m_turn);
}

void LoadingSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    controlTurn();
}

void LoadingSpinner::hideEvent(QHideEvent *event)
{
    m_turn.stop();
    QWidget::hideEvent(event);
}

void LoadingSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = strokeWidth();
    const qreal inset = stroke / 2;
    // The pen is centred on the ring, so half a stroke stays free on each side: size 20 with a 2.5
    // px stroke gives a 17.5 px ring from 1.25 to 18.75.
    const QRectF ring(inset, inset, m_size - stroke, m_size - stroke);
    QPen pen(color(), stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Angles in sixteenths of a degree, counter-clockwise from three o'clock; both arcs start
    // at twelve and run clockwise.
    if (m_progress) {
        // The negative span makes it clockwise: 0.25 gives -1440, from twelve to three o'clock.
        painter.drawArc(ring, 90 * 16, -int(std::round(*m_progress * 360 * 16)));
        return;
    }
    const qreal turned = m_turn.currentValue().isValid() ? m_turn.currentValue().toReal() : 0.0;
    // Clockwise turning lowers the start angle: at 0.5 it is -90 degrees, six o'clock.
    painter.drawArc(ring, int(std::round((90 - turned * 360) * 16)), -int(std::round(kArcShare * 360 * 16)));
}

} // namespace loading
