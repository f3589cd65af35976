/*
 * Derives the values the task views follow from the task, project, area and tag units. Every unit
 * here watches its source and works its value out again from it, keeping nothing between runs.
 * Load state and contents are read from the same source by separate units, so an empty list can be
 * told from one that is loading or has failed. Tag names take two sources, joined by tag id: the
 * cache of each item's tag ids and the tags themselves.
 */
#include "app/features/task_lists/state/list_sources.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/features/tags/tags_module.h"
#include "app/features/tasks/tasks_module.h"

namespace task_lists {

using toolkit::state::Life;
using toolkit::state::Ref;

namespace {

// The order of the tests decides: a value counts as data even if an error comes with it, and
// loading is what remains when there is neither. The exception is passed on only in the error
// state.
template<typename T>
ListSource sourceOf(const toolkit::state::AsyncValue<T> &value)
{
    if (value.valueOrNull())
        return {SourceState::data, {}};
    if (const toolkit::state::AsyncError *error = value.error())
        return {SourceState::error, error->exception};
    return {SourceState::loading, {}};
}

// Gives a copy of the list, or an empty one when there is no value, whether it is still loading or
// has failed.
template<typename T>
QList<T> listOf(const toolkit::state::AsyncValue<QList<T>> &value)
{
    const QList<T> *list = value.valueOrNull();
    return list ? *list : QList<T>();
}

} // namespace

const toolkit::state::ComputedUnit<ListSource> activeListSourceProvider(
    QStringLiteral("activeListSourceProvider"), Life::Dropped,
    [](Ref ref) { return sourceOf(ref.watch(tasks::tasksProvider)); });

const toolkit::state::ComputedUnit<ListSource> completedListSourceProvider(
    QStringLiteral("completedListSourceProvider"), Life::Dropped,
    [](Ref ref) { return sourceOf(ref.watch(tasks::completedTasksProvider)); });

const toolkit::state::ComputedUnit<QList<models::Task>> activeTaskListProvider(
    QStringLiteral("activeTaskListProvider"), Life::Dropped,
    [](Ref ref) { return listOf(ref.watch(tasks::tasksProvider)); });

const toolkit::state::ComputedUnit<QList<models::Task>> completedTaskListProvider(
    QStringLiteral("completedTaskListProvider"), Life::Dropped,
    [](Ref ref) { return listOf(ref.watch(tasks::completedTasksProvider)); });

// The figures come from the notifier and not from the watched value, so that value is dropped; the
// watch is there to run this again when the completed list changes.
const toolkit::state::ComputedUnit<CompletedPaging> completedPagingProvider(
    QStringLiteral("completedPagingProvider"), Life::Dropped, [](Ref ref) {
        (void)ref.watch(tasks::completedTasksProvider);
        const tasks::CompletedTasksNotifier &notifier = ref.notifier(tasks::completedTasksProvider);
        CompletedPaging paging;
        paging.loaded = notifier.loaded().size();
        paging.total = notifier.total();
        paging.hasMore = notifier.hasMore();
        paging.loadingMore = notifier.isLoadingMore();
        paging.completedBefore = notifier.completedBefore();
        return paging;
    });

const toolkit::state::ComputedUnit<QList<models::Project>> knownProjectsProvider(
    QStringLiteral("knownProjectsProvider"), Life::Dropped,
    [](Ref ref) { return listOf(ref.watch(repositories::projectsProvider)); });

const toolkit::state::ComputedUnit<QList<models::AreaWithProjects>> knownAreasProvider(
    QStringLiteral("knownAreasProvider"), Life::Dropped,
    [](Ref ref) { return listOf(ref.watch(storage::areasWithProjectsProvider)); });

namespace {

// Item id -> the names of its tags, in its order, for the items of one kind ("task:").
QHash<QString, QStringList> tagNamesOfKind(Ref &ref, const QString &kind)
{
    QHash<QString, QStringList> names;
    const tags::EntityTagMap byItem = ref.watch(tags::entityTagsCacheProvider);
    // Returning before the tags are watched means that a run with an empty cache does not ask for
    // them at all.
    if (byItem.isEmpty())
        return names;
    const QHash<QString, models::Tag> byId = ref.watch(tags::tagsByIdProvider);
    for (auto it = byItem.cbegin(); it != byItem.cend(); ++it) {
        // The cache holds items of different kinds under prefixed keys. `kind` must include the
        // colon, because its length is what gets cut off below: "task:42" is stored as "42".
        if (!it.key().startsWith(kind))
            continue;
        QStringList shown;
        // An id without a known tag is skipped, and the names that remain keep the item's order.
        for (const QString &id : it.value())
            if (const auto tag = byId.constFind(id); tag != byId.constEnd())
                shown << tag->name;
        // An item whose ids all lack a known tag gets no entry, just like an item without tags.
        if (!shown.isEmpty())
            names.insert(it.key().mid(kind.size()), shown);
    }
    return names;
}

} // namespace

const toolkit::state::ComputedUnit<QHash<QString, QStringList>> knownTaskTagsProvider(
    QStringLiteral("knownTaskTagsProvider"), Life::Dropped,
    [](Ref ref) { return tagNamesOfKind(ref, QStringLiteral("task:")); });

const toolkit::state::ComputedUnit<QHash<QString, QStringList>> knownNoteTagsProvider(
    QStringLiteral("knownNoteTagsProvider"), Life::Dropped,
    [](Ref ref) { return tagNamesOfKind(ref, QStringLiteral("note:")); });

} // namespace task_lists
