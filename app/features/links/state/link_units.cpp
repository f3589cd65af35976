/*
 * Exposes the repository's per-item reads as units and drops them together after a save. Each unit
 * takes an item pair, watches linkRepositoryProvider and returns the task of one read; links and
 * suggestions are notifiers, so their data can also be replaced in place. invalidateEntityLinks
 * resets the four units of one item and then runs the registered callbacks.
 */
#include "app/features/links/state/link_units.h"

#include "app/features/links/state/link_repository.h"

namespace links {

namespace ts = toolkit::state;

namespace {

// Created on first use, so registering is possible even during static initialisation. The list is
// shared by the whole process, which is why each callback is given the container to act on.
std::vector<std::function<void(ts::Container &)>> &extraInvalidations()
{
    static std::vector<std::function<void(ts::Container &)>> list;
    return list;
}

} // namespace

QCoro::Task<EntityLinksPage> EntityLinks::build()
{
    const auto &[type, id] = argument<ItemPair>();
    return ref().watch(linkRepositoryProvider)->getEntityLinks(type, id);
}

QCoro::Task<QList<models::LinkedEntity>> EntitySuggestions::build()
{
    const auto &[type, id] = argument<ItemPair>();
    return ref().watch(linkRepositoryProvider)->getSuggestions(type, id);
}

const ts::AsyncNotifierFamily<EntityLinks, ItemPair> entityLinksProvider{QStringLiteral("entityLinksProvider")};

const ts::AsyncFamily<QList<models::Backlink>, ItemPair> entityBacklinksProvider{
    QStringLiteral("entityBacklinksProvider"), [](ts::Ref ref, const ItemPair &item) {
        return ref.watch(linkRepositoryProvider)->getBacklinks(std::get<0>(item), std::get<1>(item));
    }};

const ts::AsyncNotifierFamily<EntitySuggestions, ItemPair> entitySuggestionsProvider{
    QStringLiteral("entitySuggestionsProvider")};

const ts::AsyncFamily<qint64, ItemPair> suggestionsCountProvider{
    QStringLiteral("suggestionsCountProvider"), [](ts::Ref ref, const ItemPair &item) {
        return ref.watch(linkRepositoryProvider)->getSuggestionsCount(std::get<0>(item), std::get<1>(item));
    }};

void invalidateEntityLinks(ts::Container &container, const QString &type, const QString &id)
{
    const ItemPair item{type, id};
    container.invalidate(entityLinksProvider(item));
    container.invalidate(entitySuggestionsProvider(item));
    container.invalidate(entityBacklinksProvider(item));
    container.invalidate(suggestionsCountProvider(item));
    // Callbacks run in the order they were registered and are not told which item was saved.
    for (const auto &invalidate : extraInvalidations())
        invalidate(container);
}

void addLinksInvalidation(std::function<void(ts::Container &)> invalidate)
{
    // Nothing removes or merges entries: a callback registered twice runs twice on each
    // invalidation.
    extraInvalidations().push_back(std::move(invalidate));
}

} // namespace links
