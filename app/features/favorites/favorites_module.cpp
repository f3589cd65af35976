/*
 * Connects the favourites list to the rest of the app. registerModule ties the "favorites" change
 * key to a silent refresh of the list, adds the /favorites page and registers the list as user
 * data. The refresh goes through the container it is given and leaves the work to the list's
 * notifier.
 */
#include "app/features/favorites/favorites_module.h"

#include "app/core/session/user_data_units.h"
#include "app/core/sync/collection_refresh.h"
#include "app/features/favorites/state/favorites_store.h"
#include "app/features/favorites/ui/favorite_toggle_button.h"
#include "app/features/favorites/ui/favorites_screen.h"
#include "toolkit/router/route_registry.h"

namespace favorites {

namespace {

using core::sync::ContainerAccess;
using core::sync::RefreshCollection;

const RefreshCollection kFavorites{QStringLiteral("favorites")};

// The result tells whether the refresh succeeded: false when there is no container or the
// notifier's fetch failed, true when the list is not built and so has nothing stale to replace.
QCoro::Task<bool> refreshFavorites(ContainerAccess access)
{
    toolkit::state::Container *container = access ? access() : nullptr;
    if (!container)
        co_return false;
    // Not built yet: its first build reads the server anyway.
    if (!container->exists(favoritesProvider))
        co_return true;
    QCoro::Task<bool> refreshing = container->notifier(favoritesProvider).refreshSilently();
    co_return co_await std::move(refreshing);
}

} // namespace

void registerModule()
{
    core::sync::addChangeKind(QStringLiteral("favorites"), {kFavorites});
    core::sync::addCollectionRefresh({kFavorites, refreshFavorites}, QStringLiteral("favorites.list"));
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/favorites")), toolkit::router::PageKind::instant,
        [](const toolkit::router::RouteState &) -> QWidget * {
            // The container is looked up each time the page is built. With none at hand the route
            // still yields a widget, an empty one, because the screen needs a container reference.
            toolkit::state::Container *container = toolkit::router::pageContainer();
            return container ? static_cast<QWidget *>(new FavoritesScreen(*container)) : new QWidget;
        }));
    session::registerUserDataUnit(29, favoritesProvider);
}

QWidget *makeFavoriteToggle(toolkit::state::Container &container, const QString &entityId, models::FavoriteType type,
                            QWidget *parent)
{
    return new FavoriteToggleButton(container, entityId, type, parent);
}

} // namespace favorites
