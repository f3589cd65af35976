/*
 * Draws an on/off switch, both as a checkable button and for lists that paint their own. The
 * widget leaves checked state and input to QAbstractButton and passes its state to paintSwitch,
 * which does all the drawing from the theme found through the context widget. Track size and thumb
 * positions come from the same constants, so widget and list switches match.
 */
#include "app/components/theme/ui/switch_widget.h"

#include "app/components/theme/ui/theme.h"

#include <QPainter>

namespace theme {

namespace {
constexpr int kTrackWidth = 52;
constexpr int kTrackHeight = 32;
constexpr int kThumbOn = 24;
constexpr int kThumbOff = 16;
constexpr qreal kOutlineWidth = 2;
// The focus glow around the thumb.
constexpr qreal kFocusHaloRadius = 20;
} // namespace

Switch::Switch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Fixed both ways, so layouts keep the widget at its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Switch::sizeHint() const
{
    return {kTrackWidth, kTrackHeight};
}

bool Switch::hitButton(const QPoint &pos) const
{
    // The whole rectangle takes clicks, including the corners outside the rounded track.
    return rect().contains(pos);
}

void Switch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Set before paintSwitch, whose save() keeps the opacity, so track, outline and thumb all fade
    // together.
    if (!isEnabled())
        p.setOpacity(0.38);
    paintSwitch(p, QRectF(rect()), isChecked(), hasFocus(), this);
}

QSize Switch::trackSize()
{
    return {kTrackWidth, kTrackHeight};
}

void Switch::paintSwitch(QPainter &p, const QRectF &area, bool on, bool focused, const QWidget *context)
{
    const Theme *t = themeOf(context);
    // Without a theme the light look is used, and the focus glow below is skipped because its
    // colour comes from the theme itself.
    const SwitchLook &look = (t ? *t : buildLightTheme()).switchLook;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Centres the track: in a 60 by 40 area it moves 4 px right and 4 px down. A smaller area
    // gives negative offsets, and the track overhangs it evenly.
    const QRectF track = QRectF(0, 0, kTrackWidth, kTrackHeight)
                             .translated(area.left() + (area.width() - kTrackWidth) / 2.0,
                                         area.top() + (area.height() - kTrackHeight) / 2.0);
    const std::optional<QColor> outline = on ? look.outlineOn : look.outlineOff;
    if (outline) {
        p.setPen(QPen(*outline, kOutlineWidth));
        // A pen straddles its path, so the path moves in by half the 2 px stroke. The outline then
        // ends exactly at the edge of the 52 by 32 track.
        const QRectF inner = track.adjusted(kOutlineWidth / 2, kOutlineWidth / 2, -kOutlineWidth / 2,
                                            -kOutlineWidth / 2);
        p.setBrush(on ? look.trackOn : look.trackOff);
        p.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(on ? look.trackOn : look.trackOff);
        p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    }

    const qreal d = on ? kThumbOn : kThumbOff;
    // The gap above the thumb is also its gap to the side. On: 24 px wide, inset 4, x is 52 - 4 -
    // 24 = 24 from the track's left. Off: 16 px wide, inset 8, x is 8.
    const qreal inset = (kTrackHeight - d) / 2.0;
    const qreal x = on ? track.right() - inset - d : track.left() + inset;
    p.setPen(Qt::NoPen);
    if (focused && t) {
        p.setBrush(t->focusColor);
        // Painted before the thumb, which then covers its middle and leaves a ring.
        p.drawEllipse(QPointF(x + d / 2, track.center().y()), kFocusHaloRadius, kFocusHaloRadius);
    }
    p.setBrush(on ? look.thumbOn : look.thumbOff);
    p.drawEllipse(QRectF(x, track.top() + inset, d, d));
    p.restore();
}

} // namespace theme
