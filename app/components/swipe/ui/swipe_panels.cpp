/*
 * Splits the row's rectangle evenly between the actions it is given and hands each share to one
 * helper, which fills it and draws an icon over a one-line label. Nothing is kept between calls:
 * both scales and the pixel ratio come from the caller, so a new scale shows only once the caller
 * paints again.
 */
#include "app/components/swipe/ui/swipe_panels.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/text_block.h"

#include <QPainter>

namespace swipe {
namespace {

constexpr qreal kPanelPadding = 24;
constexpr int kIconSize = 24;
constexpr qreal kIconLabelGap = 4;

theme::TextStyle panelLabelStyle(const QColor &color)
{
    theme::TextStyle style;
    style.size = 12;
    style.weight = 500;
    style.letterSpacing = 0.5;
    style.color = color;
    return style;
}

void paintPanel(QPainter &painter, const QRectF &panel, const RowSwipeAction &action, bool atStart,
                qreal scale, qreal devicePixelRatio)
{
    painter.fillRect(panel, action.background);
    // A panel narrower than its two paddings, say 40 px, would leave 40 - 48 = -8 for the label,
    // so the width is held at 0.
    const theme::TextBlock label(action.label, panelLabelStyle(action.foreground),
                                 std::max<qreal>(0, panel.width() - 2 * kPanelPadding), 1, false);
    // The content is at least as wide as the icon; a shorter label is then centred under it.
    const qreal contentWidth = std::max<qreal>(kIconSize, label.size().width());
    const qreal contentHeight = kIconSize + kIconLabelGap + label.size().height();
    // In a 200 px panel at x = 0 with a 60 px label, the start content begins at 24 and the end
    // content at 200 - 24 - 60 = 116.
    const qreal left = atStart ? panel.left() + kPanelPadding : panel.right() - kPanelPadding - contentWidth;
    const QRectF content(left, panel.center().y() - contentHeight / 2, contentWidth, contentHeight);

    painter.save();
    painter.setClipRect(panel);
    // The origin moves to the content's centre and back around the scaling, so icon and label grow
    // in place; otherwise they would also drift away from the painter's origin.
    painter.translate(content.center());
    painter.scale(scale, scale);
    painter.translate(-content.center());
    const QPixmap glyph = icons::pixmap(action.icon, kIconSize, action.foreground, devicePixelRatio);
    painter.drawPixmap(QRectF(content.center().x() - kIconSize / 2.0, content.top(), kIconSize, kIconSize),
                       glyph, QRectF(glyph.rect()));
    label.draw(painter, QPointF(content.left(), content.top() + kIconSize + kIconLabelGap), contentWidth,
               Qt::AlignHCenter);
    painter.restore();
}

} // namespace

void paintSwipePanels(QPainter &painter, const QRectF &row, const RowSwipeAction *start,
                      const RowSwipeAction *end, qreal startScale, qreal endScale,
                      qreal devicePixelRatio)
{
    const int count = int(start != nullptr) + int(end != nullptr);
    if (count == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(row, Qt::IntersectClip);
    // Two actions on a 320 px row get 160 px each; a single one gets all 320.
    const qreal share = row.width() / count;
    qreal x = row.left();
    if (start) {
        paintPanel(painter, QRectF(x, row.top(), share, row.height()), *start, true, startScale, devicePixelRatio);
        x += share;
    }
    if (end)
        paintPanel(painter, QRectF(x, row.top(), share, row.height()), *end, false, endScale, devicePixelRatio);
    painter.restore();
}

} // namespace swipe
