/*
 * Turns two watched values, the ids being deleted and the fetched goal, into the single widget
 * that fills the page. Each callback stores its value in a member and calls decide(), which reads
 * both and picks the state; setCurrent() then swaps the widget and records that state. The goal's
 * screen alone survives being swapped out and is reused when the goal is shown again.
 */
#include "app/features/goals/ui/goal_detail_page.h"

#include "app/components/feedback/ui/error_view.h"
#include "app/components/loading/ui/list_loading_placeholder.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/structure/ui/back_button.h"
#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/ui/goal_detail_screen.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/router/route_registry.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace goals {

namespace ts = toolkit::state;

GoalDetailPage::GoalDetailPage(ts::Container &container, QString goalId, QWidget *parent)
    : QWidget(parent), m_container(container), m_goalId(std::move(goalId)), m_watch(container)
{
    setObjectName(QStringLiteral("goalDetailPage"));
    setAutoFillBackground(true);
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    m_watch.on(tasks::pendingDeleteIdsProvider, [this](const QSet<QString> &ids) {
        m_pending = ids.contains(m_goalId);
        decide();
    });
    m_watch.on(goalDetailFallbackProvider(m_goalId),
               [this](const ts::AsyncValue<std::optional<models::Goal>> &value) {
                   m_value = value;
                   decide();
               });
}

GoalDetailPage::~GoalDetailPage()
{
    // Ends the callbacks first, as they reach decide() and through it the members and child
    // widgets about to be destroyed.
    m_watch.clear();
}

// The layout makes `widget` a child of this page, which then owns it. Apart from the goal's
// screen, the outgoing widget is deleted at once, so no pointer to it may be kept.
void GoalDetailPage::setCurrent(QWidget *widget, GoalPageShown shown)
{
    m_shown = shown;
    // A newer record of the same goal arrives with m_screen already current; without this return
    // it would be taken out, hidden and added again.
    if (widget == m_current)
        return;
    if (m_current) {
        m_stack->removeWidget(m_current);
        // The goal's page stays (hidden) while its delete runs, so that it can close once done.
        if (m_current == m_screen)
            m_screen->hide();
        else
            delete m_current;
    }
    m_current = widget;
    if (widget) {
        m_stack->addWidget(widget, 1);
        widget->show();
    }
}

// The returned page has no parent until setCurrent() adds it; `content` becomes its child through
// the column.
QWidget *GoalDetailPage::withBackBar(QWidget *content)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 12, 8);
    bar->addWidget(new structure::BackButton({{}, QStringLiteral("/goals")}));
    bar->addStretch(1);
    column->addLayout(bar);
    column->addWidget(content, 1);
    return page;
}

void GoalDetailPage::decide()
{
    // Tested before the value, so that neither the goal still held nor a "not found" appears while
    // the delete runs.
    if (m_pending) {
        // m_shown starts as blank before any widget exists, so the state alone cannot tell that
        // the blank is up.
        if (m_shown != GoalPageShown::blank || !m_current) {
            auto *blank = new QWidget;
            blank->setObjectName(QStringLiteral("goalPageBlank"));
            setCurrent(blank, GoalPageShown::blank);
        }
        return;
    }
    // The last result stays while the unit fetches again.
    const std::optional<models::Goal> *held = m_value.valueOrNull();
    // Two levels of absence: a null pointer means no result yet, an empty optional means the fetch
    // found no goal. A value kept beside an error, with no fetch running, passes neither test and
    // falls through to the error branch.
    if (held && (m_value.isData() || m_value.isRefreshing())) {
        if (!*held) {
            if (m_shown == GoalPageShown::missing)
                return;
            logo::EmptyStateOptions options;
            options.icon = 0xF07B;
            options.iconSize = 64;
            options.title = QStringLiteral("Goal not found");
            options.subtitle = QStringLiteral("This goal may have been deleted");
            QWidget *page = withBackBar(new logo::EmptyStateView(options));
            page->setObjectName(QStringLiteral("goalNotFound"));
            setCurrent(page, GoalPageShown::missing);
            return;
        }
        // Built once and then fed. If the id leaves the pending set with the goal still held, the
        // hidden screen is brought back here rather than rebuilt.
        if (!m_screen)
            m_screen = new GoalDetailScreen(m_container, **held, this);
        else
            m_screen->setGoal(**held);
        setCurrent(m_screen, GoalPageShown::goal);
        return;
    }
    if (m_value.hasError()) {
        // A repeated failure keeps the view already up, with the exception it was built from.
        if (m_shown == GoalPageShown::failed)
            return;
        ts::Container *container = &m_container;
        const QString id = m_goalId;
        auto *error = new feedback::ErrorView(m_value.error()->exception,
                                              [container, id] { container->invalidate(goalDetailFallbackProvider(id)); });
        error->setObjectName(QStringLiteral("goalLoadFailed"));
        setCurrent(withBackBar(error), GoalPageShown::failed);
        return;
    }
    // Reached with neither a usable result nor an error; a placeholder already up is kept, not
    // replaced.
    if (m_shown == GoalPageShown::loading && m_current)
        return;
    loading::ListLoadingPlaceholderInputs inputs;
    inputs.title = QStringLiteral("Goal");
    setCurrent(new loading::ListLoadingPlaceholder(inputs), GoalPageShown::loading);
}

void registerGoalDetailRoute()
{
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/goals/:id")), toolkit::router::PageKind::detail,
        [](const toolkit::router::RouteState &state) -> QWidget * {
            ts::Container *container = toolkit::router::pageContainer();
            const QString id = state.param(QStringLiteral("id"));
            // With no container at hand the route still yields a widget, an empty one.
            return container ? static_cast<QWidget *>(new GoalDetailPage(*container, id)) : new QWidget;
        }));
}

} // namespace goals
