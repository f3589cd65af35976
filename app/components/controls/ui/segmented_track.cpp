/*
 * Runs the selection, the sliding thumb and the colour fade of a segmented control. Taps and arrow
 * keys both end in select(), which reports the pick but leaves the value and index alone;
 * setValue() is what moves them and starts the animations. Geometry comes from the subclass
 * through segmentRect() and thumbRectAt(), so segments are added from the subclass's constructor,
 * when those overrides are in force. The compact flag is read at construction, then again on show
 * and whenever the watched window is resized.
 */
#include "app/components/controls/ui/segmented_track.h"

#include "app/components/controls/state/segment_layout.h"
#include "app/components/controls/ui/control_metrics.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace controls {

Segment::Segment(QWidget *parent) : Pressable(nullptr, parent), m_motion(new QVariantAnimation(this))
{
    // The control holds the focus; its segments are only tapped.
    setFocusPolicy(Qt::NoFocus);
    setCornerRadius(kSegmentRadius);
    setMinimumTarget(0);
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_selectedness = v.toReal();
        update();
    });
}

// The selected flag changes at once; only the colour fades behind it.
void Segment::showSelected(bool selected, bool animate)
{
    setSelected(selected);
    // Stopped first, so a fade still running can't write over the value set below.
    m_motion->stop();
    if (!animate) {
        m_selectedness = selected ? 1 : 0;
        update();
        return;
    }
    // Starts from the blend now on screen: deselected at 0.4 on the way up, the segment runs from
    // 0.4 down to 0 without a jump.
    m_motion->setStartValue(m_selectedness);
    m_motion->setEndValue(selected ? 1.0 : 0.0);
    lifecycle::playOrSettle(*m_motion, theme::tokensOf(this).motion.selection);
}

void Segment::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    const theme::AppColors colors = theme::appColorsOf(this);
    paintContent(painter, mixColor(colors.textSubtle, colors.text, m_selectedness));
}

SegmentedTrack::SegmentedTrack(const QString &accessibleLabel, const QVariant &value, QWidget *parent)
    : QWidget(parent), m_value(value), m_thumbMotion(new QVariantAnimation(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(accessibleLabel);
    // Stored without calling compactChanged(), whose override isn't reachable from here; subclass
    // constructors can already read isCompact().
    m_compact = overlay::isCompactWidth(this);
    connect(m_thumbMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_thumbPosition = v.toReal();
        update();
    });
}

void SegmentedTrack::addSegment(Segment *segment, const QVariant &value)
{
    m_values.append(value);
    m_segments.append(segment);
    const int index = int(m_segments.size()) - 1;
    segment->setOnTap([this, index] { select(m_values.value(index)); });
    // Worked out again on each add, because the starting value may belong to a segment still to
    // come. With B current out of A and B, the index is 0 after A and becomes 1 after B, without
    // animation.
    m_index = currentSegmentIndex(m_values, m_value);
    m_thumbPosition = m_index;
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i]->showSelected(i == m_index, false);
    placeSegments();
}

void SegmentedTrack::setValue(const QVariant &value)
{
    // Stored before the early return, since a new value can map to the same index. An unknown
    // value rests on segment 0, yet tapping that segment still differs from m_value and reaches
    // the handler.
    m_value = value;
    const int index = currentSegmentIndex(m_values, value);
    if (index == m_index)
        return;
    m_index = index;
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i]->showSelected(i == m_index, true);
    m_thumbMotion->stop();
    // Leaves from the drawn position, not the old index: sent back to 0 while passing 0.6, the
    // thumb turns round there.
    m_thumbMotion->setStartValue(m_thumbPosition);
    m_thumbMotion->setEndValue(qreal(m_index));
    lifecycle::playOrSettle(*m_thumbMotion, theme::tokensOf(this).motion.selection);
    update();
}

void SegmentedTrack::select(const QVariant &value)
{
    if (value == m_value || !m_values.contains(value))
        return;
    interaction::haptics::selectionClick();
    if (m_onChanged) {
        // Calling the copy keeps the function alive even if m_onChanged is replaced or destroyed
        // meanwhile. No member is used after the call, and none may be added there, as the control
        // may be gone.
        auto onChanged = m_onChanged; // the handler may rebuild the control's owner
        onChanged(value);
    }
}

void SegmentedTrack::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.backgroundSunken);
    painter.drawRoundedRect(track, kTrackRadius, kTrackRadius);
    // The segments are child widgets, so Qt paints them after this and their content lies over the
    // thumb. An empty track draws no thumb.
    if (!m_segments.isEmpty()) {
        // The outline's half width inside the thumb, so its 1 px stays sharp.
        const QRectF thumb = thumbRect().adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(colors.surface);
        painter.setPen(QPen(colors.borderStrong, 1));
        painter.drawRoundedRect(thumb, kSegmentRadius, kSegmentRadius);
    }
    if (const auto outline = interaction::focusOutlineDecoration(this, hasFocus(), kTrackRadius))
        interaction::paintOutline(painter, track, *outline);
}

void SegmentedTrack::keyPressEvent(QKeyEvent *event)
{
    // Key presses come on key-down and on auto-repeat alike; releases never reach here.
    const int key = event->key();
    // The keypad modifier is masked out because arrow keys can carry it; with Shift, Ctrl or
    // another modifier the key isn't taken.
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && !(event->modifiers() & ~Qt::KeypadModifier)) {
        // Counts from the index last set, so repeated presses aim at the same neighbour until
        // setValue() brings the new one. At index 0, Left gives -1 and falls through to ignore().
        const int target = m_index + (key == Qt::Key_Left ? -1 : 1);
        if (target >= 0 && target < m_values.size()) {
            event->accept();
            select(m_values[target]);
            return;
        }
    }
    // At either end, and for every other key, the key goes on to the next handler.
    event->ignore();
}

void SegmentedTrack::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSegments();
}

void SegmentedTrack::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The control may have been moved to another window since it was built, so the filter is moved
    // before the width is read again.
    followWindow();
    refreshCompact();
}

void SegmentedTrack::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void SegmentedTrack::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

bool SegmentedTrack::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        refreshCompact();
    // Only listens: false lets the window handle its own events.
    return false;
}

void SegmentedTrack::followWindow()
{
    QWidget *top = window();
    // A control that is itself the window watches nothing. The QPointer turns null when the old
    // window is deleted, so the removal below is then skipped.
    if (top == this || top == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = top;
    top->installEventFilter(this);
}

void SegmentedTrack::refreshCompact()
{
    const bool compact = overlay::isCompactWidth(this);
    if (compact == m_compact)
        return;
    // Set before the hook, because overrides read isCompact() to work out their sizes.
    m_compact = compact;
    compactChanged();
}

void SegmentedTrack::placeSegments()
{
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setGeometry(segmentRect(i));
}

} // namespace controls
