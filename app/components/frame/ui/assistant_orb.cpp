/*
 * Paints the orb in layers: a radial glow, the glyph centred on it, then the badge when its flag
 * is on. Everything is derived from m_inputs at paint time, so setInputs() only stores the new
 * values and asks for a repaint. badgeRect() and badgeText() serve both the painting and outside
 * callers, which keeps the reported box equal to the drawn one.
 */
#include "app/components/frame/ui/assistant_orb.h"

#include "app/components/frame/state/frame_rules.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace frame {

namespace {

constexpr qreal kCircle = 34;
constexpr char32_t kAssistantGlyph = 0xE0B7;
constexpr int kGlyphSize = 20;
constexpr qreal kBadgeInset = 6;
constexpr qreal kBadgeMin = 16;
constexpr qreal kBadgePadX = 4;
constexpr qreal kBadgePadY = 1;
constexpr qreal kBadgeOutline = 1.5;
const QColor kBadgeFill(0xB0, 0x43, 0x2A);

// Built on first use and shared by measuring and drawing, so the box is sized for the very font
// that is painted.
const theme::TextStyle &badgeStyle()
{
    static const theme::TextStyle style{9.5, 700, 0, 1.0, QColor(Qt::white)};
    return style;
}

} // namespace

AssistantOrb::AssistantOrb(Inputs inputs, QWidget *parent) : QWidget(parent), m_inputs(inputs)
{
    setFixedSize(kSide, kSide);
    // Clicks pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AssistantOrb::setInputs(Inputs inputs)
{
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    update();
}

QString AssistantOrb::badgeText() const
{
    // The count does not decide whether the badge shows; with the flag on and a count of 0 it
    // reads "0".
    return orbBadgeText(m_inputs.count);
}

QRectF AssistantOrb::badgeRect() const
{
    if (!m_inputs.badge)
        return {};
    const QFontMetricsF metrics(badgeStyle().font(), this);
    // Line height 1.0: the box is the font's size tall, not its ascent plus descent.
    const qreal textHeight = badgeStyle().linePixels();
    // Text wider than 8 px (16 less the padding of 4 on both sides) widens the badge. For the
    // height, 9.5 + 2 = 11.5 stays below the minimum, so it is 16 and a short text sits in a
    // circle.
    const qreal w = std::max(kBadgeMin, metrics.horizontalAdvance(badgeText()) + 2 * kBadgePadX);
    const qreal h = std::max(kBadgeMin, textHeight + 2 * kBadgePadY);
    // The right edge stays at 48 - 6 = 42, so a wider badge grows to the left.
    return {kSide - kBadgeInset - w, kBadgeInset, w, h};
}

void AssistantOrb::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect());

    // (48 - 34) / 2 = 7, so the circle spans 7 to 41 on both axes.
    const QRectF circle((kSide - kCircle) / 2, (kSide - kCircle) / 2, kCircle, kCircle);
    // Centre at (-0.3, -0.4) in alignment units of the circle's box, radius 0.9 of its half side.
    const QPointF centre = circle.center() + QPointF(-0.3 * kCircle / 2, -0.4 * kCircle / 2);
    // The glow's centre falls at (18.9, 17.2), up and left of the middle, with a radius of 15.3.
    QRadialGradient glow(centre, 0.9 * kCircle / 2);
    glow.setColorAt(0.0, QColor::fromRgba(0x73F4A088));
    glow.setColorAt(0.6, QColor::fromRgba(0x1FE2725B));
    glow.setColorAt(1.0, QColor::fromRgba(0x00E2725B));
    // Past the radius the last stop goes on, and it is fully transparent, so the far side of the
    // circle fades to nothing.
    glow.setSpread(QGradient::PadSpread);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(circle);

    const qreal dpr = devicePixelRatioF();
    // Rendered for the screen's pixel ratio but placed in logical units, which keeps it sharp on
    // scaled displays.
    const QPixmap glyph = icons::pixmap(kAssistantGlyph, kGlyphSize, colors.accent, dpr);
    p.drawPixmap(QPointF((kSide - kGlyphSize) / 2.0, (kSide - kGlyphSize) / 2.0), glyph);

    if (!m_inputs.badge)
        return;
    const QRectF badge = badgeRect();
    const qreal radius = badge.height() / 2;
    p.setBrush(kBadgeFill);
    p.setPen(QPen(colors.surfaceRaised, kBadgeOutline));
    // The outline lies inside the box, as the box's border.
    const qreal half = kBadgeOutline / 2;
    // The radius shrinks with the box: for a badge 16 high the pen runs at 7.25, so its outer edge
    // still rounds at 8.
    p.drawRoundedRect(badge.adjusted(half, half, -half, -half), radius - half, radius - half);
    p.setFont(badgeStyle().font());
    p.setPen(badgeStyle().color);
    p.drawText(badge, Qt::AlignCenter, badgeText());
}

} // namespace frame
