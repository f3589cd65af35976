/*
 * Runs the features' registration entries one after another and, on the way, joins two of them:
 * the panels feature is handed a function that makes the assistant's content. Panels has its own
 * input and result types for that function and the assistant has its own as well, so the lambda
 * translates between the two sets. No content is built during registration; that happens when the
 * function is called with a container and the panel's inputs.
 */
#include "app/shell/feature_modules.h"

#include "app/features/assistant/assistant_module.h"
#include "app/features/attachments/attachments_module.h"
#include "app/features/auth/auth_module.h"
#include "app/features/calendar/calendar_module.h"
#include "app/features/data_import/data_import_module.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/editor/editor_module.h"
#include "app/features/favorites/favorites_module.h"
#include "app/features/filters/filters_module.h"
#include "app/features/knowledge/knowledge_module.h"
#include "app/features/links/links_module.h"
#include "app/features/graph/graph_module.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/note_detail/note_detail_module.h"
#include "app/features/note_screens/note_screens_module.h"
#include "app/features/notes/notes_module.h"
#include "app/features/onboarding/onboarding_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/panels/panels_module.h"
#include "app/features/people/people_module.h"
#include "app/features/projects/projects_module.h"
#include "app/features/quick_add/quick_add_module.h"
#include "app/features/reminders/reminders_module.h"
#include "app/features/search/search_module.h"
#include "app/features/secondary_windows/secondary_windows_module.h"
#include "app/features/settings/settings_module.h"
#include "app/features/shortcuts/shortcuts_module.h"
#include "app/features/sidebar/sidebar_module.h"
#include "app/features/stats/stats_module.h"
#include "app/features/sync/sync_module.h"
#include "app/features/tags/tags_module.h"
#include "app/features/goals/goals_module.h"
#include "app/features/habits/habits_module.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/task_detail/task_detail_module.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"
#include "app/features/updates/updates_module.h"
#include "app/features/xp/xp_module.h"

namespace shell {

// No flag here stops a second run, so a repeated call is harmless only as long as each entry
// called below tolerates being run again.
void registerFeatureModules()
{
    // The order of these calls is the order of registration. The route table returns routes in
    // that order, and of two settings blocks with the same slot and order the later one replaces
    // the earlier, so moving a line can change behaviour.
    auth::registerModule();
    desktop::registerModule();
    updates::registerModule();
    data_import::registerModule();
    tasks::registerModule();
    xp::registerModule();
    task_views::registerModule();
    calendar::registerModule();
    task_actions::registerModule();
    notes::registerModule();
    attachments::registerModule();
    note_screens::registerModule();
    projects::registerModule();
    tags::registerModule();
    filters::registerModule();
    goals::registerModule();
    habits::registerModule();
    favorites::registerModule();
    sync_ui::registerModule();
    reminders::registerModule();
    secondary_windows::registerModule();
    organize::registerModule();
    task_lists::registerModule();
    editor::registerModule();
    graph::registerModule();
    links::registerModule();
    knowledge::registerModule();
    people::registerModule();
    stats::registerModule();
    task_detail::registerModule();
    note_detail::registerModule();
    navigation::registerModule();
    panels::registerModule();
    assistant::registerModule();
    // The panel holds the assistant's content; the assistant, below the panels, knows none of them.
    panels::setAssistantContentBuilder([](toolkit::state::Container &container, panels::AssistantContentInputs given) {
        // The inputs are passed by position: docked, close, openRoute, routeLocation. A field
        // added or moved in either struct must be matched here. The callbacks can be moved out
        // because the lambda owns its copy of the inputs, and it captures nothing, so it ties the
        // panel to no particular container.
        assistant::PanelContent made = assistant::makePanelContent(
            container, {given.docked, std::move(given.close), std::move(given.openRoute), std::move(given.routeLocation)});
        // Also filled by position: the widget first, then the history query, then its setter.
        return panels::AssistantContent{made.widget, std::move(made.showsHistory), std::move(made.setShowHistory)};
    });
    settings::registerModule();
    shortcuts::registerModule();
    sidebar::registerModule();
    onboarding::registerModule();
    quick_add::registerModule();
    search::registerModule();
}

} // namespace shell
