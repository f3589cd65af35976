/*
 * Paints a caption button by hand: a background for the hovered or pressed state, then a line
 * glyph for its kind. Painting reads the stored kind and hover flag, so whatever changes them also
 * calls update(). The pressed state comes from QAbstractButton, and the theme's colours are looked
 * up anew at each paint.
 */
#include "app/components/title_bar/ui/caption_button.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/components/title_bar/ui/title_bar_metrics.h"

#include <QPainter>
#include <QPainterPath>

namespace title_bar {

namespace {

// The window systems' own close red, the same in light and dark.
const QColor kCloseHover(0xC4, 0x2B, 0x1C);
// Alpha 0xE6 is 230 of 255, about 90% opaque, so the pressed red lets a little of the background
// through.
const QColor kClosePressed(0xC4, 0x2B, 0x1C, 0xE6);

QString accessibleNameOf(CaptionKind kind)
{
    switch (kind) {
    case CaptionKind::minimize: return QStringLiteral("Minimize");
    case CaptionKind::maximize: return QStringLiteral("Maximize");
    case CaptionKind::restore: return QStringLiteral("Restore");
    case CaptionKind::close: return QStringLiteral("Close");
    }
    return {};
}

} // namespace

CaptionButton::CaptionButton(CaptionKind kind, QWidget *parent) : QAbstractButton(parent), m_kind(kind)
{
    // Neither a click nor Tab moves the keyboard focus here from the widget that has it.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setAccessibleName(accessibleNameOf(kind));
    setToolTip(accessibleNameOf(kind));
}

void CaptionButton::setKind(CaptionKind kind)
{
    // The name, tool tip and glyph must change together, as when maximize turns into restore; an
    // unchanged kind costs no repaint.
    if (kind == m_kind)
        return;
    m_kind = kind;
    setAccessibleName(accessibleNameOf(kind));
    setToolTip(accessibleNameOf(kind));
    update();
}

QSize CaptionButton::sizeHint() const
{
    return QSize(kCaptionButtonWidth, kTitleBarHeight);
}

void CaptionButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CaptionButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CaptionButton::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    const bool close = m_kind == CaptionKind::close;
    const bool pressed = isDown();
    QColor ink = colors.text;
    // Pressed is tested ahead of hovered because both usually hold during a click. Only close
    // swaps the ink, to white, for contrast with its red.
    if (close && (m_hovered || pressed)) {
        p.fillRect(rect(), pressed ? kClosePressed : kCloseHover);
        ink = Qt::white;
    } else if (pressed) {
        p.fillRect(rect(), colors.pressedOverlay);
    } else if (m_hovered) {
        p.fillRect(rect(), colors.hoverOverlay);
    }

    // A 1 px line on whole pixels: the box's edges sit on pixel centres.
    const int side = kCaptionGlyph;
    // The integer division comes before the 0.5 is added, so an odd remainder can't shift the line
    // off a pixel centre. For a width of 46 and a side of 10, x0 is 18.5 and x1 is 27.5, covering
    // columns 18 to 27.
    const qreal x0 = (width() - side) / 2 + 0.5;
    const qreal y0 = (height() - side) / 2 + 0.5;
    const qreal x1 = x0 + side - 1;
    const qreal y1 = y0 + side - 1;
    QPen pen(ink, 1.0);
    // Flat caps stop a line at its very end points, hence the extra half pixel at both ends of the
    // lines below.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (m_kind) {
    case CaptionKind::minimize: {
        const qreal y = y0 + side / 2;
        p.drawLine(QPointF(x0 - 0.5, y), QPointF(x1 + 0.5, y));
        break;
    }
    case CaptionKind::maximize:
        p.drawRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
        break;
    case CaptionKind::restore: {
        // The front window, and the edges of the one behind it that show.
        const qreal offset = 2;
        p.drawRect(QRectF(QPointF(x0, y0 + offset), QPointF(x1 - offset, y1)));
        QPainterPath behind;
        // Starts on the front window's top edge and ends on its right edge, left open so that the
        // hidden corner isn't drawn.
        behind.moveTo(x0 + offset, y0 + offset);
        behind.lineTo(x0 + offset, y0);
        behind.lineTo(x1, y0);
        behind.lineTo(x1, y1 - offset);
        behind.lineTo(x1 - offset, y1 - offset);
        p.drawPath(behind);
        break;
    }
    case CaptionKind::close:
        // Only the diagonals need smoothing; the other glyphs stay sharp without it. The painter
        // holds a copy of the pen, so the new width has to be set again.
        p.setRenderHint(QPainter::Antialiasing);
        pen.setWidthF(1.1);
        p.setPen(pen);
        p.drawLine(QPointF(x0 - 0.5, y0 - 0.5), QPointF(x1 + 0.5, y1 + 0.5));
        p.drawLine(QPointF(x1 + 0.5, y0 - 0.5), QPointF(x0 - 0.5, y1 + 0.5));
        break;
    }
}

} // namespace title_bar
