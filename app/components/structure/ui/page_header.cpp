/*
 * Arranges a screen's title row and keeps it in step with its inputs, the window's width, the
 * sidebar and the header actions. Each of these sources ends in the same few sync methods, which
 * compare the wanted state with the current one and can be called repeatedly. The back button must
 * be synced before the padding, because the padding depends on whether that button is shown.
 * Buttons are made when first needed and afterwards shown or hidden, while the padding either
 * jumps or slides to its target.
 */
#include "app/components/structure/ui/page_header.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/structure/state/page_header_padding.h"
#include "app/components/structure/state/sidebar_state.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/structure/ui/app_shell_scope.h"
#include "app/components/structure/ui/back_button.h"
#include "app/components/structure/ui/compact_header_actions.h"
#include "app/components/structure/ui/heading_role.h"
#include "app/components/theme/ui/text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace structure {

namespace {

constexpr int kHeaderTop = 16;
constexpr int kHeaderBottom = 8;
constexpr int kBackGap = 8;
constexpr int kLeadingGap = 12;
constexpr int kTrailingGap = 8;
constexpr int kSubtitleGap = 4;
constexpr std::chrono::milliseconds kSlideDuration{200};

const theme::TextStyle kPageTitleStyle{28, 900, -0.7, 1.05, {}};
const theme::TextStyle kPageSubtitleStyle{12, 400, 0, 1.33, {}};

QWidget *headerGap(int width, QWidget *parent)
{
    auto *spacer = new QWidget(parent);
    spacer->setFixedSize(width, 1);
    // Gaps start hidden and appear together with the view they set apart, so an absent view leaves
    // no hole in the row.
    spacer->hide();
    return spacer;
}

// Replaces the view at a slot of the row: the old one goes, the new one is taken in.
void swapView(QBoxLayout *layout, QWidget *old, QWidget *next, int index, QWidget *owner,
              Qt::Alignment alignment = {})
{
    // A view passed again is left alone; without this test it would be deleted and then used.
    if (old == next)
        return;
    delete old;
    if (next) {
        next->setParent(owner);
        layout->insertWidget(index, next, 0, alignment);
        // Changing a widget's parent hides it, so it has to be shown again.
        next->show();
    }
}

} // namespace

PageHeader::PageHeader(toolkit::state::Container &container, Inputs inputs, QWidget *parent)
    : QWidget(parent), m_container(container), m_inputs(std::move(inputs)), m_watch(container)
{
    setObjectName(QStringLiteral("pageHeader"));
    // Not Maximum: that would hold it to its one-line hint and cut a wrapped title.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_outer = new QVBoxLayout(this);
    m_outer->setSpacing(0);
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_outer->addLayout(m_row);

    m_backGap = headerGap(kBackGap, this);
    m_leadingGap = headerGap(kLeadingGap, this);
    m_trailingGap = headerGap(kTrailingGap, this);

    auto *titleBlock = new QWidget(this);
    // The title block takes all the spare width, which pushes the trailing views to the far end.
    titleBlock->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_titleColumn = new QVBoxLayout(titleBlock);
    m_titleColumn->setContentsMargins(0, 0, 0, 0);
    m_titleColumn->setSpacing(kSubtitleGap);
    // Marked before it has a text: the first text may already make its accessible interface.
    m_title = new theme::TextLabel(QString(), kPageTitleStyle, titleBlock);
    markAsHeading(m_title);
    m_title->setText(m_inputs.title);
    m_title->setObjectName(QStringLiteral("pageHeaderTitle"));
    m_title->setMaxLines(m_inputs.maxTitleLines);
    followAppColor(m_title, &theme::AppColors::text);
    m_subtitle = new theme::TextLabel(m_inputs.subtitle.value_or(QString()), kPageSubtitleStyle, titleBlock);
    m_subtitle->setObjectName(QStringLiteral("pageHeaderSubtitle"));
    // Hidden rather than just empty, so that the layout also drops the 4 px spacing under the
    // title.
    m_subtitle->setVisible(m_inputs.subtitle.has_value());
    followAppColor(m_subtitle, &theme::AppColors::textMuted);
    m_titleColumn->addWidget(m_title);
    m_titleColumn->addWidget(m_subtitle);

    // Row: [back][8][leading][12][title …][8][trailing]
    m_row->addWidget(m_backGap);
    m_row->addWidget(m_leadingGap);
    m_row->addWidget(titleBlock, 1);
    m_row->addWidget(m_trailingGap);

    m_slide = new QVariantAnimation(this);
    // Every step of the slide goes through applyLeading, as a jump does, so the shown value and
    // the margins stay equal.
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyLeading(value.toInt()); });

    // Compared with empty inputs, every view given counts as new and is placed.
    placeViews(Inputs{});
    syncBack();
    m_watch.on(headerActionsProvider, [this](const std::shared_ptr<const HeaderActions> &actions) {
        // Only the presence of actions matters here; their content is not kept.
        m_headerActions = actions != nullptr;
        syncCompactActions();
    });
    // Last: it reports the sidebar's state at once.
    m_watch.on(sidebarStateProvider, [this](bool collapsed) {
        m_sidebarCollapsed = collapsed;
        // Despite the true, the first call jumps: no padding has been shown yet, so there is
        // nothing to slide from.
        syncPadding(true);
    });
}

PageHeader::~PageHeader()
{
    // The guarded pointer is null if the window was destroyed first.
    if (m_window)
        m_window->removeEventFilter(this);
}

