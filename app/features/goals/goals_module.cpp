/*
 * Plugs the goals feature into the app's shared registries. One call to registerModule ties the
 * "goals" key to a list refresh, adds the page routes and the archived-goals settings row, and
 * hands callbacks to the assistant, the goal picker and the tasks feature. Those callbacks capture
 * nothing; they work on the container passed to them when they run. The goal units that hold one
 * user's data are registered with the session as well.
 */
#include "app/features/goals/goals_module.h"
#include "app/features/assistant/assistant_module.h"

#include "app/components/settings/ui/settings_rows.h"
#include "app/core/sync/collection_refresh.h"
#include "app/core/session/user_data_units.h"
#include "app/components/overlay/state/draft_units.h"
#include "app/features/goals/state/goal_celebration_unit.h"
#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/state/goal_repository.h"
#include "app/features/goals/state/goal_units.h"
#include "app/components/pickers/ui/add_goal_row.h"
#include "app/features/goals/ui/archived_goals_screen.h"
#include "app/features/goals/ui/goal_celebration_overlay.h"
#include "app/features/goals/ui/goal_detail_page.h"
#include "app/features/goals/ui/goal_editor_dialog.h"
#include "app/features/goals/ui/goals_screen.h"
#include "app/features/tasks/tasks_module.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/router/route_registry.h"

namespace goals {

namespace {

// Shared by the change kind and the refresh entry below; the two must name the same collection for
// a "goals" change to lead to this refresh.
const core::sync::RefreshCollection kGoals{QStringLiteral("goals")};
constexpr char32_t kGoalGlyph = 0xF07B; // flag, outlined

} // namespace

void registerModule()
{
    core::sync::addChangeKind(QStringLiteral("goals"), {kGoals});
    core::sync::addCollectionRefresh(
        {kGoals,
         [](core::sync::ContainerAccess access) {
             // The repository is looked up at refresh time, from the container the access yields,
             // so nothing is held from registration.
             return core::sync::refreshListFromSource(
                 std::move(access), goalsProvider,
                 [](toolkit::state::Container &c) { return c.read(goalRepositoryProvider)->goals(); },
                 QStringLiteral("[GoalsNotifier]"));
         }},
        QStringLiteral("goals.list"));
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/goals")), toolkit::router::PageKind::instant,
        [](const toolkit::router::RouteState &) -> QWidget * {
            toolkit::state::Container *container = toolkit::router::pageContainer();
            // Without a page container there is nothing to build the screen on, so the route still
            // yields a page, an empty widget.
            return container ? static_cast<QWidget *>(new GoalsScreen(*container)) : new QWidget;
        }));
    // An approval about a goal names it; registered once however often this runs.
    [[maybe_unused]] static const bool titlesAdded = [] {
        // The title is looked up by id in the goal list. The returned true has no meaning of its
        // own; it lets a static's initialiser run this call.
        assistant::addLoadedTitleSource([](toolkit::state::Container &container, const QString &id) {
            return assistant::loadedTitleIn(container, goalsProvider, id,
                                            [](const models::Goal &goal) { return goal.title; });
        });
        return true;
    }();
    registerGoalDetailRoute();
    registerArchivedGoalsRoute();
    // The row is only a link, so its path has to match the archived goals route.
    settings::addSettingsBlock({settings::SettingsSlot::archived, 30, [](toolkit::state::Container &) -> QList<QWidget *> {
                                    return {settings::routeRow(QStringLiteral("archivedGoalsRow"), kGoalGlyph,
                                                               QStringLiteral("Goals"),
                                                               QStringLiteral("/settings/archived-goals"))};
                                }});
    // The add-a-goal row's editor, for the program's whole run.
    static const pickers::ScopedGoalEditor editor(
        [](QWidget *context, toolkit::state::Container &container) -> QCoro::Task<std::optional<QString>> {
            // The caller gets the new goal's id, or nothing when the editor ends without creating
            // a goal.
            auto editing = showGoalEditor(context, container);
            const std::optional<models::Goal> created = co_await std::move(editing);
            co_return created ? std::optional<QString>(created->id) : std::nullopt;
        });
    // Only a goal whose task unit already exists in the container is invalidated; for others there
    // is nothing stale to renew.
    tasks::setGoalTasksTouched([](toolkit::state::Container &container, const QString &goal) {
        if (container.exists(goalTasksProvider(goal)))
            container.invalidate(goalTasksProvider(goal));
    });
    // The list, a waiting celebration and unsent editor drafts all belong to one user, so each
    // needs its own entry here.
    session::registerUserDataUnit(43, goalsProvider);
    session::registerUserDataUnit(43, pendingGoalCelebrationProvider);
    session::registerUserDataUnit(43, overlay::goalEditorDraftsProvider);
}

QWidget *addCelebrationLayer(QWidget *window, toolkit::state::Container &container)
{
    return new GoalCelebrationOverlay(window, container);
}

} // namespace goals
