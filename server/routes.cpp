/*
 * Fills the route tables of the plain and the TLS listener by calling the resources' own register
 * functions. registerRoutes builds the full table, registerTlsRoutes one with the releases alone.
 * The handlers live with their resources; what is settled here is which of them a listener gets
 * and in what order they register. That order also decides the sequence of the work that writes
 * set off.
 */
#include "server/routes.h"

#include "server/analytics/analytics_routes.h"
#include "server/areas/area_routes.h"
#include "server/assistant/action_permissions.h"
#include "server/attachments/attachment_routes.h"
#include "server/auth/auth_routes.h"
#include "server/auth/google_auth_routes.h"
#include "server/calendar/calendar_routes.h"
#include "server/calendar/day_routes.h"
#include "server/chat/chat_routes.h"
#include "server/context/server_options.h"
#include "server/favorites/favorite_routes.h"
#include "server/filters/filter_routes.h"
#include "server/goals/goal_routes.h"
#include "server/graph/graph_routes.h"
#include "server/habits/habit_routes.h"
#include "server/health/health_routes.h"
#include "server/http/route_table.h"
#include "server/imports/import_routes.h"
#include "server/knowledge/knowledge_routes.h"
#include "server/links/alias_routes.h"
#include "server/links/link_routes.h"
#include "server/notes/note_routes.h"
#include "server/people/people_routes.h"
#include "server/placeholders/empty_collections.h"
#include "server/releases/release_routes.h"
#include "server/search/search_routes.h"
#include "server/site/site_pages.h"
#include "server/sync/sync_routes.h"
#include "server/tags/tag_routes.h"
#include "server/tasks/task_routes.h"
#include "server/testing/test_routes.h"
#include "server/users/user_routes.h"
#include "server/weather/weather_routes.h"

namespace server {

// A new resource needs its include above and its call here. If the work its writes set off reads
// the search index, the call belongs after registerSearchRoutes.
void registerRoutes(RouteTable &routes, const ServerOptions &options)
{
    registerHealthRoutes(routes);
    registerAuthRoutes(routes);
    registerGoogleAuthRoutes(routes, options);
    registerUserRoutes(routes);
    registerActionPermissionRoutes(routes);
    registerChatRoutes(routes);
    registerAreaRoutes(routes);
    registerNoteRoutes(routes);
    registerSyncRoutes(routes);
    registerTaskRoutes(routes);
    registerTagRoutes(routes);
    registerSiteRoutes(routes);
    registerAnalyticsRoutes(routes);
    // The search index first of what every write sets off, then the links and the learner,
    // which read the index's titles.
    registerSearchRoutes(routes);
    registerKnowledgeRoutes(routes);
    registerLinkRoutes(routes);
    registerGraphRoutes(routes);
    registerAliasRoutes(routes);
    registerGoalRoutes(routes);
    registerHabitRoutes(routes);
    registerPeopleRoutes(routes);
    registerFavoriteRoutes(routes);
    registerAttachmentRoutes(routes);
    registerFilterRoutes(routes);
    registerCalendarRoutes(routes, options);
    registerDayRoutes(routes);
    registerEmptyCollectionRoutes(routes);
    registerWeatherRoutes(routes);
    registerReleaseRoutes(routes);
    registerImportRoutes(routes);
    // Checked once, while the table is filled: without the option the test routes are not in it at
    // all.
    if (options.testRoutes)
        registerTestRoutes(routes);
}

void registerTlsRoutes(RouteTable &routes, const ServerOptions &)
{
    // The same function as in registerRoutes, so a release route added there appears on both
    // listeners.
    registerReleaseRoutes(routes);
}

} // namespace server
