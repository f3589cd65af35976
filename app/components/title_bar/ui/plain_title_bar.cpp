/*
 * Fills a strip of fixed height with the theme's background and puts a drag area and the caption
 * buttons in one row on it. Both children are given the same window manager to work through.
 */
#include "app/components/title_bar/ui/plain_title_bar.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/components/title_bar/ui/caption_buttons.h"
#include "app/components/title_bar/ui/title_bar_caption_area.h"
#include "app/components/title_bar/ui/title_bar_metrics.h"

#include <QHBoxLayout>
#include <QPainter>

namespace title_bar {

PlainTitleBar::PlainTitleBar(platform::WindowManager &windows, QWidget *parent)
    : QWidget(parent), m_caption(new TitleBarCaptionArea(windows, this)),
      m_buttons(new CaptionButtons(windows, this))
{
    setFixedHeight(kTitleBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch gives the drag area all the width the buttons leave.
    row->addWidget(m_caption, 1);
    row->addWidget(m_buttons);
}

void PlainTitleBar::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), theme::appColorsOf(this).background);
}

} // namespace title_bar
