/*
 * Lays out icon segments of equal width on the shared track and fixes the control's size to fit
 * them. Segment width and height follow the compact flag, and the size hint, thumb and segment
 * rectangles derive from them, so a compact change has to resize, place and repaint together.
 */
#include "app/components/controls/ui/view_mode_toggle.h"

#include "app/components/controls/ui/control_metrics.h"
#include "app/components/overlay/ui/glyphs.h"

#include <QPainter>

namespace controls {
namespace {

class IconSegment final : public Segment {
public:
    IconSegment(const IconSegmentItem &item, QWidget *parent) : Segment(parent), m_item(item)
    {
        setLabel(item.label);
        setTooltipText(item.label, kSegmentTooltipDelay);
    }

protected:
    void paintContent(QPainter &painter, const QColor &color) override
    {
        // Asked at paint time, so a change of layout direction shows at the next repaint.
        const bool mirrored = m_item.mirrorInRightToLeft && layoutDirection() == Qt::RightToLeft;
        overlay::drawGlyph(painter, QRectF(rect()), m_item.glyph, kSegmentIcon, color, mirrored);
    }

private:
    IconSegmentItem m_item;
};

} // namespace

ViewModeToggle::ViewModeToggle(QList<IconSegmentItem> items, const QVariant &value, const QString &accessibleLabel,
                               QWidget *parent)
    : SegmentedTrack(accessibleLabel, value, parent)
{
    for (const IconSegmentItem &item : items)
        addSegment(new IconSegment(item, this), item.value);
    // Has to follow the loop: the hint multiplies by count(), which is 0 until segments are added.
    setFixedSize(sizeHint());
}

ViewModeToggle *ViewModeToggle::listGrid(bool grid, std::function<void(bool)> onChanged, QWidget *parent)
{
    auto *toggle = new ViewModeToggle(
        {{false, kGlyphListView, QStringLiteral("List view"), true}, {true, kGlyphGridView, QStringLiteral("Grid view"), false}},
        grid, QStringLiteral("View mode"), parent);
    // An empty handler isn't wrapped: the wrapper would count as set, and select() would then call
    // an empty std::function, which throws.
    if (onChanged)
        toggle->setOnChanged([onChanged = std::move(onChanged)](const QVariant &v) { onChanged(v.toBool()); });
    return toggle;
}

int ViewModeToggle::segmentWidth() const { return isCompact() ? kCompactIconSegment : kRegularIconSegment; }

int ViewModeToggle::controlHeight() const { return isCompact() ? kCompactControlHeight : kRegularControlHeight; }

QSize ViewModeToggle::sizeHint() const
{
    return {count() * segmentWidth() + 2 * kTrackPadding, controlHeight()};
}

QRectF ViewModeToggle::thumbRectAt(qreal position) const
{
    // A fractional position lands between segments: at 0.5 with 34 px segments the thumb starts 17
    // px after the padding. Whole positions match segmentRect(), so the resting thumb lies exactly
    // under its segment.
    return {position * segmentWidth() + kTrackPadding, qreal(kTrackPadding), qreal(segmentWidth()),
            qreal(height() - 2 * kTrackPadding)};
}

QRect ViewModeToggle::segmentRect(int index) const
{
    return {index * segmentWidth() + kTrackPadding, kTrackPadding, segmentWidth(), height() - 2 * kTrackPadding};
}

void ViewModeToggle::compactChanged()
{
    // Resized first, because segmentRect() reads height(); placed before that, the segments would
    // keep the old height.
    setFixedSize(sizeHint());
    placeSegments();
    update();
}

} // namespace controls
