/*
 * Lays out text segments of equal width inside a padded track and draws their labels. The
 * constructor gives the base track one segment per item with its value. inner() is the shared base
 * of the geometry: thumbRectAt() and segmentRect() both divide it by the count, which keeps the
 * thumb and the segments in line.
 */
#include "app/components/controls/ui/segmented_control.h"

#include "app/components/controls/state/segment_layout.h"
#include "app/components/controls/ui/control_metrics.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace controls {
namespace {

class TextSegment final : public Segment {
public:
    TextSegment(const QString &label, QWidget *parent) : Segment(parent), m_label(label) { setLabel(label); }

    [[nodiscard]] qreal labelWidth() const
    {
        // The full label, before any eliding, so that sizeHint() can ask for enough room.
        return QFontMetricsF(segmentLabelStyle().font()).horizontalAdvance(m_label);
    }

protected:
    void paintContent(QPainter &painter, const QColor &color) override
    {
        const theme::TextStyle style = segmentLabelStyle();
        const QFont font = style.font();
        const QFontMetricsF metrics(font);
        const QRectF box = QRectF(rect()).adjusted(kTextSegmentPadding, 0, -kTextSegmentPadding, 0);
        // Cut to the padded width, since the control can be narrower than its hint.
        const QString shown = metrics.elidedText(m_label, Qt::ElideRight, box.width());
        painter.setFont(font);
        painter.setPen(color);
        // One line of the role's height, centred in the segment.
        const qreal line = style.linePixels();
        const QRectF lineBox(box.left(), box.center().y() - line / 2, box.width(), line);
        painter.drawText(lineBox, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }

private:
    QString m_label;
};

} // namespace

SegmentedControl::SegmentedControl(QList<TextSegmentItem> items, const QVariant &value,
                                   const QString &accessibleLabel, QWidget *parent)
    : SegmentedTrack(accessibleLabel, value, parent), m_items(std::move(items))
{
    // Only TextSegment objects are added here; the static_cast in sizeHint() relies on that.
    for (const TextSegmentItem &item : m_items)
        addSegment(new TextSegment(item.label, this), item.value);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(controlHeight());
}

int SegmentedControl::controlHeight() const { return isCompact() ? kCompactControlHeight : kRegularControlHeight; }

QSize SegmentedControl::sizeHint() const
{
    qreal widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, static_cast<const TextSegment *>(segment(i))->labelWidth());
    // Each segment gets room for the widest label, rounded up so that a fraction of a pixel
    // doesn't elide it: 51.3 becomes 52 plus the padding.
    const int each = int(std::ceil(widest)) + 2 * kTextSegmentPadding;
    return {count() * each + 2 * kTrackPadding, controlHeight()};
}

// Leaves the labels out, so a layout may squeeze the control until they are elided.
QSize SegmentedControl::minimumSizeHint() const { return {2 * kTrackPadding + count() * 2 * kTextSegmentPadding, controlHeight()}; }

QRectF SegmentedControl::inner() const
{
    return QRectF(rect()).adjusted(kTrackPadding, kTrackPadding, -kTrackPadding, -kTrackPadding);
}

QRectF SegmentedControl::thumbRectAt(qreal position) const
{
    const QRectF box = inner();
    // At least 1, so a control with no items doesn't divide by zero.
    const int n = std::max(1, count());
    const qreal thumbWidth = box.width() / n;
    const qreal left = box.left() + alignedOffset(segmentAlignment(position, n), box.width(), thumbWidth);
    return {left, box.top(), thumbWidth, box.height()};
}

QRect SegmentedControl::segmentRect(int index) const
{
    const QRectF box = inner();
    const qreal each = box.width() / std::max(1, count());
    // Both edges are rounded, not the width, so neighbours share an edge. Three segments over 100
    // px from 0 have edges 0, 33, 67 and 100, giving widths of 33, 34 and 33 with no gap.
    const int left = int(std::round(box.left() + index * each));
    const int right = int(std::round(box.left() + (index + 1) * each));
    return {left, int(box.top()), right - left, int(box.height())};
}

void SegmentedControl::compactChanged()
{
    // The height comes first, because the segment geometry is worked out from the widget's current
    // rect.
    setFixedHeight(controlHeight());
    placeSegments();
    update();
}

} // namespace controls
