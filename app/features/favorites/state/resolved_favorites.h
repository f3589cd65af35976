#pragma once
// The favourites joined to their items: what a favourite row shows (title, colour, icon, route,
// done flag), in the favourites' order. A favourite whose item is not among the loaded lists of
// its kind is left out until it is.

#include "app/models/area.h"
#include "app/models/favorite.h"
#include "app/models/note.h"
#include "app/models/organization.h"
#include "app/models/person.h"
#include "app/models/pinned_filter.h"
#include "app/models/project.h"
#include "app/models/task.h"
#include "toolkit/state/state.h"

#include <QList>
#include <QString>

#include <optional>

namespace favorites {

struct FavoriteDisplayItem {
    models::Favorite favorite;
    QString title;
    std::optional<QString> color; // as stored (areas, projects, saved filters)
    std::optional<QString> icon;  // as stored (areas)
    QString route;
    bool done = false; // a task with a completion time

    friend bool operator==(const FavoriteDisplayItem &, const FavoriteDisplayItem &) = default;
};

// The lists the favourites are looked up in; empty while a list is not loaded.
struct FavoriteSources {
    QList<models::AreaWithProjects> areas;
    // Every project: those in no area and the sub-projects are not among the areas' projects.
    QList<models::Project> projects;
    QList<models::PersonWithOrg> people;
    QList<models::Organization> organizations;
    QList<models::PinnedFilter> filters;
    QList<models::Task> tasks;
    QList<models::Note> notes;
};

[[nodiscard]] std::optional<FavoriteDisplayItem> resolveFavorite(const models::Favorite &favorite,
                                                                 const FavoriteSources &sources);
[[nodiscard]] QList<FavoriteDisplayItem> resolveFavorites(const QList<models::Favorite> &favorites,
                                                          const FavoriteSources &sources);

// Empty while the favourites are not loaded.
extern const toolkit::state::ComputedUnit<QList<FavoriteDisplayItem>> resolvedFavoritesProvider;

} // namespace favorites
