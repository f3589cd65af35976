/*
 * Carries out tag writes as coroutines that keep the local tag list, the per-item tag cache and
 * the server in step. Most writes fill an OptimisticEdit with hooks and hand it to
 * runOptimisticEdit, which decides between commit, keepOffline and undo; a merge, and an update or
 * delete of a tag the list lacks, call the repository directly. Methods take the lifetime() guard
 * first and, where they go on using unit state after a direct await, test it again. Snapshots for
 * undo are taken before the edit is started, since apply changes the state they copy.
 */
#include "app/features/tags/state/tag_mutations.h"

#include "app/core/api/api_error.h"
#include "app/core/edits/optimistic_edit.h"
#include "app/core/sync/connectivity_service.h"
#include "app/features/tags/state/entity_tags_cache.h"
#include "app/features/tags/state/tag_repository.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QSet>
#include <QUuid>

#include <algorithm>

namespace tags {

using models::Tag;
using toolkit::state::Nothing;

// Starting from -1 makes the first tag of an empty list take sort order 0. With held orders 0, 4
// and 2 the new tag takes 5: the highest counts, not the number of tags.
models::Tag localTagOf(const models::CreateTagRequest &request, const QList<Tag> &current,
                       toolkit::time::Timestamp now)
{
    Tag tag;
    tag.id = request.id.value_or(QString());
    tag.name = request.name;
    tag.color = request.color;
    qint64 last = -1;
    for (const Tag &held : current)
        last = std::max(last, held.sortOrder);
    tag.sortOrder = last + 1;
    tag.totalUsageCount = 0;
    tag.createdAt = now;
    tag.updatedAt = now;
    return tag;
}

// With tags a, b, c and ids c, x, a, c the result is c with order 0, a with order 2, then b
// untouched. The unknown x uses up position 1, and the repeated c is skipped so that no tag
// appears twice.
QList<Tag> applyTagOrder(const QList<Tag> &tags, const QStringList &ids)
{
    QList<Tag> ordered;
    QSet<QString> named;
    for (qsizetype position = 0; position < ids.size(); ++position) {
        const QString &id = ids[position];
        if (named.contains(id))
            continue;
        named.insert(id);
        const auto found = std::find_if(tags.cbegin(), tags.cend(),
                                        [&id](const Tag &tag) { return tag.id == id; });
        if (found == tags.cend())
            continue;
        Tag moved = *found;
        moved.sortOrder = position;
        ordered.append(std::move(moved));
    }
    // Tags left out of the ids are appended rather than dropped, so a partial or outdated order
    // never loses a tag.
    for (const Tag &tag : tags)
        if (!named.contains(tag.id))
            ordered.append(tag);
    return ordered;
}

// The name is always overwritten, while the colour has three cases: cleared removes it, set
// replaces it, and neither leaves it as it was. The tag comes by value, so the caller's copy stays
// usable as the undo snapshot.
Tag editedTag(Tag tag, const models::UpdateTagRequest &request)
{
    tag.name = request.name;
    if (request.color.isCleared())
        tag.color.reset();
    else if (request.color.isSet())
        tag.color = request.color.value();
    return tag;
}

namespace {

// Gives a copy, not a pointer into the list, so the result stays valid when the list is changed
// afterwards.
std::optional<Tag> tagWithId(const QList<Tag> &tags, const QString &id)
{
    for (const Tag &tag : tags)
        if (tag.id == id)
            return tag;
    return std::nullopt;
}

// Rethrows the stored exception to learn its type. The pointer must not be null; an error of
// another type is swallowed here and simply answers false, leaving the caller to throw the
// original.
bool isNotFound(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const api::ApiRequestError &error) {
        return error.statusCode() == 404;
    } catch (...) {
    }
    return false;
}

// "task:t1" -> the item; none for a key of no known kind.
std::optional<TaggedItem> itemOfKey(const QString &key)
{
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    // Rejects both a missing colon (-1) and an empty kind (0). Only the first colon splits, so
    // "task:a:b" gives the id "a:b".
    if (colon <= 0)
        return std::nullopt;
    const std::optional<models::TaggableEntityType> kind =
        models::enumFromName<models::TaggableEntityType>(key.left(colon));
    if (!kind)
        return std::nullopt;
    return TaggedItem{*kind, key.mid(colon + 1)};
}

} // namespace

