/*
 * Collects a task's tag ids and names from the cache, and puts the ids back there once a deleted
 * task has been restored. The names go to the restore call and the ids to the cache, so the two
 * are gathered together before the delete.
 */
#include "app/features/task_actions/state/task_tags.h"

#include "app/features/tags/tags_module.h"
#include "app/features/tasks/tasks_module.h"

namespace task_actions {

namespace {

tags::TaggedItem taskItem(const QString &id)
{
    return tags::TaggedItem{models::TaggableEntityType::task, id};
}

} // namespace

KeptTags keptTagsOf(toolkit::state::Container &container, const QString &taskId)
{
    KeptTags kept;
    const QStringList ids = tags::tagIdsOfEntity(container, taskItem(taskId));
    if (ids.isEmpty())
        return kept;
    const QHash<QString, models::Tag> byId = container.read(tags::tagsByIdProvider);
    // Skipping unknown and repeated ids for both lists keeps them matched index by index: ids t1,
    // t9, t1 with only t1 loaded leave one entry in each.
    for (const QString &id : ids) {
        const auto found = byId.constFind(id);
        if (found == byId.constEnd() || kept.ids.contains(id))
            continue;
        kept.ids.append(id);
        kept.names.append(found->name);
    }
    return kept;
}

QList<QString> tagNamesOfEntity(toolkit::state::Container &container, const QString &taskId)
{
    return keptTagsOf(container, taskId).names;
}

QCoro::Task<std::optional<models::Task>> restoreWithTags(toolkit::state::Container &container,
                                                         KeptTags tags, models::Task deleted,
                                                         std::optional<QString> newParentId)
{
    tasks::TaskMutations &mutations = container.notifier(tasks::taskMutationsProvider);
    // Both guards are taken before the wait, since either unit may be gone when it ends; the cache
    // is written only if both still hold.
    const auto guard = mutations.lifetime();
    auto *cache = &container.notifier(tags::entityTagsCacheProvider);
    const auto cacheGuard = cache->lifetime();
    QCoro::Task<std::optional<models::Task>> restoring =
        mutations.restoreDeletedTask(tags.names, std::move(deleted), std::move(newParentId));
    std::optional<models::Task> restored = co_await std::move(restoring);
    if (restored && guard && cacheGuard && !tags.ids.isEmpty())
        cache->setTagIds(taskItem(restored->id), tags.ids);
    co_return restored;
}

} // namespace task_actions
