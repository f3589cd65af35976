/*
 * Draws a selectable chip whose fill and outline fade between two looks while its label switches
 * weight at once. The selected flag lives in the pressable base; setChipSelected() changes it and
 * starts the animation, whose values land in m_selectedness and trigger repaints. Content setters
 * ask for a new layout as well as a repaint, because sizeHint() measures label, mark and metrics.
 * Painting works inside the same paddings that sizeHint() added.
 */
#include "app/components/controls/ui/choice_chip.h"

#include "app/components/controls/ui/control_metrics.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace controls {

ChoiceChip::ChoiceChip(const QString &label, bool selected, std::function<void()> onTap, QWidget *parent)
    : Pressable(nullptr, parent), m_label(label), m_motion(new QVariantAnimation(this))
{
    setLabel(label);
    setSelected(selected);
    setCornerRadius(kChipRadius);
    setOnTap(std::move(onTap));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Set directly, so a chip created selected starts in that look without an animation.
    m_selectedness = selected ? 1 : 0;
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_selectedness = v.toReal();
        update();
    });
}

void ChoiceChip::setText(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    setLabel(label);
    updateGeometry();
    update();
}

void ChoiceChip::setChipSelected(bool selected)
{
    if (selected == isSelected())
        return;
    setSelected(selected);
    // The bold label is wider.
    updateGeometry();
    m_motion->stop();
    // Starting from the value reached lets a change halfway turn back smoothly: deselected at 0.4,
    // it runs from 0.4 to 0 rather than jumping to 1 first.
    m_motion->setStartValue(m_selectedness);
    m_motion->setEndValue(selected ? 1.0 : 0.0);
    lifecycle::playOrSettle(*m_motion, {kChipLookDuration, theme::tokensOf(this).motion.selection.curve});
}

void ChoiceChip::setIcons(char32_t icon, std::optional<char32_t> selectedIcon)
{
    m_icon = icon;
    m_selectedIcon = selectedIcon;
    updateGeometry();
    update();
}

void ChoiceChip::setDotColor(std::optional<QColor> color)
{
    m_dot = std::move(color);
    updateGeometry();
    update();
}

char32_t ChoiceChip::shownIcon() const
{
    return isSelected() && m_selectedIcon ? *m_selectedIcon : m_icon;
}

void ChoiceChip::setOptionMetrics(bool option)
{
    m_option = option;
    setCornerRadius(option ? kOptionChipRadius : kChipRadius);
    updateGeometry();
    update();
}

QSize ChoiceChip::sizeHint() const
{
    // Room for the bold label either way, so selecting does not shift its neighbours.
    const theme::TextStyle style = m_option ? optionChipLabelStyle(true) : chipLabelStyle(true);
    const qreal text = QFontMetricsF(style.font()).horizontalAdvance(m_label);
    const int icon = m_icon || m_dot ? kChipIcon + kChipIconGap : 0;
    const int padding = m_option ? kOptionChipPaddingX : kChipPaddingX;
    // A plain chip with a glyph and a 40.2 px label comes to 41 + 22 + 18 = 81; an option chip
    // with a 10 px label needs 34 and gets the minimum of 44. The pressable's own hint can still
    // enlarge either.
    const int width = std::max(m_option ? kOptionChipMinWidth : 0, int(std::ceil(text)) + icon + 2 * padding);
    const int height = std::max(m_option ? kOptionChipMinHeight : kChipMinHeight,
                                int(std::ceil(style.linePixels())) + 2 * kChipPaddingY);
    return QSize(width, height).expandedTo(Pressable::sizeHint());
}

void ChoiceChip::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The same colour at alpha 0, so mixing changes only the opacity and no other hue shows on the
    // way.
    QColor noFill = colors.backgroundSunken;
    noFill.setAlphaF(0);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // At rest the look is the selected flag's, however it was set.
    qreal t = m_motion->state() == QAbstractAnimation::Running ? m_selectedness : (isSelected() ? 1 : 0);
    // An option that cannot be changed now shows its choice by its label alone.
    if (m_option && !isEnabled())
        t = 0;
    const qreal radius = m_option ? kOptionChipRadius : kChipRadius;
    painter.setBrush(mixColor(noFill, colors.backgroundSunken, t));
    painter.setPen(QPen(mixColor(colors.border, colors.borderStrong, t), 1));
    painter.drawRoundedRect(box, radius, radius);
    // Drawn between the chip's fill and its content, so the fill does not hide it and it does not
    // cover the label.
    paintBackground(painter);

    const theme::TextStyle style = m_option ? optionChipLabelStyle(isSelected()) : chipLabelStyle(isSelected());
    painter.setFont(style.font());
    const QColor ink = m_option && !isEnabled() ? colors.textMuted : colors.text;
    painter.setPen(ink);
    const int padding = m_option ? kOptionChipPaddingX : kChipPaddingX;
    QRectF inner = QRectF(rect()).adjusted(padding, kChipPaddingY, -padding, -kChipPaddingY);
    // A glyph wins over a dot when both are set.
    if (const char32_t glyph = shownIcon()) {
        const QRectF mark(inner.left(), rect().center().y() + 0.5 - kChipIcon / 2.0, kChipIcon, kChipIcon);
        painter.drawPixmap(mark.topLeft(), icons::pixmap(glyph, kChipIcon, ink, devicePixelRatioF()));
        inner.setLeft(mark.right() + kChipIconGap);
    } else if (m_dot) {
        // The 8 px dot sits 4 px into the 16 px glyph slot, and the label starts after the whole
        // slot, in line with chips that have a glyph.
        const QRectF mark(inner.left() + 4, rect().center().y() + 0.5 - 4, 8, 8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_dot);
        painter.drawEllipse(mark);
        painter.setPen(ink);
        inner.setLeft(inner.left() + kChipIcon + kChipIconGap);
    }
    // Measured after the mark has taken its room; a chip squeezed below its hint cuts the label
    // with an ellipsis.
    const QString shown = QFontMetricsF(style.font()).elidedText(m_label, Qt::ElideRight, inner.width());
    painter.drawText(inner, (m_icon || m_dot ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter) | Qt::TextSingleLine, shown);
}

} // namespace controls