TagsNotifier &TagMutations::list() const
{
    return ref().notifier(tagsProvider);
}

// Callers hold the shared pointer in their frames and hooks, which keeps the repository alive
// while a request is suspended.
std::shared_ptr<TagRepository> TagMutations::repository() const
{
    return ref().read(tagRepositoryProvider);
}

QCoro::Task<std::optional<Tag>> TagMutations::createTag(models::CreateTagRequest request)
{
    const auto guard = lifetime();
    if (!guard)
        co_return std::nullopt;
    // Must come before localTagOf and before the hooks copy the request: the local tag and the
    // sent create then carry the same id.
    if (!request.id)
        request.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Tag local = localTagOf(request, list().current(), toolkit::time::clock().now());
    auto repo = repository();
    edits::OptimisticEdit<Tag> edit;
    // Nothing is shown before the outcome is known, so undo has nothing to take back either.
    edit.apply = [] {};
    edit.call = [repo, request] { return repo->createTag(request); };
    edit.commit = [this](Tag server) { return commitCreate(std::move(server)); };
    // Puts the local tag in the list at once and writes it to the cache without waiting, as this
    // hook is not a coroutine.
    edit.keepOffline = [this, repo, local] {
        list().upsertTag(local);
        toolkit::async::runDetached(repo->cacheTag(local),
                                    QStringLiteral("[TagMutations] Offline cache write"));
    };
    edit.undo = [] {};
    QCoro::Task<std::optional<Tag>> running = edits::runOptimisticEdit<Tag>(guard, std::move(edit));
    std::optional<Tag> created = co_await std::move(running);
    // An empty result has two meanings, told apart by the guard: with the unit gone it is returned
    // as none, with the unit alive the create was queued and the local tag stands in.
    if (created || !guard)
        co_return created;
    co_return local; // queued offline
}

// Never suspends; it is a coroutine because the commit hook has to return a task.
QCoro::Task<> TagMutations::commitCreate(Tag tag)
{
    list().upsertTag(tag);
    co_return;
}

QCoro::Task<> TagMutations::assignTagsToEntity(models::TaggableEntityType kind, QString entityId,
                                               QStringList tagIds)
{
    const auto guard = lifetime();
    if (!guard)
        co_return;
    const TaggedItem item{kind, entityId};
    EntityTagsCache &cache = ref().notifier(entityTagsCacheProvider);
    // A copy of the map taken before apply, which also keeps the iterator below valid.
    const EntityTagMap before = cache.state();
    const auto held = before.constFind(item.key());
    // Keeps "no entry" apart from "an entry with no tags", so that undo can remove the key in the
    // first case and write the empty list back in the second.
    const std::optional<QStringList> previous =
        held == before.constEnd() ? std::nullopt : std::optional<QStringList>(*held);
    auto repo = repository();
    edits::OptimisticEdit<Nothing> edit;
    edit.apply = [&cache, item, tagIds] { cache.setTagIds(item, tagIds); };
    edit.call = [repo, kind, entityId, tagIds]() -> QCoro::Task<Nothing> {
        QCoro::Task<> sending = repo->setEntityTags(kind, entityId, tagIds);
        co_await std::move(sending);
        co_return Nothing{};
    };
    // Queued offline, the replay sends them; the item shows them meanwhile.
    edit.commit = [](Nothing) -> QCoro::Task<> { co_return; };
    edit.undo = [&cache, item, previous] {
        if (previous)
            cache.setTagIds(item, *previous);
        else
            cache.removeKey(item);
    };
    QCoro::Task<std::optional<Nothing>> running = edits::runOptimisticEdit<Nothing>(guard, std::move(edit));
    (void)co_await std::move(running);
}

// Called once a delete or merge stands, a delete queued offline included, and not after a refusal.
void TagMutations::invalidateContents()
{
    ref().invalidate(tagContentsRevisionProvider);
}

