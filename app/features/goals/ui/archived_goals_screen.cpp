/*
 * Lists the archived goals and lets a row's menu restore or delete one. A watch on the provider
 * feeds fill(), which keeps a copy of the goals and rebuilds the rows from it. A click starts
 * openRow(), which waits for the menu and then hands the id to restore() or remove(); both look
 * the goal up again in that copy. The menu and the mutations suspend, so the screen may be gone
 * when they resume, and a lifetime guard taken beforehand tells whether members may still be
 * touched.
 */
#include "app/features/goals/ui/archived_goals_screen.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/dates/state/day_labels.h"
#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/state/goal_mutations.h"
#include "app/features/goals/state/goal_page_rules.h"
#include "app/features/goals/ui/goal_deletion_flow.h"
#include "app/features/goals/ui/goal_page_sections.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/route_registry.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace goals {

namespace ts = toolkit::state;
using models::Goal;

ArchivedGoalsScreen::ArchivedGoalsScreen(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("archivedGoalsScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 16);
    outer->setSpacing(8);
    structure::PageHeader::Inputs header;
    header.title = QStringLiteral("Archived goals");
    header.back = structure::PageHeader::BackConfig{QStringLiteral("/settings")};
    header.horizontalPadding = 4;
    outer->addWidget(new structure::PageHeader(container, header, this));
    auto *scroll = new QScrollArea(this);
    m_list = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    m_rows = new GoalItemRows(QStringLiteral("archivedGoalRows"), [this](const QString &id) {
        toolkit::async::runDetached(openRow(id), QStringLiteral("[ArchivedGoals] row"));
    });
    m_rows->setMaximumWidth(760);
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    // The stretch of 1000 against 1 on either side gives the rows nearly the whole width until
    // they reach their maximum of 760; beyond that the two side stretches share the rest equally
    // and keep the rows centred.
    centred->addWidget(m_rows, 1000);
    centred->addStretch(1);
    column->addLayout(centred);
    column->addStretch(1);
    scroll->setWidget(holder);
    outer->addWidget(scroll, 1);
    logo::EmptyStateOptions options;
    options.icon = 0xEE82;
    options.title = QStringLiteral("No archived goals");
    options.subtitle = QStringLiteral("Goals you archive wait here until you restore them.");
    m_empty = new logo::EmptyStateView(options, this);
    outer->addWidget(m_empty, 1);
    // Comes after the widgets are built, because fill() uses the rows, the scroll area and the
    // empty state without checking them for null.
    m_watch.on(archivedGoalsProvider, [this](const QList<Goal> &goals) { fill(goals); });
}

ArchivedGoalsScreen::~ArchivedGoalsScreen()
{
    // The watch goes first, so that no new list reaches fill() during teardown; ending the
    // lifetime then turns the guards of suspended coroutines false.
    m_watch.clear();
    m_lifetime.end();
}

void ArchivedGoalsScreen::fill(const QList<Goal> &goals)
{
    m_goals = goals;
    QList<GoalItemRow> rows;
    for (const Goal &goal : goals)
        rows.append({goal.id, goal.title,
                     goal.archivedAt ? QStringLiteral("Archived ")
                                           + dates::formatMonthDayYear(toolkit::time::LocalDate::of(goal.archivedAt->toLocal()))
                                     : QString(),
                     false});
    m_rows->setRows(std::move(rows));
    // Exactly one of the two is visible, and both have the same stretch in the layout, so the
    // empty state takes the list's place.
    m_list->setVisible(!goals.isEmpty());
    m_empty->setVisible(goals.isEmpty());
}

// Returns a copy, which stays valid across a wait even when fill() replaces the list meanwhile.
std::optional<Goal> ArchivedGoalsScreen::goalOf(const QString &id) const
{
    for (const Goal &goal : m_goals)
        if (goal.id == id)
            return goal;
    return std::nullopt;
}

// The id is taken by value, since the coroutine's frame must own it while the menu is open.
QCoro::Task<> ArchivedGoalsScreen::openRow(QString id)
{
    const auto guard = m_lifetime.guard();
    int index = 0;
    for (; index < m_rows->rows().size(); ++index)
        if (m_rows->rows()[index].id == id)
            break;
    const QRect row = m_rows->rowRect(index);
    // The menu is anchored in window coordinates, so the row's rectangle is mapped from the rows
    // widget to its window.
    const QRectF anchor(m_rows->mapTo(window(), row.topLeft()), QSizeF(row.size()));
    const QList<overlay::MenuOption> options{
        {QStringLiteral("restore"), QChar(char16_t(0xF56F)), QStringLiteral("Restore")},
        {QStringLiteral("delete"), QChar(char16_t(0xE1BB)), QStringLiteral("Delete"), true,
         theme::appColorsOf(this).accent},
    };
    QCoro::Task<std::optional<QString>> showing = overlay::showAnchoredMenu(anchor, this, options);
    const std::optional<QString> picked = co_await std::move(showing);
    // The guard is tested before any member is used again; an empty pick means that no option was
    // chosen.
    if (!guard || !picked)
        co_return;
    if (*picked == QLatin1String("restore"))
        co_await restore(id);
    else
        co_await remove(id);
}

QCoro::Task<> ArchivedGoalsScreen::restore(QString id)
{
    const auto guard = m_lifetime.guard();
    // Fetched before the wait: a restored goal may leave the list while the mutation runs, and the
    // toast still needs its title.
    const std::optional<Goal> goal = goalOf(id);
    if (!goal)
        co_return;
    // A local pointer, so that the success toast can be shown after the screen is gone without
    // reading a member through `this`.
    ts::Container *container = &m_container;
    try {
        QCoro::Task<std::optional<Goal>> running = container->notifier(goalMutationsProvider).unarchiveGoal(id, goal);
        (void)co_await std::move(running);
    } catch (...) {
        // The exception has to be passed on inside the handler, where it is still the current one.
        // An error is shown only while the screen lives, unlike the success toast below.
        if (guard)
            feedback::showOperationError(*container, std::current_exception());
        co_return;
    }
    feedback::showToast(*container, QStringLiteral("Restored ") + quotedTitle(goal->title));
}

QCoro::Task<> ArchivedGoalsScreen::remove(QString id)
{
    const std::optional<Goal> goal = goalOf(id);
    if (!goal)
        co_return;
    // The guard goes along because the deletion can outlast this screen, which is passed as the
    // parent.
    QCoro::Task<bool> deleting = deleteGoalAsking(this, m_container, *goal, m_lifetime.guard());
    (void)co_await std::move(deleting);
}

void registerArchivedGoalsRoute()
{
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/settings/archived-goals")), toolkit::router::PageKind::instant,
        [](const toolkit::router::RouteState &) -> QWidget * {
            ts::Container *container = toolkit::router::pageContainer();
            return container ? static_cast<QWidget *>(new ArchivedGoalsScreen(*container)) : new QWidget;
        }));
}

} // namespace goals
