/*
 * Draws one button in two looks, picked at construction: flat at 28 px, or a 36 px card with a
 * shadow. The style decides the widget's size, the box painted in, the corner radius and the glyph
 * size, so sizeHint() and paintEvent() have to agree on the room around the card. Hover and press
 * add a fill over that box, and a click runs the callback.
 */
#include "app/components/title_bar/ui/expand_sidebar_button.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/title_bar/ui/sidebar_button_look.h"

#include <QPainter>
#include <QPainterPath>

namespace title_bar {

ExpandSidebarButton::ExpandSidebarButton(ExpandButtonStyle style, std::function<void()> onTap,
                                         QWidget *parent)
    : QAbstractButton(parent), m_style(style), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("expandSidebar"));
    setToolTip(QStringLiteral("Expand sidebar (Ctrl+B)"));
    setAccessibleName(QStringLiteral("Expand sidebar"));
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    // An empty std::function throws when called, so a button made without a callback does nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
}

QSize ExpandSidebarButton::sizeHint() const
{
    if (m_style == ExpandButtonStyle::floating) {
        // The shadow has to fall inside the widget or it would be clipped: 36 + 2 * 8 gives a side
        // of 52.
        const int side = kFloatingCardSide + 2 * kFloatingShadowRoom;
        return QSize(side, side);
    }
    return QSize(kSidebarButtonSide, kSidebarButtonSide);
}

void ExpandSidebarButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ExpandSidebarButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ExpandSidebarButton::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const theme::Radii &radii = theme::tokensOf(this).radii;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool floating = m_style == ExpandButtonStyle::floating;
    const QRectF box = floating ? QRectF(kFloatingShadowRoom, kFloatingShadowRoom, kFloatingCardSide,
                                         kFloatingCardSide)
                                : QRectF(rect());
    const qreal radius = floating ? radii.medium : radii.small;
    // Painted back to front, as each layer covers the one before: shadow, card, hover or pressed
    // fill, glyph.
    if (floating) {
        overlay::paintShadows(p, box, radius, colors.shadowSmall);
        QPainterPath card;
        card.addRoundedRect(box, radius, radius);
        p.fillPath(card, colors.surface);
    }
    if (isDown() || m_hovered) {
        QPainterPath fill;
        fill.addRoundedRect(box, radius, radius);
        p.fillPath(fill, isDown() ? colors.pressedOverlay : colors.hoverOverlay);
    }
    paintSidebarGlyph(p, *this, icons::glyphs::expandSidebar, floating ? kFloatingGlyph : kSidebarGlyph,
                      box, m_hovered ? colors.text : colors.textMuted);
}

} // namespace title_bar
