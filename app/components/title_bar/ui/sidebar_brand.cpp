/*
 * Paints the logo in the theme's colours and holds the application's name in a one-line label. The
 * logo is asked for at each paint with the current size, pixel ratio and palette, so none of them
 * is stored.
 */
#include "app/components/title_bar/ui/sidebar_brand.h"

#include "app/components/logo/ui/logo_artwork.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

namespace title_bar {

SidebarLogo::SidebarLogo(int side, QWidget *parent) : QWidget(parent), m_side(side)
{
    setObjectName(QStringLiteral("sidebarLogo"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(side, side);
}

void SidebarLogo::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    // Scaled to fit the box, centred in it.
    const int side = std::min(width(), height());
    const QPixmap mark = logo::restingLogoImage(side, devicePixelRatioF(), {colors.brand, colors.green});
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // In a box of 30 by 24 the side is 24 and the mark starts at x = 3.
    p.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), mark);
}

SidebarAppName::SidebarAppName(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sidebarAppName"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_label = new theme::TextLabel(QStringLiteral("Varnoset"), theme::TextStyle{15, 700, -0.1, 1.2, {}}, this);
    m_label->setMaxLines(1);
    // Ignored lets the row squeeze the label below the width of its text; otherwise the name would
    // hold the header open.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_label);
}

} // namespace title_bar
