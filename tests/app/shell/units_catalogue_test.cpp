// Every unit of the catalogue declared so far: its printed name and life rule as the table
// gives them, and for the units of the shell's own list their first state.
#include "app/components/dragdrop/state/drag_session.h"
#include "app/components/structure/state/sidebar_state.h"
#include "app/components/theme/state/theme_mode_units.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/services/timezone_service.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/assistant/state/chat_stream.h"
#include "app/features/assistant/state/chat_units.h"
#include "app/features/auth/state/auth_controller.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/google_sign_in.h"
#include "app/features/calendar/state/calendar_view_state.h"
#include "app/features/calendar/state/meeting_notes.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/navigation/ui/app_router.h"
#include "app/features/notes/state/daily_note.h"
#include "app/features/settings/state/settings_units.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/onboarding/state/onboarding_controller.h"
#include "app/features/organize/state/drag_session.h"
#include "app/features/projects/state/area_mutations.h"
#include "app/features/projects/state/project_mutations.h"
#include "app/features/projects/state/section_mutations.h"
#include "app/features/quick_add/state/quick_add_settings.h"
#include "app/features/search/state/search_units.h"
#include "app/features/settings/state/settings_units.h"
#include "app/features/task_views/state/list_preferences.h"
#include "app/features/tasks/state/task_list_units.h"
#include "app/features/tasks/state/task_mutations.h"
#include "app/features/tasks/state/task_organization.h"
#include "app/features/tasks/state/task_reminders.h"
#include "app/features/updates/state/update_units.h"
#include "toolkit/time/clock.h"
#include "app/features/xp/xp_module.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using toolkit::state::Life;
using toolkit::state::UnitBase;

namespace {

struct Row {
    const UnitBase &unit;
    const char *name;
    Life life;
};

} // namespace

TEST(UnitsCatalogue, NamesAndLifeRulesAsTheTableGivesThem)
{
    const Row rows[] = {
        {auth::authStateProvider, "authStateProvider", Life::Kept},
        {auth::authControllerProvider, "authControllerProvider", Life::Dropped},
        {auth::googleSignInControllerProvider, "googleSignInControllerProvider", Life::Dropped},
        {auth::accountActionsProvider, "accountActionsProvider", Life::Kept},
        {services::deviceTimezoneProvider, "deviceTimezoneProvider", Life::Kept},
        {tasks::tasksProvider, "tasksProvider", Life::Kept},
        {tasks::completedTasksProvider, "completedTasksProvider", Life::Kept},
        {tasks::taskMutationsProvider, "taskMutationsProvider", Life::Kept},
        {tasks::taskOrganizationProvider, "taskOrganizationProvider", Life::Kept},
        {dragdrop::dragSessionProvider, "dragSessionProvider", Life::Kept},
        {dragdrop::isDraggingProvider, "isDraggingProvider", Life::Dropped},
        {organize::isDraggingTaskProvider, "isDraggingTaskProvider", Life::Dropped},
        {structure::sidebarStateProvider, "sidebarStateProvider", Life::Kept},
        {storage::areasWithProjectsProvider, "areasWithProjectsProvider", Life::Kept},
        {projects::areaMutationsProvider, "areaMutationsProvider", Life::Kept},
        {repositories::projectsProvider, "projectsProvider", Life::Kept},
        {projects::projectMutationsProvider, "projectMutationsProvider", Life::Kept},
        {storage::sectionsProvider, "sectionsProvider", Life::Kept},
        {projects::sectionMutationsProvider, "sectionMutationsProvider", Life::Kept},
        {notes::notesProvider, "notesProvider", Life::Kept},
        {storage::pinnedFiltersProvider, "pinnedFiltersProvider", Life::Kept},
        {storage::organizationsProvider, "organizationsProvider", Life::Kept},
        {storage::peopleProvider, "peopleProvider", Life::Kept},
        {tasks::taskReminderNotificationsProvider, "taskReminderNotificationsProvider", Life::Kept},
        {tasks::defaultReminderOffsetsProvider, "defaultReminderOffsetsProvider", Life::Kept},
        {assistant::pendingAiPanelOpenProvider, "pendingAiPanelOpenProvider", Life::Kept},
        {assistant::aiAssistantAvailableProvider, "aiAssistantAvailableProvider", Life::Dropped},
        {assistant::chatSessionsProvider, "chatSessionsProvider", Life::Kept},
        {assistant::chatMutationsProvider, "chatMutationsProvider", Life::Kept},
        {assistant::chatStreamProvider, "chatStreamProvider", Life::Kept},
        {assistant::chatInputDraftProvider, "chatInputDraftProvider", Life::Kept},
        {assistant::aiPanelSessionIdProvider, "aiPanelSessionIdProvider", Life::Kept},
        {updates::updateControllerProvider, "updateControllerProvider", Life::Kept},
        {updates::updateMechanismProvider, "updateMechanismProvider", Life::Kept},
        {updates::storeDestinationProvider, "storeDestinationProvider", Life::Kept},
        {updates::updateRepositoryProvider, "updateRepositoryProvider", Life::Kept},
        {updates::updateServiceProvider, "updateServiceProvider", Life::Kept},
        {updates::sparkleUpdaterProvider, "sparkleUpdaterProvider", Life::Kept},
        {desktop::quickAddTaskTriggerProvider, "quickAddTaskTriggerProvider", Life::Kept},
        {desktop::scratchPadFocusRequestProvider, "scratchPadFocusRequestProvider", Life::Kept},
        {desktop::scratchPadVisibilityProvider, "scratchPadVisibilityProvider", Life::Kept},
        {desktop::scratchPadBindingProvider, "scratchPadBindingProvider", Life::Kept},
        {desktop::createTaskBindingProvider, "createTaskBindingProvider", Life::Kept},
        {desktop::systemTrayEnabledProvider, "systemTrayEnabledProvider", Life::Kept},
        {desktop::launchAtStartupProvider, "launchAtStartupProvider", Life::Kept},
        {updates::autoUpdateEnabledProvider, "autoUpdateEnabledProvider", Life::Kept},
        {settings::riseEnabledProvider, "riseEnabledProvider", Life::Kept},
        {settings::memoryEnabledProvider, "memoryEnabledProvider", Life::Kept},
        {calendar::eventNoteDestinationProvider, "eventNoteDestinationProvider", Life::Kept},
        {quick_add::titleParsingEnabledProvider, "titleParsingEnabledProvider", Life::Kept},
        {quick_add::titleParsingTimesProvider, "titleParsingTimesProvider", Life::Kept},
        {quick_add::dayFirstDatesProvider, "dayFirstDatesProvider", Life::Kept},
        {quick_add::weekEndsOnProvider, "weekEndsOnProvider", Life::Kept},
        {quick_add::naturalLanguageOptionsProvider, "naturalLanguageOptionsProvider", Life::Kept},
        {theme::themeModeProvider, "themeModeProvider", Life::Kept},
        {settings::dailyNoteEnabledProvider, "dailyNoteEnabledProvider", Life::Kept},
        {onboarding::onboardingControllerProvider, "onboardingControllerProvider", Life::Kept},
        {navigation::appRouterProvider, "appRouterProvider", Life::Kept},
        {task_views::tagSortProvider, "ListPreferences.tagSort", Life::Dropped},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(row.unit.describe(), QString::fromLatin1(row.name));
        EXPECT_EQ(row.unit.life(), row.life) << row.name;
    }
}

