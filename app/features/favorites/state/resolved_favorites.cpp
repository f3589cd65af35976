/*
 * Joins the favourites to the models they point at by looking up entity ids in plain in-memory
 * lists. The computed unit watches the favourites first, then the source lists that the kinds
 * present call for, gathers them in one FavoriteSources and hands both to resolveFavorites, which
 * runs resolveFavorite on one favourite after another. The two resolve functions read nothing but
 * their arguments, so watching stays in the unit and the join can be run on hand-made lists.
 */
#include "app/features/favorites/state/resolved_favorites.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/services/mention_text.h"
#include "app/core/storage/list_units.h"
#include "app/features/favorites/state/favorites_store.h"
#include "app/features/notes/notes_module.h"
#include "app/features/tasks/tasks_module.h"

namespace favorites {

namespace ts = toolkit::state;
using models::FavoriteType;

namespace {

// Scans from the front and returns the first match. The pointer leads into the caller's list, so
// it holds only while that list lives unchanged.
template<typename T>
const T *findById(const QList<T> &list, const QString &id)
{
    for (const T &item : list)
        if (item.id == id)
            return &item;
    return nullptr;
}

// Returns a list of its own, so the result outlives the value passed in. No value gives an empty
// list, which the lookups treat like a list without the id.
template<typename T>
QList<T> loaded(const ts::AsyncValue<QList<T>> &value)
{
    const QList<T> *list = value.valueOrNull();
    return list ? *list : QList<T>();
}

// Fills what every kind has; colour, icon and done keep their defaults until the branch for the
// kind sets them.
FavoriteDisplayItem itemFor(const models::Favorite &favorite, QString title, QString route)
{
    FavoriteDisplayItem item;
    item.favorite = favorite;
    item.title = std::move(title);
    item.route = std::move(route);
    return item;
}

} // namespace

// Each branch either returns an item or nullopt, and none falls through to the next kind. The
// return after the switch covers a value outside the listed kinds; a new kind needs its own branch
// here and its own source list in the unit below.
std::optional<FavoriteDisplayItem> resolveFavorite(const models::Favorite &favorite,
                                                   const FavoriteSources &sources)
{
    const QString &id = favorite.entityId;
    switch (favorite.type) {
    case FavoriteType::project:
        // The areas' projects are tried first, and a hit there ends the search without looking at
        // archivedAt. The flat list then catches the projects no area holds, and there an archived
        // one gives no item.
        for (const models::AreaWithProjects &area : sources.areas)
            if (const models::ProjectWithSubprojects *project = findById(area.projects, id)) {
                FavoriteDisplayItem item = itemFor(favorite, project->name, QStringLiteral("/projects/") + id);
                item.color = project->color;
                return item;
            }
        if (const models::Project *project = findById(sources.projects, id); project && !project->archivedAt) {
            FavoriteDisplayItem item = itemFor(favorite, project->name, QStringLiteral("/projects/") + id);
            item.color = project->color;
            return item;
        }
        return std::nullopt;
    case FavoriteType::area:
        if (const models::AreaWithProjects *area = findById(sources.areas, id)) {
            FavoriteDisplayItem item = itemFor(favorite, area->name, QStringLiteral("/areas/") + id);
            item.color = area->color;
            item.icon = area->icon;
            return item;
        }
        return std::nullopt;
    case FavoriteType::person:
        if (const models::PersonWithOrg *person = findById(sources.people, id))
            return itemFor(favorite, person->name, QStringLiteral("/people/") + id);
        return std::nullopt;
    case FavoriteType::organization:
        if (const models::Organization *org = findById(sources.organizations, id))
            return itemFor(favorite, org->name, QStringLiteral("/organizations/") + id);
        return std::nullopt;
    case FavoriteType::filter:
        if (const models::PinnedFilter *filter = findById(sources.filters, id)) {
            FavoriteDisplayItem item = itemFor(favorite, filter->name, QStringLiteral("/filters/") + id);
            item.color = filter->color;
            return item;
        }
        return std::nullopt;
    case FavoriteType::task:
        if (const models::Task *task = findById(sources.tasks, id)) {
            FavoriteDisplayItem item =
                itemFor(favorite, services::mentionPlainText(task->title), QStringLiteral("/tasks/") + id);
            item.done = task->completedAt.has_value();
            return item;
        }
        return std::nullopt;
    case FavoriteType::note:
        if (const models::Note *note = findById(sources.notes, id)) {
            // The title is tested after the conversion, so one that becomes empty only as plain
            // text is shown as Untitled too.
            const QString title = services::mentionPlainText(note->title);
            return itemFor(favorite, title.isEmpty() ? QStringLiteral("Untitled") : title,
                           QStringLiteral("/notes/") + id);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Keeps the order but not the positions: with favourites A, B, C and no match for B the result is
// A, C, so C stands at 1 here and at 2 in the favourites. Code that goes from a row back to the
// stored list must search for the item.
QList<FavoriteDisplayItem> resolveFavorites(const QList<models::Favorite> &favorites,
                                            const FavoriteSources &sources)
{
    QList<FavoriteDisplayItem> out;
    for (const models::Favorite &favorite : favorites)
        if (std::optional<FavoriteDisplayItem> item = resolveFavorite(favorite, sources))
            out.append(std::move(*item));
    return out;
}

const ts::ComputedUnit<QList<FavoriteDisplayItem>> resolvedFavoritesProvider(
    QStringLiteral("resolvedFavoritesProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        const QList<models::Favorite> list = loaded(ref.watch(favoritesProvider));
        // The favourites are already watched at this point, so returning early gives up only the
        // source lists.
        if (list.isEmpty())
            return QList<FavoriteDisplayItem>();
        // Only the kinds that occur are watched.
        QSet<FavoriteType> kinds;
        for (const models::Favorite &f : list)
            kinds.insert(f.type);
        FavoriteSources sources;
        // A project favourite needs two lists, as its lookup tries the areas before the flat list.
        // With one project and one task among the favourites, the areas, projects and tasks are
        // watched and the other four lists stay empty, which does no harm because no favourite of
        // those kinds will look in them.
        if (kinds.contains(FavoriteType::project) || kinds.contains(FavoriteType::area))
            sources.areas = loaded(ref.watch(storage::areasWithProjectsProvider));
        if (kinds.contains(FavoriteType::project))
            sources.projects = loaded(ref.watch(repositories::projectsProvider));
        if (kinds.contains(FavoriteType::person))
            sources.people = loaded(ref.watch(storage::peopleProvider));
        if (kinds.contains(FavoriteType::organization))
            sources.organizations = loaded(ref.watch(storage::organizationsProvider));
        if (kinds.contains(FavoriteType::filter))
            sources.filters = loaded(ref.watch(storage::pinnedFiltersProvider));
        if (kinds.contains(FavoriteType::task))
            sources.tasks = loaded(ref.watch(tasks::tasksProvider));
        if (kinds.contains(FavoriteType::note))
            sources.notes = loaded(ref.watch(notes::notesProvider));
        return resolveFavorites(list, sources);
    });

} // namespace favorites
