/*
 * Connects the habits feature to the services the whole app shares. registerModule() ties sync
 * changes to a reload of the habit list, names the units that hold a user's data, and adds the
 * pages and the settings rows. Nothing is fetched or built at that point: the refresh and the
 * pages are functions that run later, each with the container it is given or finds. The milestone
 * notice is separate, because it needs a window.
 */
#include "app/features/habits/habits_module.h"

#include "app/components/settings/ui/settings_rows.h"
#include "app/core/sync/collection_refresh.h"
#include "app/core/session/user_data_units.h"
#include "app/features/habits/state/habit_mutations.h"
#include "app/features/habits/state/habit_repository.h"
#include "app/features/habits/state/habit_units.h"
#include "app/features/habits/state/today_habit_folds.h"
#include "app/features/habits/ui/habit_archive_page.h"
#include "app/features/habits/ui/habit_route_page.h"
#include "app/features/habits/ui/habit_settings_rows.h"
#include "app/features/habits/ui/habits_screen.h"
#include "app/features/habits/ui/streak_milestone_notice.h"
#include "app/components/overlay/state/draft_units.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/router/route_registry.h"

namespace habits {

namespace {

const core::sync::RefreshCollection kHabits{QStringLiteral("habits")};
constexpr char32_t kHabitGlyph = 0xEEDD; // bolt, outlined

} // namespace

void registerModule()
{
    // Both kinds lead to the one collection, so a changed check-in refreshes the habit list just
    // as a changed habit does.
    core::sync::addChangeKind(QStringLiteral("habits"), {kHabits});
    core::sync::addChangeKind(QStringLiteral("habit_checkins"), {kHabits});
    // The refresh reads the list from the repository and is aimed at habitsProvider, the unit the
    // rest of the feature shares.
    core::sync::addCollectionRefresh(
        {kHabits,
         [](core::sync::ContainerAccess access) {
             return core::sync::refreshListFromSource(
                 std::move(access), habitsProvider,
                 [](toolkit::state::Container &c) { return c.read(habitRepositoryProvider)->habits(); },
                 QStringLiteral("[HabitsNotifier]"));
         }},
        QStringLiteral("habits.list"));
    session::registerUserDataUnit(44, habitsProvider);
    session::registerUserDataUnit(45, habitsKeptTodayProvider);
    session::registerUserDataUnit(45, todayHabitFoldsProvider);
    session::registerUserDataUnit(46, habitStreakMilestoneProvider);
    session::registerUserDataUnit(47, habitTrackingProvider);
    session::registerUserDataUnit(46, overlay::habitEditorDraftsProvider);
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/habits")), toolkit::router::PageKind::instant,
        [](const toolkit::router::RouteState &) -> QWidget * {
            // Without a container for the page the route still has to return a widget, so it gives
            // an empty one.
            toolkit::state::Container *container = toolkit::router::pageContainer();
            return container ? static_cast<QWidget *>(new HabitsScreen(*container)) : new QWidget;
        }));
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/habits/:id")), toolkit::router::PageKind::detail,
        [](const toolkit::router::RouteState &state) -> QWidget * {
            toolkit::state::Container *container = toolkit::router::pageContainer();
            // The page gets the path's last part as its habit id: "/habits/42" passes "42".
            return container ? static_cast<QWidget *>(new HabitRoutePage(*container, state.param(QStringLiteral("id"))))
                             : new QWidget;
        }));
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/settings/archived-habits")), toolkit::router::PageKind::instant,
        [](const toolkit::router::RouteState &) -> QWidget * {
            toolkit::state::Container *container = toolkit::router::pageContainer();
            return container ? static_cast<QWidget *>(new HabitArchivePage(*container)) : new QWidget;
        }));
    settings::addSettingsBlock({settings::SettingsSlot::features, 10, habitTrackingRows});
    // The row needs nothing from the container, as it only leads to the archive route added above.
    settings::addSettingsBlock({settings::SettingsSlot::archived, 40, [](toolkit::state::Container &) -> QList<QWidget *> {
                                    return {settings::routeRow(QStringLiteral("archivedHabitsRow"), kHabitGlyph,
                                                               QStringLiteral("Habits"),
                                                               QStringLiteral("/settings/archived-habits"))};
                                }});
}

QWidget *addStreakMilestoneNotice(QWidget *window, toolkit::state::Container &container)
{
    // The window is the notice's parent and deletes it, so the caller keeps no ownership.
    return new StreakMilestoneNotice(container, window);
}

} // namespace habits
