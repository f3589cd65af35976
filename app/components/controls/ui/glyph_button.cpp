/*
 * Draws one centred glyph in a fixed square and layers its look: selected fill or hover tint, then
 * the pressable's own background, then the glyph. In tint mode an animation drives m_hoverness,
 * which both the fill and the glyph's colour read. In fill mode there is no animation, m_hoverness
 * stays 0 and the pressable shows hovering itself.
 */
#include "app/components/controls/ui/glyph_button.h"

#include "app/components/controls/ui/control_metrics.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace controls {

namespace {
constexpr qreal kTintOpacity = 0.06;
constexpr float kDisabledOpacity = 0.38f;
} // namespace

GlyphButton::GlyphButton(char32_t icon, int iconSize, const QString &tooltip, std::function<void()> onTap,
                         QWidget *parent)
    : Pressable(nullptr, parent), m_icon(icon), m_iconSize(iconSize)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Needs m_iconSize, since setBox() fixes the widget's size from sizeHint().
    setBox(Box{});
    setTooltip(tooltip);
    setOnTap(std::move(onTap));
}

void GlyphButton::setIcon(char32_t icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

void GlyphButton::setTooltip(const QString &tooltip)
{
    m_tooltip = tooltip;
    // Overwrites the label, so a different accessible name has to be set after the tooltip.
    setLabel(tooltip);
    setTooltipText(tooltip);
}

void GlyphButton::setBox(Box box)
{
    m_box = box;
    setCornerRadius(box.radius);
    setMinimumTarget(box.minimumSide);
    setFixedSize(sizeHint());
}

void GlyphButton::setHover(Hover hover)
{
    // m_tint exists exactly in tint mode, so this returns when the mode is unchanged.
    if ((hover == Hover::tint) == (m_tint != nullptr))
        return;
    if (hover == Hover::fill) {
        // Deleting the animation also drops the hover connection made below, whose context it is.
        delete m_tint;
        m_tint = nullptr;
        m_hoverness = 0;
        setHoverColor(std::nullopt);
        return;
    }
    // The tint replaces the pressable's fill; its focus outline stays.
    setHoverColor(QColor(Qt::transparent));
    m_tint = new QVariantAnimation(this);
    connect(m_tint, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_hoverness = v.toReal();
        update();
    });
    connect(this, &Pressable::hoveredChanged, m_tint, [this](bool hovered) {
        m_tint->stop();
        // Leaving halfway starts from the tint reached, not from the full one.
        m_tint->setStartValue(m_hoverness);
        m_tint->setEndValue(hovered ? 1.0 : 0.0);
        lifecycle::playOrSettle(*m_tint, theme::tokensOf(this).motion.hoverTint);
    });
}

void GlyphButton::setIconRole(QColor theme::AppColors::*role)
{
    m_iconRole = role;
    update();
}

void GlyphButton::setIconColor(std::optional<QColor> color)
{
    m_iconColor = std::move(color);
    update();
}

QSize GlyphButton::sizeHint() const
{
    // With padding 6 and minimum 32, an 18 px glyph needs 30 and gets 32; a 24 px one gets 36.
    const int side = std::max(m_box.minimumSide, m_iconSize + 2 * m_box.padding);
    return {side, side};
}

void GlyphButton::paintBackground(QPainter &painter)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QColor fill = Qt::transparent;
    if (isSelected()) {
        fill = colors.accentTint;
    } else if (m_hoverness > 0) {
        fill = colors.text;
        // Halfway in, the fill has an opacity of 0.06 × 0.5 = 0.03.
        fill.setAlphaF(kTintOpacity * m_hoverness);
    }
    if (fill.alpha() > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), cornerRadius(), cornerRadius());
    }
    Pressable::paintBackground(painter);
}

void GlyphButton::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QColor color = isSelected() ? colors.text : m_iconColor.value_or(colors.*m_iconRole);
    if (m_hoverness > 0)
        color = mixColor(color, colors.text, m_hoverness);
    // Comes after the hover mix, so the fading applies to the mixed colour too; multiplying keeps
    // a translucent colour's own alpha in proportion.
    if (!isEnabled())
        color.setAlphaF(color.alphaF() * kDisabledOpacity);
    QPainter p(this);
    paintBackground(p);
    overlay::drawGlyph(p, QRectF(rect()), m_icon, m_iconSize, color);
}

} // namespace controls