TEST(UnitsCatalogue, FirstStatesFromAnEmptyStore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto store = std::make_shared<toolkit::prefs::PreferenceStore>(dir.filePath(QStringLiteral("p.json")));
    {
        toolkit::state::Container c;
        c.notifier(core::sync::sharedPreferencesProvider).set(store);
        EXPECT_EQ(c.read(desktop::quickAddTaskTriggerProvider), 0);
        EXPECT_EQ(c.read(desktop::scratchPadFocusRequestProvider), 0);
        EXPECT_FALSE(c.read(desktop::scratchPadVisibilityProvider));
        EXPECT_TRUE(c.read(desktop::systemTrayEnabledProvider));
        EXPECT_FALSE(c.read(desktop::launchAtStartupProvider));
        EXPECT_TRUE(c.read(settings::dailyNoteEnabledProvider));
        EXPECT_EQ(c.read(theme::themeModeProvider), theme::ThemeMode::system);
        EXPECT_EQ(c.read(desktop::scratchPadBindingProvider), desktop::scratchPadHotkeyPresets().front());
        EXPECT_EQ(c.read(desktop::createTaskBindingProvider), desktop::createTaskHotkeyPresets().front());
        EXPECT_EQ(c.read(updates::updateControllerProvider), updates::UpdateState{});
        EXPECT_FALSE(c.read(assistant::aiAssistantAvailableProvider));
        EXPECT_FALSE(c.read(assistant::pendingAiPanelOpenProvider));
        EXPECT_EQ(c.read(navigation::routerRefreshCounterProvider), 0);
    }

    // Stored values are read; a preset index out of range takes the first preset.
    store->setString(QStringLiteral("theme_mode"), QStringLiteral("dark"));
    store->setBool(QStringLiteral("system_tray_enabled"), false);
    store->setBool(QStringLiteral("launch_at_startup_enabled"), true);
    store->setBool(QStringLiteral("daily_note_enabled"), false);
    store->setInt(QStringLiteral("create_task_hotkey_preset"), 2);
    store->setInt(QStringLiteral("scratch_pad_hotkey_preset"), 9);
    toolkit::state::Container c;
    c.notifier(core::sync::sharedPreferencesProvider).set(store);
    EXPECT_EQ(c.read(theme::themeModeProvider), theme::ThemeMode::dark);
    EXPECT_FALSE(c.read(desktop::systemTrayEnabledProvider));
    EXPECT_TRUE(c.read(desktop::launchAtStartupProvider));
    EXPECT_FALSE(c.read(settings::dailyNoteEnabledProvider));
    EXPECT_EQ(c.read(desktop::createTaskBindingProvider), desktop::createTaskHotkeyPresets().at(2));
    EXPECT_EQ(c.read(desktop::scratchPadBindingProvider), desktop::scratchPadHotkeyPresets().front());
    // A switch set later is stored for the next start.
    c.notifier(desktop::systemTrayEnabledProvider).set(true);
    EXPECT_EQ(store->getBool(QStringLiteral("system_tray_enabled")), true);
    c.notifier(theme::themeModeProvider).set(theme::ThemeMode::light);
    EXPECT_EQ(store->getString(QStringLiteral("theme_mode")), QStringLiteral("light"));
}

