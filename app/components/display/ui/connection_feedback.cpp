/*
 * Supplies small widgets for showing and acting on relations: a chip preset built on MetaChip, and
 * two widgets that paint their own icon. The button keeps its inputs as one value, which the
 * painting and the click handler read when they run, so replacing them changes its look and action
 * together.
 */
#include "app/components/display/ui/connection_feedback.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"

#include <QPainter>
#include <QPainterPath>

namespace display {

// The parent owns the returned chip; without a parent the caller does.
MetaChip *relationBadge(const RelationBadgeRecord &record, QWidget *parent)
{
    MetaChipLook look;
    look.label = record.label;
    look.icon = record.icon;
    look.color = record.color;
    look.density = models::MetaChipDensity::badge;
    return new MetaChip(look, parent);
}

IconLabelEntry::IconLabelEntry(char32_t icon, QString label, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_label(std::move(label))
{
    setAccessibleName(m_label);
}

QSize IconLabelEntry::sizeHint() const
{
    // Icon, gap and label side by side. The sum 18 + 10 is the 28 at which paintEvent() starts the
    // label, so the two must change together.
    return {18 + 10 + fontMetrics().horizontalAdvance(m_label), std::max(20, fontMetrics().height())};
}

void IconLabelEntry::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    const int top = (height() - 18) / 2;
    painter.drawPixmap(0, top, icons::pixmap(m_icon, 18, colors.textMuted, devicePixelRatioF()));
    painter.setPen(colors.text);
    painter.drawText(QRect(28, 0, width() - 28, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(m_label, Qt::ElideRight, width() - 28));
}

FeedbackIconButton::FeedbackIconButton(Inputs inputs, QWidget *parent) : QAbstractButton(parent)
{
    setFixedSize(44, 44);
    // Connected once: the handler looks up the action at each click, so new inputs need no new
    // connection.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_inputs.onTap)
            m_inputs.onTap();
    });
    setInputs(std::move(inputs));
}

void FeedbackIconButton::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    setAccessibleName(m_inputs.label);
    setToolTip(m_inputs.label);
    // Without an action the button is disabled. The cursor is chosen from the enabled state, so it
    // has to be set afterwards.
    setEnabled(static_cast<bool>(m_inputs.onTap));
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void FeedbackIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_inputs.selected) {
        // Without a background of its own, the selected state uses a light tint of the icon
        // colour, on a 32 pixel square inside the 44.
        QColor fill = m_inputs.iconColor;
        fill.setAlphaF(0.14);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(6, 6, -6, -6), 8, 8);
        painter.fillPath(path, m_inputs.background.value_or(fill));
    }
    const int side = 20;
    painter.drawPixmap((width() - side) / 2, (height() - side) / 2,
                       icons::pixmap(m_inputs.icon, side, m_inputs.iconColor, devicePixelRatioF()));
    if (hasFocus()) {
        painter.setPen(QPen(theme::appColorsOf(this).accent, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
    }
}

} // namespace display
