/*
 * Lays out a page's title block beside or above its extras: a progress badge, a trailing widget
 * and actions. arrange picks the layout from the width and from what is shown, and skips the work
 * when the choice is unchanged. syncInset sets the left margin from the sidebar state and the
 * surroundings, either at once or by a slide. m_leading holds the margin in force at each moment,
 * and arrange subtracts it when it works out the available width.
 */
#include "app/features/task_lists/ui/list_page_header.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/motion/ui/progress_pill.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/structure/state/page_header_padding.h"
#include "app/components/structure/state/sidebar_state.h"
#include "app/components/structure/ui/app_shell_scope.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QVariantAnimation>

namespace task_lists {

namespace {

constexpr int kInsetRight = 20;
constexpr int kInsetTop = 12;
constexpr int kInsetBottom = 14;
// Below this available width the extras move to a row of their own under the title.
constexpr int kStackBelow = 380;
// Room that must remain beside the title for the badge and the actions to stand in one line.
constexpr int kExtrasRoom = 368;

const theme::TextStyle kTitleStyle{28, 900, -0.7, 1.05, {}};
const theme::TextStyle kSubtitleStyle{13, 500, 0, 1.2, {}};

} // namespace

ListPageHeader::ListPageHeader(toolkit::state::Container &container, Inputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_watch(container)
{
    setObjectName(QStringLiteral("listPageHeader"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *body = new QWidget;
    m_grid = new QGridLayout(body);
    m_grid->setContentsMargins(structure::kPageHeaderPadding, kInsetTop, kInsetRight, kInsetBottom);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(8);
    outer->addWidget(body);
    outer->addSpacing(16);
    outer->addWidget(new structure::HairlineDivider);

    m_titleBlock = new QWidget;
    auto *column = new QVBoxLayout(m_titleBlock);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_title = new theme::TextLabel(m_inputs.title, kTitleStyle);
    m_title->setMaxLines(2);
    m_title->setWordWrap(true);
    m_title->setAccessibleName(m_inputs.title);
    column->addWidget(m_title);
    m_subtitle = new theme::TextLabel(m_inputs.subtitle.value_or(QString()), kSubtitleStyle);
    m_subtitle->setObjectName(QStringLiteral("listPageSubtitle"));
    // Placed before it is shown: shown without a parent it would open as a window of its own
    // and take the activation from the main window.
    column->addWidget(m_subtitle);
    m_subtitle->setVisible(m_inputs.subtitle.has_value());
    if (m_inputs.belowTitle)
        column->addWidget(m_inputs.belowTitle);

    m_extras = new QWidget;
    // A plain QBoxLayout, because arrange switches its direction between a row and a column.
    m_extrasLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_extras);
    m_extrasLayout->setContentsMargins(0, 0, 0, 0);
    m_badge = new motion::ProgressPill(0, 0);
    m_badge->setObjectName(QStringLiteral("progressBadge"));
    m_badge->hide();
    m_extrasLayout->addWidget(m_badge, 0, Qt::AlignRight | Qt::AlignVCenter);
    if (m_inputs.trailing)
        m_extrasLayout->addWidget(m_inputs.trailing, 0, Qt::AlignRight | Qt::AlignVCenter);
    if (m_inputs.actions)
        m_extrasLayout->addWidget(m_inputs.actions, 0, Qt::AlignRight | Qt::AlignVCenter);

    m_slide = new QVariantAnimation(this);
    // m_leading follows the slide step by step, so a slide that is interrupted can start again
    // from where the margin stands.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_leading = value.toInt();
        QMargins margins = m_grid->contentsMargins();
        margins.setLeft(m_leading);
        m_grid->setContentsMargins(margins);
    });
    arrange();
    // Watched last, since the callback needs the grid and the slide. A report of an open sidebar
    // while it already counts as open sets the margin without a slide; opening or collapsing it
    // slides.
    m_watch.on(structure::sidebarStateProvider, [this](bool collapsed) {
        const bool first = !m_sidebarCollapsed && !collapsed;
        m_sidebarCollapsed = collapsed;
        syncInset(!first);
    });
}

ListPageHeader::~ListPageHeader()
{
    // Stops a running slide before the members its callback writes to are destroyed.
    m_slide->stop();
}

// isHidden tells whether the badge itself was hidden. isVisible would also be false while the page
// is not on screen, and arrange would then leave the badge out.
bool ListPageHeader::isBadgeShown() const
{
    return !m_badge->isHidden();
}

void ListPageHeader::setSubtitle(const std::optional<QString> &subtitle)
{
    m_subtitle->setText(subtitle.value_or(QString()));
    // Only a missing subtitle hides the label; an empty string still counts as one.
    m_subtitle->setVisible(subtitle.has_value());
}

void ListPageHeader::setProgress(std::optional<int> done, std::optional<int> total)
{
    // 0 of 5 shows the badge, while a total of 0 or a missing number hides it. The trailing widget
    // takes the opposite state, so the two are never shown together.
    const bool shown = done && total && *total >= 1;
    if (shown)
        m_badge->setInputs(*done, *total);
    m_badge->setVisible(shown);
    if (m_inputs.trailing)
        m_inputs.trailing->setVisible(!shown);
    arrange();
}

void ListPageHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
    // No slide during a resize: the margin has to keep up with the window.
    syncInset(false);
}

