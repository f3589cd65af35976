/*
 * Paints the square and round cells of choice grids and connects the tappable ones to their
 * callbacks. Both selectable kinds share one setup step and paint in the same order: fill,
 * selection outline, the pressable's background, then the glyph if there is one. Theme colours are
 * looked up at each paint, whereas the accent, plain and swatch colours are fixed at construction.
 * The add cell is a plain widget that only draws.
 */
#include "app/components/controls/ui/choice_tiles.h"

#include "app/components/controls/ui/control_metrics.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/theme/ui/app_colors.h"

#include <QPainter>

namespace controls {
namespace {

void setUpCell(interaction::Pressable &cell, int side, qreal radius, bool selected, std::function<void()> onTap)
{
    cell.setMinimumTarget(side);
    cell.setFixedSize(side, side);
    cell.setCornerRadius(radius);
    cell.setSelected(selected);
    cell.setOnTap(std::move(onTap));
}

// An outline inside the box, so the cell keeps its size.
void strokeInside(QPainter &painter, const QRectF &box, const QColor &color, qreal width, qreal radius)
{
    // A pen is centred on its path, so the path moves in by half the width and its corners shrink
    // as much: width 2 and radius 8 give a path 1 px in with corners of 7, whose outer edge meets
    // the box.
    const qreal half = width / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width));
    painter.drawRoundedRect(box.adjusted(half, half, -half, -half), radius - half, radius - half);
}

} // namespace

IconChoiceTile::IconChoiceTile(std::optional<char32_t> icon, bool selected, const QColor &accent,
                               std::optional<QColor> plain, std::function<void()> onTap, QWidget *parent)
    : Pressable(nullptr, parent), m_icon(icon), m_accent(accent), m_plain(std::move(plain))
{
    setUpCell(*this, kIconTileSide, kIconTileRadius, selected, std::move(onTap));
    // Only the empty choice is labelled here; a tile with an icon gets no label from this
    // constructor.
    if (!icon)
        setLabel(QStringLiteral("No icon"));
}

void IconChoiceTile::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    painter.setPen(Qt::NoPen);
    if (isSelected()) {
        QColor fill = m_accent;
        fill.setAlphaF(0.15f);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, kIconTileRadius, kIconTileRadius);
        strokeInside(painter, box, m_accent, kChoiceOutline, kIconTileRadius);
    } else {
        painter.setBrush(colors.backgroundSunken);
        painter.drawRoundedRect(box, kIconTileRadius, kIconTileRadius);
    }
    paintBackground(painter);
    // Selected, the accent overrides `plain`, which itself only replaces the muted text colour.
    overlay::drawGlyph(painter, box, m_icon.value_or(kGlyphNone), kIconTileGlyph, isSelected() ? m_accent : m_plain.value_or(colors.textMuted));
}

ColorChoiceSwatch::ColorChoiceSwatch(std::optional<QColor> color, bool selected, std::optional<QColor> glyphColor,
                                     std::function<void()> onTap, QWidget *parent)
    : Pressable(nullptr, parent), m_color(std::move(color)), m_glyphColor(std::move(glyphColor))
{
    // Half the side as corner radius rounds the square cell to the swatch's circle.
    setUpCell(*this, kSwatchDiameter, kSwatchDiameter / 2.0, selected, std::move(onTap));
    if (!m_color)
        setLabel(QStringLiteral("No colour"));
}

void ColorChoiceSwatch::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const qreal radius = box.width() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color.value_or(colors.backgroundSunken));
    painter.drawEllipse(box);
    // strokeInside() takes 1 px off each side and off the radius: a 30 px path with corners of 15,
    // still a circle.
    if (isSelected())
        strokeInside(painter, box, m_color ? colors.text : kDefaultCardAccent, kChoiceOutline, radius);
    paintBackground(painter);
    if (!m_color)
        overlay::drawGlyph(painter, box, kGlyphNone, kSwatchGlyph, m_glyphColor.value_or(colors.textMuted));
}

// A plain QWidget ignores mouse presses, so they pass on to the parent.
AddTile::AddTile(QWidget *parent) : QWidget(parent) { setFixedSize(kAddTileSide, kAddTileSide); }

void AddTile::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    strokeInside(painter, box, colors.border, 1, kAddTileRadius);
    overlay::drawGlyph(painter, box, kGlyphAdd, kAddTileGlyph, colors.textSubtle);
}

} // namespace controls
