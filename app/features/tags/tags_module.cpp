/*
 * Connects tags to the rest of the app: sync, the router and the user-data reset. A "tags" change
 * refreshes both the tag list and the items' tags through their notifiers, and a change in a
 * collection that bears on tag contents invalidates the revision unit. Refreshes and pages ask for
 * the container when they run, not when they are registered.
 */
#include "app/features/tags/tags_module.h"

#include "app/core/session/user_data_units.h"
#include "app/core/sync/collection_refresh.h"
#include "app/features/tags/state/entity_tags_cache.h"
#include "app/features/tags/state/tag_repository.h"
#include "app/features/tags/state/tag_units.h"
#include "app/features/tags/ui/tag_contents_page.h"
#include "app/features/tags/ui/tags_screen.h"
#include "toolkit/router/route_registry.h"

namespace tags {

namespace {

using core::sync::ContainerAccess;
using core::sync::RefreshCollection;

const RefreshCollection kTags{QStringLiteral("tags")};
const RefreshCollection kEntityTags{QStringLiteral("entityTags")};

} // namespace

void registerModule()
{
    // The server logs a change of an item's tags under each tag it touched.
    core::sync::addChangeKind(QStringLiteral("tags"), {kTags, kEntityTags});
    core::sync::addCollectionRefresh(
        {kTags,
         [](ContainerAccess access) {
             toolkit::state::Container *container = access ? access() : nullptr;
             // There may be no container when the refresh runs; the answer is then false, as after
             // a failed refresh. The inner coroutine captures nothing, so its task can outlive the
             // lambda that started it.
             if (!container)
                 return []() -> QCoro::Task<bool> { co_return false; }();
             return container->notifier(tagsProvider).refreshSilently();
         }},
        QStringLiteral("tags.list"));
    core::sync::addCollectionRefresh(
        {kEntityTags,
         [](ContainerAccess access) -> QCoro::Task<bool> {
             toolkit::state::Container *container = access ? access() : nullptr;
             if (!container)
                 return []() -> QCoro::Task<bool> { co_return false; }();
             return container->notifier(entityTagsCacheProvider).refreshSilently();
         }},
        QStringLiteral("tags.entityTags"));
    // Not tags alone: a change to one of these items can alter what a tag carries while the tag
    // itself stays the same.
    core::sync::addDerivedInvalidation(
        {RefreshCollection{QStringLiteral("tasks")}, RefreshCollection{QStringLiteral("notes")},
         core::sync::collections::people, core::sync::collections::organizations, kTags, kEntityTags},
        {&tagContentsRevisionProvider});
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/tags")), toolkit::router::PageKind::instant,
        [](const toolkit::router::RouteState &) -> QWidget * {
            toolkit::state::Container *container = toolkit::router::pageContainer();
            // Without a container the route still yields a widget, an empty one, so the router
            // gets no null page.
            return container ? static_cast<QWidget *>(new TagsScreen(*container)) : new QWidget;
        }));
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/tags/:id")), toolkit::router::PageKind::detail,
        [](const toolkit::router::RouteState &state) -> QWidget * {
            // The id comes from the path, so "/tags/abc" opens the contents of the tag "abc".
            toolkit::state::Container *container = toolkit::router::pageContainer();
            return container ? static_cast<QWidget *>(
                                   new TagContentsPage(*container, state.param(QStringLiteral("id"))))
                             : new QWidget;
        }));
    session::registerUserDataUnit(12, tagsProvider);
    session::registerUserDataUnit(17, entityTagsCacheProvider);
}

} // namespace tags
