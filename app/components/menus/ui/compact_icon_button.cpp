/*
 * Builds a square button that paints its icon over the base class's background, while the tap,
 * label and tooltip are handed to Pressable.
 */
#include "app/components/menus/ui/compact_icon_button.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"

#include <QPainter>

namespace menus {

namespace {
constexpr int kIconButtonPadding = 6;
constexpr int kIconButtonMin = 32;
} // namespace

CompactIconButton::CompactIconButton(char32_t icon, int iconSize, const QString &tooltip, std::function<void()> onTap,
                                     QWidget *parent)
    : Pressable(nullptr, parent), m_icon(icon), m_iconSize(iconSize)
{
    setObjectName(QStringLiteral("compactIconButton"));
    setLabel(tooltip);
    setTooltipText(tooltip);
    setCornerRadius(6);
    setMinimumTarget(kIconButtonMin);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnTap(std::move(onTap));
}

void CompactIconButton::setIconColor(std::optional<QColor> color)
{
    m_iconColor = std::move(color);
    update();
}

QSize CompactIconButton::sizeHint() const
{
    // A 20 px icon gives 32 (20 + 12), a 24 px one gives 36, and smaller icons stay at 32.
    const int side = std::max(kIconButtonMin, m_iconSize + 2 * kIconButtonPadding);
    return {side, side};
}

void CompactIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintBackground(p);
    // Looked up at each paint, so without a colour of its own the icon takes the current theme's.
    QColor color = m_iconColor.value_or(theme::appColorsOf(this).textSubtle);
    // Scales the alpha rather than replacing it, so a half-transparent colour drops to 0.19.
    if (!isEnabled())
        color.setAlphaF(color.alphaF() * 0.38f);
    const QPixmap glyph = icons::pixmap(m_icon, m_iconSize, color, devicePixelRatioF());
    // The target is in logical pixels and the source covers the whole pixmap, so the icon keeps
    // its size at any pixel ratio.
    p.drawPixmap(QRectF((width() - m_iconSize) / 2.0, (height() - m_iconSize) / 2.0, m_iconSize, m_iconSize), glyph,
                 QRectF(glyph.rect()));
}

} // namespace menus