bool ListPageHeader::event(QEvent *event)
{
    // The margin depends on the widgets around the header, which are known only once it has a
    // parent or is shown.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        syncInset(false);
    return QWidget::event(event);
}

void ListPageHeader::syncInset(bool animate)
{
    structure::PageHeaderPaddingInputs in;
    in.sidebarRoom = true;
    in.sidebarCollapsed = m_sidebarCollapsed;
    in.compact = overlay::isCompactWidth(this);
    in.insideAppShell = structure::isInsideAppShell(this);
    const int target = structure::pageHeaderLeadingPadding(in);
    // Equal values are not enough while a slide runs: if one from 20 to 72 is reversed before its
    // first step, m_leading is still 20, yet the slide must be stopped or it would go on to 72.
    if (target == m_leading && m_slide->state() != QAbstractAnimation::Running)
        return;
    m_slide->stop();
    if (!animate) {
        m_leading = target;
        QMargins margins = m_grid->contentsMargins();
        margins.setLeft(target);
        m_grid->setContentsMargins(margins);
        return;
    }
    m_slide->setStartValue(m_leading);
    m_slide->setEndValue(target);
    lifecycle::playOrSettle(*m_slide, theme::tokensOf(this).motion.headerSlide);
}

void ListPageHeader::arrange()
{
    const bool hasExtras = isBadgeShown() || (m_inputs.trailing && !m_inputs.trailing->isHidden())
                        || m_inputs.actions;
    const bool compact = overlay::isCompactWidth(this);
    // A width of 420 with a leading margin of 24 leaves 376, which is under 380, so the extras are
    // stacked unless the layout is compact.
    const int available = width() - m_leading - kInsetRight;
    const bool stacked = !compact && hasExtras && available < kStackBelow;
    const qreal titleWidth = QFontMetricsF(kTitleStyle.font()).horizontalAdvance(m_inputs.title);
    const bool both = isBadgeShown() && m_inputs.actions;
    // Only badge and actions together can be too wide for one line: a title 150 wide then needs
    // 150 + 12 + 368 = 530. With less, the extras stand one above the other.
    const bool sideBySide = !stacked && (!both || available >= titleWidth + 12 + kExtrasRoom);
    // The count check lets the first call through even if the choice equals the members' initial
    // values, as nothing has been placed yet.
    if (stacked == m_stacked && sideBySide == m_sideBySide && m_grid->count() > 0)
        return;
    m_stacked = stacked;
    m_sideBySide = sideBySide;
    // Both are taken out first, so that neither keeps its old cell when it is added again.
    m_grid->removeWidget(m_titleBlock);
    m_grid->removeWidget(m_extras);
    m_grid->addWidget(m_titleBlock, 0, 0);
    if (stacked)
        m_grid->addWidget(m_extras, 1, 0, Qt::AlignRight);
    else
        m_grid->addWidget(m_extras, 0, 1, Qt::AlignRight | Qt::AlignTop);
    m_grid->setColumnStretch(0, 1);
    m_extrasLayout->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_extrasLayout->setSpacing(sideBySide ? 16 : 2);
}

} // namespace task_lists
