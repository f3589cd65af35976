/*
 * Draws a flat icon button that runs a callback when clicked. Hover is tracked by hand and the
 * pressed state comes from QAbstractButton; together they choose the fill behind the glyph.
 * Colours and corner radius are read from the theme at each paint, so the hover handlers need only
 * ask for a repaint.
 */
#include "app/components/title_bar/ui/collapse_sidebar_button.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/title_bar/ui/sidebar_button_look.h"

#include <QPainter>
#include <QPainterPath>

namespace title_bar {

CollapseSidebarButton::CollapseSidebarButton(std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("collapseSidebar"));
    setToolTip(QStringLiteral("Collapse sidebar (Ctrl+B)"));
    setAccessibleName(QStringLiteral("Collapse sidebar"));
    // Tab reaches the button, but a click does not take the keyboard focus from where it was.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
}

QSize CollapseSidebarButton::sizeHint() const
{
    return QSize(kSidebarButtonSide, kSidebarButtonSide);
}

void CollapseSidebarButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CollapseSidebarButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CollapseSidebarButton::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const qreal radius = theme::tokensOf(this).radii.small;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Pressed wins over hovered, and holding Space gives the fill with no pointer over the button.
    if (isDown() || m_hovered) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(rect()), radius, radius);
        p.fillPath(fill, isDown() ? colors.pressedOverlay : colors.hoverOverlay);
    }
    paintSidebarGlyph(p, *this, icons::glyphs::collapseSidebar, kSidebarGlyph, QRectF(rect()),
                      colors.textMuted);
}

} // namespace title_bar
