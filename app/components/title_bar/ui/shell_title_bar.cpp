/*
 * Builds a title bar from a sidebar segment, a line and a content segment, and keeps them in step
 * with the collapsed flag in its inputs. A click on the expand button just runs the callback; the
 * bar changes when setInputs() brings a new flag. Then applyCollapsed() switches the line and the
 * button at once, while the segment's width slides, each value of the animation being set as a
 * fixed width.
 */
#include "app/components/title_bar/ui/shell_title_bar.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/title_bar/ui/caption_buttons.h"
#include "app/components/title_bar/ui/expand_sidebar_button.h"
#include "app/components/title_bar/ui/title_bar_caption_area.h"
#include "app/components/title_bar/ui/title_bar_metrics.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <functional>

namespace title_bar {

namespace {

// A segment of the bar filled with one colour of the palette.
class Segment final : public QWidget {
public:
    using Fill = QColor theme::AppColors::*;
    // Keeps a pointer to a palette member and not a colour, so each paint looks the colour up in
    // the current theme.
    Segment(Fill fill, QWidget *parent) : QWidget(parent), m_fill(fill) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), theme::appColorsOf(this).*m_fill);
    }

private:
    Fill m_fill;
};

// The sidebar's segment: its caption area keeps the sidebar's full width and is cut off while
// the segment is narrower, as the sidebar's own content is.
class SidebarSegment final : public QWidget {
public:
    SidebarSegment(platform::WindowManager &windows, QWidget *parent)
        : QWidget(parent), m_caption(new TitleBarCaptionArea(windows, this))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), theme::appColorsOf(this).backgroundSunken);
    }
    // Placed without a layout, so the area stays 260 px wide however narrow the segment gets.
    void resizeEvent(QResizeEvent *) override { m_caption->setGeometry(0, 0, kSidebarWidth, height()); }

private:
    TitleBarCaptionArea *m_caption;
};

} // namespace

// Members are built in the order of their declaration, and m_content has to come before the three
// widgets parented to it. The button's handler reads m_inputs at the click, so a callback replaced
// by setInputs() needs no new connection.
ShellTitleBar::ShellTitleBar(Inputs inputs, platform::WindowManager &windows, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_sidebar(new SidebarSegment(windows, this)),
      m_divider(new Segment(&theme::AppColors::border, this)),
      m_content(new Segment(&theme::AppColors::background, this)),
      m_expand(new ExpandSidebarButton(
          ExpandButtonStyle::titleBar,
          [this] {
              if (m_inputs.onToggleSidebar)
                  m_inputs.onToggleSidebar();
          },
          m_content)),
      m_caption(new TitleBarCaptionArea(windows, m_content)),
      m_buttons(new CaptionButtons(windows, m_content)), m_slide(new QVariantAnimation(this))
{
    setFixedHeight(kTitleBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_divider->setFixedWidth(1);
    m_divider->setObjectName(QStringLiteral("titleBarDivider"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_sidebar);
    row->addWidget(m_divider);
    row->addWidget(m_content, 1);

    auto *content = new QHBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    // This spacer has to stay item 0 of the layout, where applyCollapsed() finds it to change its
    // width.
    content->addSpacing(theme::tokensOf(this).spacing.md);
    content->addWidget(m_expand, 0, Qt::AlignVCenter);
    content->addWidget(m_caption, 1);
    content->addWidget(m_buttons);

    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &width) { m_sidebar->setFixedWidth(width.toInt()); });
    applyCollapsed(false);
}

void ShellTitleBar::setInputs(Inputs inputs)
{
    // Compared before the move, which overwrites the old flag.
    const bool changed = inputs.sidebarCollapsed != m_inputs.sidebarCollapsed;
    m_inputs = std::move(inputs);
    if (changed)
        applyCollapsed(true);
}

int ShellTitleBar::sidebarSegmentWidth() const
{
    return m_sidebar->width();
}

void ShellTitleBar::applyCollapsed(bool animate)
{
    const bool collapsed = m_inputs.sidebarCollapsed;
    const int target = collapsed ? 0 : kSidebarWidth;
    m_divider->setVisible(!collapsed);
    // The expand button's place, with its margin, exists only while collapsed.
    m_expand->setVisible(collapsed);
    if (QLayout *content = m_content->layout())
        if (QSpacerItem *gap = content->itemAt(0)->spacerItem()) {
            gap->changeSize(collapsed ? theme::tokensOf(this).spacing.md : 0, 0);
            // A spacer changed inside a layout takes effect only once the layout is invalidated.
            content->invalidate();
        }
    // A slide still running would go on writing its own widths over the one set below.
    m_slide->stop();
    if (!animate) {
        m_sidebar->setFixedWidth(target);
        return;
    }
    // setFixedWidth() also sets the maximum, so this is the last width asked for: a slide reversed
    // at 120 px starts again from 120 and does not jump.
    m_slide->setStartValue(m_sidebar->maximumWidth());
    m_slide->setEndValue(target);
    lifecycle::playOrSettle(*m_slide, theme::tokensOf(this).motion.sidebar);
}

} // namespace title_bar
