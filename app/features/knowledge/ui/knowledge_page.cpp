/*
 * Builds the knowledge page: a header with a "More" menu, a row of two tab buttons with a count
 * badge, and a stack holding the list tab and the review tab. showTab is the one place that
 * switches tabs, and paintEvent reads the index it stores to place the underline. The badge
 * follows the pending patches provider directly, not the review tab. The menu leads to
 * confirmClearAll, which asks first and then clears through the mutations notifier. Both run as
 * detached coroutines that check a lifetime guard after each wait.
 */
#include "app/features/knowledge/ui/knowledge_page.h"

#include "app/components/display/ui/small_views.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/knowledge/state/knowledge_rules.h"
#include "app/features/knowledge/state/knowledge_state.h"
#include "app/features/knowledge/ui/clear_all_dialog.h"
#include "app/features/knowledge/ui/count_pill.h"
#include "app/features/knowledge/ui/knowledge_tabs.h"
#include "toolkit/async/detached.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace knowledge {

namespace ts = toolkit::state;

namespace {

// Both tabs stand in one column, the review tab's box no wider than the list's.
constexpr int kColumnWidth = 720;

} // namespace

KnowledgePage::KnowledgePage(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("knowledgePage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    const theme::AppColors colors = theme::appColorsOf(this);
    auto *menu = new display::IconChipButton(0xE404 /* more_vert */, QStringLiteral("More"),
                                             {}, 20, std::nullopt);
    menu->setObjectName(QStringLiteral("knowledgeMenu"));
    menu->setOnTap([this, menu] {
        // A coroutine lambda's captures live in the lambda object, which is gone once this handler
        // returns, so run captures nothing and takes what it needs as parameters, which are copied
        // into the coroutine's frame.
        const auto run = [](KnowledgePage *page, QWidget *anchor, toolkit::async::Lifetime::Guard guard) -> QCoro::Task<> {
            const theme::AppColors colors = theme::appColorsOf(anchor);
            overlay::PopupMenuItem clear;
            clear.value = QStringLiteral("clear_all");
            clear.label = QStringLiteral("Clear All Memory");
            clear.icon = QChar(char16_t(0xE1BB)); // delete_outline
            clear.color = colors.accent;
            QCoro::Task<std::optional<QVariant>> choosing = overlay::showAppPopupMenu(
                anchor, {clear}, overlay::anchorRectOf(anchor, anchor->mapToGlobal(QPointF(0, anchor->height()))));
            const std::optional<QVariant> chosen = co_await std::move(choosing);
            // The page may have been destroyed while the menu was open, so the guard is tested
            // before page is touched; a menu closed without a choice gives an empty optional.
            if (guard && chosen && chosen->toString() == QLatin1String("clear_all"))
                page->confirmClearAll();
        };
        toolkit::async::runDetached(run(this, menu, m_lifetime.guard()), QStringLiteral("[KnowledgePage] Menu"));
    });

    structure::PageHeader::Inputs header;
    header.title = QStringLiteral("Knowledge base");
    header.back = structure::PageHeader::BackConfig{QStringLiteral("/settings")};
    header.trailing = menu;
    header.sidebarRoom = true;
    outer->addWidget(new structure::PageHeader(container, header, this));

    auto *tabRow = new QWidget(this);
    auto *tabs = new QHBoxLayout(tabRow);
    tabs->setContentsMargins(20, 0, 20, 0);
    tabs->setSpacing(4);
    const QString names[2] = {QStringLiteral("What I Know"), QStringLiteral("Review")};
    for (int i = 0; i < 2; ++i) {
        auto *tab = new QPushButton(names[i], tabRow);
        tab->setObjectName(i == 0 ? QStringLiteral("knowledgeTabKnown") : QStringLiteral("knowledgeTabReview"));
        tab->setProperty("variant", QStringLiteral("text"));
        tab->setCursor(Qt::PointingHandCursor);
        connect(tab, &QPushButton::clicked, this, [this, i] { showTab(i); });
        tabs->addWidget(tab);
        m_tabs[i] = tab;
        // Added inside the loop so that the badge lands in the row right after the Review button,
        // ahead of the stretch.
        if (i == 1) {
            m_badge = new CountPill(tabRow);
            m_badge->setObjectName(QStringLiteral("reviewBadge"));
            tabs->addWidget(m_badge, 0, Qt::AlignVCenter);
        }
    }
    tabs->addStretch(1);
    outer->addWidget(tabRow);

    m_stack = new QStackedWidget;
    m_listTab = new KnowledgeListTab(container, m_stack);
    m_reviewTab = new KnowledgeReviewTab(container, m_stack);
    m_stack->addWidget(m_listTab);
    m_stack->addWidget(m_reviewTab);
    m_frame = new structure::PageBodyFrame(container, m_stack, {kColumnWidth, 0}, this);
    outer->addWidget(m_frame, 1);
    // Has to come after the tabs, stack and frame exist, since showTab uses them all without null
    // checks.
    showTab(0);
    (void)colors;

    // Counts the patches held by the provider; with none held, as in a first load, the count is 0.
    m_watch.on(pendingPatchesProvider, [this](const ts::AsyncValue<QList<KnowledgePatch>> &patches) {
        const QList<KnowledgePatch> *held = patches.valueOrNull();
        m_badge->setCount(held ? int(held->size()) : 0);
    });
}

KnowledgePage::~KnowledgePage()
{
    // Ended before the child widgets go, so a coroutine still waiting on the menu, the dialog or
    // the server finds its guard false and leaves the page alone.
    m_lifetime.end();
}

void KnowledgePage::showTab(int index)
{
    m_currentTab = index;
    // The underline is only painted, so the selection is also put into words for a screen reader.
    for (int i = 0; i < 2; ++i)
        m_tabs[i]->setAccessibleDescription(i == index ? QStringLiteral("Selected tab") : QStringLiteral("Tab"));
    m_stack->setCurrentIndex(index);
    // Each tab scrolls its own card list, so the frame must be handed the visible one on every
    // switch.
    m_frame->setPageScroll(index == 0 ? m_listTab->list() : m_reviewTab->list());
    update();
}

void KnowledgePage::confirmClearAll()
{
    // The first guard check keeps the clearing from starting if the page went away during the
    // dialog. Once started, the clearing runs on without the page, and the guard then decides only
    // whether its toast or error is shown.
    const auto run = [](QWidget *page, ts::Container &container, toolkit::async::Lifetime::Guard guard) -> QCoro::Task<> {
        QCoro::Task<bool> asking = askClearAllKnowledge(page);
        const bool yes = co_await std::move(asking);
        if (!yes || !guard)
            co_return;
        try {
            QCoro::Task<qint64> clearing = container.notifier(knowledgeMutationsProvider).clearAll();
            const qint64 count = co_await std::move(clearing);
            if (guard)
                feedback::showToast(container, clearedMessage(count));
        } catch (...) {
            if (guard)
                feedback::showOperationError(container, std::current_exception());
        }
    };
    toolkit::async::runDetached(run(this, m_container, m_lifetime.guard()), QStringLiteral("[KnowledgePage] Clear all"));
}

void KnowledgePage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.fillRect(rect(), colors.background);
    // The chosen tab's underline.
    if (QPushButton *tab = m_tabs[m_currentTab]) {
        // The bottom two pixel rows of the button in page coordinates: a tab 36 high gives y 34
        // and 35 within it. A parent paints beneath its children, so the update() in showTab is
        // what moves the line.
        const QRect r(tab->mapTo(this, QPoint(0, tab->height() - 2)), QSize(tab->width(), 2));
        painter.fillRect(r, colors.accent);
    }
}

} // namespace knowledge
