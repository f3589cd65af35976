/*
 * Fixes the height at 9 px and fills just pixel row 4 across the full width, reading the border
 * colour anew at each paint.
 */
#include "app/components/menus/ui/menu_divider.h"

#include "app/components/theme/ui/app_colors.h"

#include <QPainter>

namespace menus {

MenuDivider::MenuDivider(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(9);
}

void MenuDivider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRect(0, 4, width(), 1), theme::appColorsOf(this).border);
}

} // namespace menus
