/*
 * Paints a fixed-size filled button whose fill follows the pressed and hovered states that
 * Pressable reports. The constructor measures the label in the same style that paintEvent draws it
 * in, so the size and the painted text agree.
 */
#include "app/components/pickers/ui/update_primary_button.h"

#include "app/components/pickers/ui/row_paint.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/focus_visibility.h"

#include <QPainter>

#include <cmath>

namespace pickers {

namespace {

constexpr QRgb kPrimaryFill = 0xB0432A;

theme::TextStyle labelStyle()
{
    return theme::TextStyle{14, 700, -0.07, 1.2, QColor(Qt::white)};
}

} // namespace

UpdatePrimaryButton::UpdatePrimaryButton(const QString &label, QWidget *parent)
    : interaction::Pressable(nullptr, parent), m_label(label)
{
    setLabel(label);
    setCornerRadius(12);
    setFocusPolicy(Qt::StrongFocus);
    // Leaves 16 px on each side of the label, which paintEvent relies on: a label 61.3 px wide
    // rounds up to 62 and gives 94.
    setFixedSize(int(std::ceil(lineWidth(label, labelStyle()))) + 32, 36);
}

void UpdatePrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor fill(kPrimaryFill);
    if (isPressed())
        fill = fill.darker(115);
    else if (isHovered())
        fill = fill.lighter(108);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    if (hasFocus() && theme::isFocusVisible(this)) {
        p.setPen(QPen(theme::appColorsOf(this).accent, 2));
        p.setBrush(Qt::NoBrush);
        // Inset by 1 px so that the 2 px pen stays inside the widget; the radius drops to 11 to
        // match.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 11, 11);
    }
    paintLine(p, m_label, labelStyle(), 16, height() / 2.0, width() - 32);
}

} // namespace pickers