QCoro::Task<Tag> TagMutations::updateTag(QString tagId, models::UpdateTagRequest request)
{
    const auto guard = lifetime();
    auto repo = repository();
    const std::optional<Tag> before = guard ? tagWithId(list().current(), tagId) : std::nullopt;
    // Without a held tag there is nothing to change locally or to restore, so the request goes
    // straight out and its error, if it fails, goes straight to the caller.
    if (!before) {
        QCoro::Task<Tag> sending = repo->updateTag(std::move(tagId), std::move(request));
        co_return co_await std::move(sending);
    }
    const Tag edited = editedTag(*before, request);
    edits::OptimisticEdit<Tag> edit;
    edit.apply = [this, edited] { list().replaceTag(edited); };
    edit.call = [repo, tagId, request] { return repo->updateTag(tagId, request); };
    // The server's version replaces the local edit, so values it set differently win.
    edit.commit = [this](Tag server) -> QCoro::Task<> {
        list().replaceTag(server);
        co_return;
    };
    edit.undo = [this, before] { list().replaceTag(*before); };
    QCoro::Task<std::optional<Tag>> running = edits::runOptimisticEdit<Tag>(guard, std::move(edit));
    const std::optional<Tag> saved = co_await std::move(running);
    // No saved tag and no exception means no server answer was committed, so the caller gets the
    // local edit.
    co_return saved.value_or(edited);
}

QCoro::Task<QStringList> TagMutations::deleteTag(QString tagId)
{
    const auto guard = lifetime();
    if (!guard)
        co_return {};
    auto repo = repository();
    EntityTagsCache &cache = ref().notifier(entityTagsCacheProvider);
    const std::optional<Tag> before = tagWithId(list().current(), tagId);
    if (before) {
        // Gone already is what was asked; queued offline stands too.
        const auto affected = std::make_shared<QStringList>();
        // The list of affected keys is shared because apply fills it later, while undo and the
        // final return read it; a copy captured by value would stay empty.
        edits::OptimisticEdit<Nothing> edit;
        edit.apply = [this, &cache, tagId, affected] {
            list().removeTag(tagId);
            *affected = cache.removeTagEverywhere(tagId);
        };
        // Turns a 404 into a normal result inside the call, so the edit is committed rather than
        // undone. Other errors pass through and lead to the undo.
        edit.call = [repo, tagId]() -> QCoro::Task<Nothing> {
            try {
                QCoro::Task<> sending = repo->deleteTag(tagId);
                co_await std::move(sending);
            } catch (...) {
                if (!isNotFound(std::current_exception()))
                    throw;
            }
            co_return Nothing{};
        };
        edit.commit = [this](Nothing) -> QCoro::Task<> {
            invalidateContents();
            co_return;
        };
        edit.keepOffline = [this] { invalidateContents(); };
        edit.undo = [this, &cache, before, tagId, affected] {
            list().addTag(*before);
            cache.restoreTag(tagId, *affected);
        };
        QCoro::Task<std::optional<Nothing>> running = edits::runOptimisticEdit<Nothing>(guard, std::move(edit));
        (void)co_await std::move(running);
        co_return *affected;
    }
    // Not listed here: the server's answer decides, and the items lose it only once it is gone.
    std::exception_ptr failure;
    try {
        QCoro::Task<> sending = repo->deleteTag(tagId);
        co_await std::move(sending);
    } catch (...) {
        // The error is kept instead of thrown here because the guard is tested first: once the
        // unit is gone the caller gets an empty list, whatever the server said.
        failure = std::current_exception();
    }
    if (!guard)
        co_return {};
    if (failure && !isNotFound(failure))
        std::rethrow_exception(failure);
    // Reached only after a success or a 404, so a refused delete leaves the items' tags alone.
    const QStringList affected = cache.removeTagEverywhere(tagId);
    invalidateContents();
    co_return affected;
}