// The first state of each unit that has landed, from an empty store, signed out.
TEST(UnitsCatalogue, FirstStatesOfTheLandedUnits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto store = std::make_shared<toolkit::prefs::PreferenceStore>(dir.filePath(QStringLiteral("p.json")));
    toolkit::state::Container c;
    c.notifier(core::sync::sharedPreferencesProvider).set(store);
    using Check = std::function<bool(toolkit::state::Container &)>;
    const std::pair<const char *, Check> rows[] = {
        {"pendingAiPanelOpenProvider", [](auto &c) { return !c.read(assistant::pendingAiPanelOpenProvider); }},
        {"aiPanelSessionIdProvider", [](auto &c) { return !c.read(assistant::aiPanelSessionIdProvider); }},
        {"chatStreamProvider", [](auto &c) { return c.read(assistant::chatStreamProvider) == assistant::ChatStreamState{}; }},
        {"chatInputDraftProvider", [](auto &c) { return c.read(assistant::chatInputDraftProvider).isEmpty(); }},
        {"calendarProvider",
         [](auto &c) {
             const calendar::CalendarViewState view = c.read(calendar::calendarProvider);
             return view.mode == models::CalendarViewMode::month && view.dayCount == 3
                 && view.focusedMonth == calendar::firstOfMonth(view.selectedDate);
         }},
        {"dailyNoteCollapsedProvider", [](auto &c) { return !c.read(notes::dailyNoteCollapsedProvider); }},
        {"scratchPadVisibilityProvider", [](auto &c) { return !c.read(desktop::scratchPadVisibilityProvider); }},
        {"scratchPadFocusRequestProvider", [](auto &c) { return c.read(desktop::scratchPadFocusRequestProvider) == 0; }},
        {"quickAddTaskTriggerProvider", [](auto &c) { return c.read(desktop::quickAddTaskTriggerProvider) == 0; }},
        {"searchQueryProvider", [](auto &c) { return c.read(search::searchQueryProvider).isEmpty(); }},
        {"searchFilterProvider", [](auto &c) { return !c.read(search::searchFilterProvider); }},
        {"includeCompletedTasksProvider", [](auto &c) { return !c.read(search::includeCompletedTasksProvider); }},
        {"includeArchivedProvider", [](auto &c) { return !c.read(search::includeArchivedProvider); }},
        {"updateControllerProvider",
         [](auto &c) { return c.read(updates::updateControllerProvider) == updates::UpdateState{}; }},
        {"autoUpdateEnabledProvider", [](auto &c) { return c.read(updates::autoUpdateEnabledProvider); }},
        {"memoryEnabledProvider", [](auto &c) { return c.read(settings::memoryEnabledProvider); }},
        {"riseEnabledProvider", [](auto &c) { return c.read(settings::riseEnabledProvider); }},
        {"eventNoteDestinationProvider",
         [](auto &c) { return c.read(calendar::eventNoteDestinationProvider) == QStringLiteral("inbox"); }},
        {"titleParsingEnabledProvider", [](auto &c) { return c.read(quick_add::titleParsingEnabledProvider); }},
        {"titleParsingTimesProvider",
         [](auto &c) { return c.read(quick_add::titleParsingTimesProvider) == quick_add::TimeOfDayPresets{}; }},
        {"weekEndsOnProvider", [](auto &c) { return c.read(quick_add::weekEndsOnProvider) == 7; }},
    };
    for (const auto &[name, holds] : rows)
        EXPECT_TRUE(holds(c)) << name;
}

TEST(UnitsCatalogue, TheUpdateControllersDailyCheckOnlyWithAnUpdater)
{
    for (const auto mechanism : {models::UpdateMechanism::none, models::UpdateMechanism::windowsInstaller}) {
        toolkit::time::FakeTime time;
        toolkit::state::Container c;
        c.overrideValue(updates::updateMechanismProvider, mechanism);
        EXPECT_EQ(c.read(updates::updateControllerProvider), updates::UpdateState{});
        // The build starts the daily timer and checks nothing itself.
        EXPECT_EQ(time.pendingTimers(), mechanism == models::UpdateMechanism::none ? 0u : 1u)
            << enumPrinted(mechanism).toStdString();
        EXPECT_EQ(time.nextDueIn(), mechanism == models::UpdateMechanism::none ? -1 : std::int64_t(24) * 3600 * 1'000'000);
    }
}