void PageHeader::setInputs(Inputs inputs)
{
    // The former inputs are kept for comparison, so unchanged texts and views are not touched.
    Inputs old = std::exchange(m_inputs, std::move(inputs));
    if (old.title != m_inputs.title)
        m_title->setText(m_inputs.title);
    if (old.maxTitleLines != m_inputs.maxTitleLines)
        m_title->setMaxLines(m_inputs.maxTitleLines);
    if (old.subtitle != m_inputs.subtitle) {
        m_subtitle->setText(m_inputs.subtitle.value_or(QString()));
        m_subtitle->setVisible(m_inputs.subtitle.has_value());
    }
    placeViews(old);
    syncBack();
    if (old.compactSearch != m_inputs.compactSearch) {
        // The search choice is handed over at construction, so a changed one needs a new object,
        // which syncCompactActions makes if it is to be shown.
        delete m_compactActions;
        m_compactActions = nullptr;
    }
    syncCompactActions();
    syncPadding(true);
}

bool PageHeader::isBackShown() const
{
    // Asks for the button's own hidden flag, since isVisible would be false as long as the header
    // itself is not on screen.
    return m_back && !m_back->isHidden();
}

void PageHeader::placeViews(const Inputs &old)
{
    // Slots counted from the row's current content: back button, its gap, leading, …
    const int leadingAt = m_row->indexOf(m_leadingGap);
    swapView(m_row, old.leading, m_inputs.leading, leadingAt, this);
    m_leadingGap->setVisible(m_inputs.leading != nullptr);
    // The slot straight after the gap keeps the trailing view ahead of the compact buttons, which
    // are appended to the row.
    const int trailingAt = m_row->indexOf(m_trailingGap) + 1;
    swapView(m_row, old.trailing, m_inputs.trailing, trailingAt, this);
    m_trailingGap->setVisible(m_inputs.trailing != nullptr);
    swapView(m_outer, old.bottom, m_inputs.bottom, m_outer->count(), this, Qt::AlignLeading);
}

void PageHeader::syncBack()
{
    // Without a back configuration there is no button; with compactOnly it also depends on the
    // window being compact.
    const bool shown = m_inputs.back
                       && (!m_inputs.back->compactOnly || overlay::isCompactWidth(this));
    if (shown && !m_back) {
        m_back = new BackButton({}, this);
        // Slot 0 puts the button in front of its gap, which has been in the row since
        // construction.
        m_row->insertWidget(0, m_back);
    }
    if (m_back) {
        m_back->setInputs({{}, m_inputs.back ? m_inputs.back->fallbackLocation : std::nullopt});
        m_back->setVisible(shown);
    }
    m_backGap->setVisible(shown);
}

void PageHeader::syncCompactActions()
{
    const bool shown = m_headerActions && overlay::isCompactWidth(this);
    if (shown && !m_compactActions) {
        m_compactActions = new CompactHeaderActions(m_container, m_inputs.compactSearch, this);
        // Appended to the row, so the buttons come after the trailing view.
        m_row->addWidget(m_compactActions, 0, Qt::AlignTop);
    }
    if (m_compactActions)
        m_compactActions->setVisible(shown);
}

void PageHeader::syncPadding(bool animate)
{
    const int target = pageHeaderLeadingPadding({isBackShown(), m_inputs.horizontalPadding,
                                                 m_inputs.sidebarRoom, m_sidebarCollapsed,
                                                 overlay::isCompactWidth(this), isInsideAppShell(this)});
    const QMargins m = m_outer->contentsMargins();
    // The right margin is set here because an unchanged leading target returns below without
    // reaching applyLeading.
    if (m.right() != m_inputs.horizontalPadding)
        m_outer->setContentsMargins(m.left(), kHeaderTop, m_inputs.horizontalPadding, kHeaderBottom);
    if (target == m_targetLeading)
        return;
    m_targetLeading = target;
    // A slide still under way is stopped and the new one starts from the padding shown. If the
    // sidebar flips back while the header is at 35 on its way from 20 to 72, it returns from 35 to
    // 20 without a jump.
    m_slide->stop();
    // Not moved into place while nobody sees it.
    if (!animate || m_shownLeading < 0 || !isVisible()) {
        applyLeading(target);
        return;
    }
    m_slide->setStartValue(m_shownLeading);
    m_slide->setEndValue(target);
    lifecycle::playOrSettle(*m_slide, {kSlideDuration, theme::cubicCurve(0.42, 0, 0.58, 1)});
}

void PageHeader::applyLeading(int leading)
{
    m_shownLeading = leading;
    m_outer->setContentsMargins(leading, kHeaderTop, m_inputs.horizontalPadding, kHeaderBottom);
}

void PageHeader::followWindow()
{
    QWidget *window = this->window();
    // A header without a parent is its own window, and there is nothing else to watch.
    if (window == m_window || window == this)
        return;
    // After a move to another window, the old one must no longer trigger updates.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    window->installEventFilter(this);
}

bool PageHeader::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        followWindow();
        syncBack();
        syncCompactActions();
        // Qt already counts the widget as visible during its show event, so false is needed here
        // to make the padding jump instead of slide.
        syncPadding(event->type() == QEvent::ParentChange);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool PageHeader::eventFilter(QObject *watched, QEvent *event)
{
    // Compactness is checked again on every resize of the window, since the header's own size need
    // not change with it.
    if (watched == m_window && event->type() == QEvent::Resize) {
        syncBack();
        syncCompactActions();
        syncPadding(true);
    }
    // The base class lets the event through, so the window still handles its resize.
    return QWidget::eventFilter(watched, event);
}

} // namespace structure
