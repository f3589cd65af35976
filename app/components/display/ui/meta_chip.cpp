/*
 * Measures and paints label chips from a plain description of their look, both for the chip widget
 * and for callers that paint into a box of their own. The size and the painting come from the same
 * metrics, the same choice of mark and the same label style, so a box of the measured size has
 * room for the label. A change to the spacing in one must be matched in the other.
 */
#include "app/components/display/ui/meta_chip.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/structure/ui/tabular_count.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace display {

namespace {

struct ChipMetrics {
    int paddingX;
    int paddingY;
    int icon;
    int dot;
    int gap;
    qreal textSize;
};

// Anything other than the badge density gets the roomier set.
ChipMetrics metricsOf(models::MetaChipDensity density)
{
    if (density == models::MetaChipDensity::badge)
        return {6, 2, 12, 6, 4, 11};
    return {8, 4, 14, 8, 6, 12};
}

// The one source of the label's font for measuring and painting, with tabular figures or without.
theme::TextStyle labelStyle(const MetaChipLook &look)
{
    return theme::TextStyle{metricsOf(look.density).textSize, 500, 0, 1.2, {}};
}

QFont labelFont(const MetaChipLook &look)
{
    return labelStyle(look).font();
}

qreal labelWidth(const MetaChipLook &look)
{
    // Qt 6.4 has no tabular digits of its own: each figure gets the widest one's cell.
    if (look.tabularFigures)
        return structure::tabularWidth(look.label, labelStyle(look));
    return QFontMetricsF(labelFont(look)).horizontalAdvance(look.label);
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace

// An icon wins over a dot, and a dot needs a colour. The painting relies on this when it reads the
// colour for a dot without checking it again.
MetaChipMark metaChipMark(const MetaChipLook &look)
{
    if (look.icon)
        return MetaChipMark::icon;
    if (look.color && look.dot)
        return MetaChipMark::dot;
    return MetaChipMark::none;
}

MetaChip::MetaChip(MetaChipLook look, QWidget *parent) : QWidget(parent), m_look(std::move(look))
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(m_look.label);
}

// A new label, mark or density can change the size, so the layout is told as well as the painting.
void MetaChip::setLook(MetaChipLook look)
{
    m_look = std::move(look);
    setAccessibleName(m_look.label);
    updateGeometry();
    update();
}

QSize metaChipSize(const MetaChipLook &look)
{
    const ChipMetrics m = metricsOf(look.density);
    const QFontMetricsF metrics(labelFont(look));
    int mark = 0;
    switch (metaChipMark(look)) {
    case MetaChipMark::icon: mark = m.icon + m.gap; break;
    case MetaChipMark::dot: mark = m.dot + m.gap; break;
    case MetaChipMark::none: break;
    }
    // A badge with an icon and a label 30.4 wide comes to 2 * 6 + (12 + 4) + 31 = 59. Rounding up
    // keeps a label from being cut in a box of its natural size.
    const int width = 2 * m.paddingX + mark + int(std::ceil(labelWidth(look)));
    // The taller of icon and text decides, and the icon's size counts even when there is none, so
    // chips of one density and font keep the same height with or without a mark.
    const int height = 2 * m.paddingY + std::max(m.icon, int(std::ceil(metrics.height())));
    return {width, height};
}

QSize MetaChip::sizeHint() const
{
    return metaChipSize(m_look);
}

QSize MetaChip::minimumSizeHint() const
{
    // The label may shrink to its ellipsis.
    const ChipMetrics m = metricsOf(m_look.density);
    // For a badge the least width is 2 * 6 + 12 = 24; the height does not shrink.
    return {2 * m.paddingX + m.icon, sizeHint().height()};
}

void paintMetaChip(QPainter &p, const QRectF &box, const MetaChipLook &look, const QColor &textColor,
                   const QColor &mutedColor, qreal devicePixelRatio)
{
    const ChipMetrics m = metricsOf(look.density);
    const QColor background = look.color ? withAlpha(*look.color, 0.14) : withAlpha(textColor, 0.06);
    const QColor foreground = look.color ? textColor : mutedColor;
    // The painter may belong to a caller in the middle of its own drawing, so its pen, brush, font
    // and hints are put back at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    qreal x = box.left() + m.paddingX;
    const qreal middle = box.center().y();
    switch (metaChipMark(look)) {
    case MetaChipMark::icon:
        p.drawPixmap(QPointF(x, middle - m.icon / 2.0), icons::pixmap(look.icon, m.icon, foreground, devicePixelRatio));
        // Each mark moves x on by its own width and the gap, the same sum that metaChipSize()
        // counts, so the label starts right after it.
        x += m.icon + m.gap;
        break;
    case MetaChipMark::dot:
        p.setBrush(*look.color);
        p.drawEllipse(QPointF(x + m.dot / 2.0, middle), m.dot / 2.0, m.dot / 2.0);
        x += m.dot + m.gap;
        break;
    case MetaChipMark::none:
        break;
    }
    if (look.tabularFigures) {
        const theme::TextStyle style = labelStyle(look).withColor(foreground);
        structure::drawTabular(p, QPointF(x, middle - style.linePixels() / 2), look.label, style);
        // This branch returns early and so needs its own restore() to match the save() above.
        p.restore();
        return;
    }
    const QFont font = labelFont(look);
    p.setFont(font);
    p.setPen(foreground);
    // The label gets what is left between the mark and the right padding. In a box too narrow for
    // both, the width stops at 0 instead of turning negative.
    const QRectF text(x, box.top(), std::max<qreal>(0, box.right() - x - m.paddingX), box.height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetricsF(font).elidedText(look.label, Qt::ElideRight, text.width()));
    p.restore();
}

void MetaChip::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    paintMetaChip(p, QRectF(rect()), m_look, colors.text, colors.textMuted, devicePixelRatioF());
}

} // namespace display