QCoro::Task<std::optional<Tag>> TagMutations::restoreDeletedTag(Tag deleted, QStringList itemKeys)
{
    const auto guard = lifetime();
    if (!guard)
        co_return std::nullopt;
    // No id is set, so createTag makes a fresh one; the items must be given the new id, not the
    // deleted one.
    models::CreateTagRequest request;
    request.name = deleted.name;
    request.color = deleted.color;
    QCoro::Task<std::optional<Tag>> creating = createTag(std::move(request));
    const std::optional<Tag> created = co_await std::move(creating);
    if (!guard || !created)
        co_return created;
    for (const QString &key : itemKeys) {
        const std::optional<TaggedItem> item = itemOfKey(key);
        if (!item)
            continue;
        // Read anew for every key because the loop suspends between items. The assignment replaces
        // the whole list, so the new id n is added to what is held: a, b is sent as a, b, n.
        QStringList ids = ref().read(entityTagsCacheProvider).value(key);
        if (ids.contains(created->id))
            continue;
        ids.append(created->id);
        QCoro::Task<> assigning = assignTagsToEntity(item->kind, item->id, std::move(ids));
        co_await std::move(assigning);
        // The next round uses ref(), so the unit must still be there after each wait.
        if (!guard)
            co_return created;
    }
    // The counts of the new tag are the server's to tell.
    QCoro::Task<bool> refreshing = list().refreshSilently();
    (void)co_await std::move(refreshing);
    co_return created;
}

QCoro::Task<models::MergeTagsResponse> TagMutations::mergeTags(QString targetId, QStringList sourceIds)
{
    const auto guard = lifetime();
    auto repo = repository();
    // Builds the same error for both offline cases: known before sending, and found out when the
    // request fails.
    const auto offline = [] {
        return api::AppFailureError(api::AppFailure(
            api::FailureKind::network, QString::fromUtf8(kOfflineMergeMessage), true));
    };
    if (repo->connectivity() && repo->connectivity()->isOffline())
        throw offline();
    models::MergeTagsResponse merged;
    try {
        QCoro::Task<models::MergeTagsResponse> merging = repo->mergeTags(targetId, sourceIds);
        merged = co_await std::move(merging);
    } catch (const api::ApiRequestError &error) {
        // A server out of reach is offline to a merge, which is never queued; a merge that
        // timed out may have been applied, and says so in its own words.
        const api::AppFailure failure = api::AppFailure::fromApiRequestError(error);
        if (failure.kind() != api::FailureKind::network || error.message().contains(u"timed out"))
            throw;
        throw offline();
    }
    // The merge has already happened on the server, so its result is returned even when no local
    // state is left to update.
    if (!guard)
        co_return merged;
    // Local state changes only from here on, after the server agreed. A target also named as a
    // source must stay: with target a and sources a, b only b leaves the list, and the upsert then
    // brings in the merged tag.
    ref().notifier(entityTagsCacheProvider).applyMerge(sourceIds, targetId);
    for (const QString &source : sourceIds)
        if (source != targetId)
            list().removeTag(source);
    list().upsertTag(merged.tag);
    invalidateContents();
    co_return merged;
}

QCoro::Task<> TagMutations::reorderTags(QStringList tagIds)
{
    const auto guard = lifetime();
    if (!guard)
        co_return;
    auto repo = repository();
    // One snapshot serves both ways: apply computes the new order from it and undo sets it back
    // whole, old sort orders included.
    const QList<Tag> before = list().current();
    edits::OptimisticEdit<Nothing> edit;
    edit.apply = [this, before, tagIds] { list().setTags(applyTagOrder(before, tagIds)); };
    edit.call = [repo, tagIds]() -> QCoro::Task<Nothing> {
        QCoro::Task<> sending = repo->reorderTags(tagIds);
        co_await std::move(sending);
        co_return Nothing{};
    };
    // Queued offline, the replay sends it; the new order shows meanwhile.
    edit.commit = [this](Nothing) -> QCoro::Task<> {
        QCoro::Task<bool> refreshing = list().refreshSilently();
        (void)co_await std::move(refreshing);
    };
    edit.undo = [this, before] { list().setTags(before); };
    QCoro::Task<std::optional<Nothing>> running = edits::runOptimisticEdit<Nothing>(guard, std::move(edit));
    (void)co_await std::move(running);
}

const toolkit::state::NotifierUnit<TagMutations> tagMutationsProvider{
    QStringLiteral("tagMutationsProvider"), toolkit::state::Life::Kept};

} // namespace tags
