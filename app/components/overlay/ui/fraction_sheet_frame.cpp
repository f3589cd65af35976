/*
 * Lets the user resize a sheet by dragging a 14 pixel strip along its top edge. A press there
 * records the pointer's height and the current share, and each move turns the distance into a new
 * share, which setFraction clamps. The enclosing Surface is then laid out again and reads the new
 * height through sizeHint. The share, not the pixel height, is the stored state, so the hint
 * follows the window's height.
 */
#include "app/components/overlay/ui/fraction_sheet_frame.h"

#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/theme/ui/app_colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace overlay {

FractionSheetFrame::FractionSheetFrame(QWidget *content, double initial, double minimum, double maximum,
                                       QWidget *parent)
    : QWidget(parent), m_fraction(initial), m_minimum(minimum), m_maximum(maximum)
{
    setObjectName(QStringLiteral("fractionSheetFrame"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 14, 0, 0); // the handle's strip
    column->setSpacing(0);
    if (content)
        column->addWidget(content, 1);
    setMinimumWidth(360);
}

void FractionSheetFrame::setContent(QWidget *content)
{
    layout()->addWidget(content);
}

int FractionSheetFrame::windowHeight() const
{
    const QWidget *top = window();
    if (parentWidget())
        top = parentWidget()->window();
    return top ? top->height() : 700;
}

void FractionSheetFrame::setFraction(double fraction)
{
    // std::clamp needs minimum <= maximum, so the constructor's caller must pass the bounds in
    // that order.
    m_fraction = std::clamp(fraction, m_minimum, m_maximum);
    updateGeometry();
    if (auto *surface = Surface::of(this))
        surface->relayout();
}

QSize FractionSheetFrame::sizeHint() const
{
    return {560, int(windowHeight() * m_fraction)};
}

void FractionSheetFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->position().y() < 14) {
        m_dragFrom = int(event->globalPosition().y());
        m_dragStart = m_fraction;
        return;
    }
    QWidget::mousePressEvent(event);
}

void FractionSheetFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragFrom)
        return QWidget::mouseMoveEvent(event);
    const int moved = *m_dragFrom - int(event->globalPosition().y());
    // Measured from the press, not the previous move, so rounding and clamping don't add up. In an
    // 800 pixel window, a drag 80 pixels up from 0.5 asks for 0.5 + 80/800 = 0.6.
    setFraction(m_dragStart + double(moved) / std::max(1, windowHeight()));
}

void FractionSheetFrame::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragFrom.reset();
    QWidget::mouseReleaseEvent(event);
}

void FractionSheetFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::appColorsOf(this).borderStrong);
    p.drawRoundedRect(QRectF(width() / 2.0 - 18, 5, 36, 4), 2, 2);
}

} // namespace overlay
