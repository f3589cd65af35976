/*
 * Creates, deletes and judges links through the repository and keeps the pages on screen in step.
 * Creation goes through an optimistic edit that puts a provisional row on the source's page first;
 * deletion and verdicts wait for the repository before they touch a page. After a success the
 * units of both ends are invalidated together with the graph. Page edits work on a copy that is
 * handed back through replacePage, and they do nothing when the item's page isn't loaded. Code
 * that resumes after a wait uses ref() only while the lifetime guard holds.
 */
#include "app/features/graph/state/link_mutations.h"

#include "app/core/edits/optimistic_edit.h"
#include "app/features/graph/state/graph_units.h"

#include <QDateTime>

namespace graph {

namespace ts = toolkit::state;

namespace {

// The unit's page when the unit is there and has one; nothing is made for the asking.
std::optional<links::EntityLinksPage> shownPage(ts::Container &container, const links::ItemPair &item)
{
    const auto unit = links::entityLinksProvider(item);
    if (!container.exists(unit))
        return std::nullopt;
    const ts::AsyncValue<links::EntityLinksPage> page = container.read(unit);
    if (!page.hasValue())
        return std::nullopt;
    return page.value();
}

// Does nothing when no page is loaded. An id that matches no row leaves the links as they were, so
// it may be called for a page that never had the row.
void withoutRow(ts::Container &container, const links::ItemPair &item, const QString &rowId)
{
    std::optional<links::EntityLinksPage> page = shownPage(container, item);
    if (!page)
        return;
    page->links.removeIf([&](const models::LinkedEntity &row) { return row.id == rowId; });
    container.notifier(links::entityLinksProvider(item)).replacePage(std::move(*page));
}

} // namespace

bool isOptimisticLink(const QString &linkId)
{
    return linkId.startsWith(kOptimisticLinkPrefix);
}

// The row describes the target, since it is listed on the source's page. Id and title come from
// the caller because the request supplies neither here.
models::LinkedEntity optimisticLinkRow(const QString &id, const models::CreateLinkRequest &request, const QString &title)
{
    models::LinkedEntity row;
    row.id = id;
    row.entityType = request.targetType;
    row.entityId = request.targetId;
    row.stackCount = 1;
    row.title = title;
    row.linkType = QStringLiteral("related");
    row.sourceKind = QStringLiteral("manual");
    row.relationType = request.relationType;
    row.weight = 0;
    row.relationshipState = QStringLiteral("established");
    return row;
}

// Both ends are refreshed because a link shows among one item's links and the other's backlinks,
// and a verdict also changes suggestions and their counts.
void refreshLinkUnitsOfBoth(ts::Container &container, const QString &sourceType, const QString &sourceId,
                            const QString &targetType, const QString &targetId)
{
    const links::ItemPair source{sourceType, sourceId};
    const links::ItemPair target{targetType, targetId};
    container.invalidate(links::entitySuggestionsProvider(source));
    container.invalidate(links::entitySuggestionsProvider(target));
    container.invalidate(links::suggestionsCountProvider(source));
    container.invalidate(links::suggestionsCountProvider(target));
    container.invalidate(links::entityLinksProvider(source));
    container.invalidate(links::entityLinksProvider(target));
    container.invalidate(links::entityBacklinksProvider(source));
    container.invalidate(links::entityBacklinksProvider(target));
    container.invalidate(graphDataProvider);
}

QCoro::Task<std::optional<models::EntityLink>> LinkMutations::createLink(models::CreateLinkRequest request, QString title)
{
    const std::shared_ptr<links::LinkRepository> repository = ref().read(links::linkRepositoryProvider);
    // The edit's steps capture this pointer and not the notifier, so they don't depend on the
    // notifier still being there when they run.
    ts::Container *container = &ref().container();
    // Milliseconds times 1000: 1700000000000 becomes "optimistic-1700000000000000". The prefix is
    // what isOptimisticLink looks for, and undo finds the row by the whole id.
    const QString rowId = kOptimisticLinkPrefix.toString()
                          + QString::number(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000);
    const links::ItemPair source{request.sourceType, request.sourceId};
    const links::ItemPair target{request.targetType, request.targetId};
    edits::OptimisticEdit<models::EntityLink> edit;
    edit.apply = [container, source, rowId, row = optimisticLinkRow(rowId, request, title)] {
        // The page is read when the step runs, not when the edit is built, so the row is added to
        // what is shown at that moment.
        std::optional<links::EntityLinksPage> page = shownPage(*container, source);
        if (!page)
            return;
        page->links.prepend(row);
        container->notifier(links::entityLinksProvider(source)).replacePage(std::move(*page));
    };
    edit.call = [repository, request] { return repository->createLink(request); };
    edit.commit = [container, request](models::EntityLink) -> QCoro::Task<> {
        // The refetch puts the stored link where the provisional row stood.
        refreshLinkUnitsOfBoth(*container, request.sourceType, request.sourceId, request.targetType, request.targetId);
        co_return;
    };
    // Deliberately empty: the provisional row stays, as a refetch now could return a list without
    // the queued link.
    edit.keepOffline = [] {};
    // The row was added to the source's page only; for the target the removal normally finds
    // nothing and changes nothing.
    edit.undo = [container, source, target, rowId] {
        withoutRow(*container, source, rowId);
        withoutRow(*container, target, rowId);
    };
    QCoro::Task<std::optional<models::EntityLink>> running = edits::runOptimisticEdit(lifetime(), std::move(edit));
    co_return co_await std::move(running);
}

QCoro::Task<> LinkMutations::deleteLink(QString linkId, QString type, QString id, QString otherType, QString otherId)
{
    // Taken before the first wait, so that it can tell afterwards whether the notifier still
    // lives.
    const auto guard = lifetime();
    const std::shared_ptr<links::LinkRepository> repository = ref().read(links::linkRepositoryProvider);
    try {
        QCoro::Task<> deleting = repository->deleteLink(linkId);
        co_await std::move(deleting);
    } catch (...) {
        // The offline queue sends it later: the link counts as gone now.
        if (!api::isOfflineQueuedError(std::current_exception()))
            throw;
        // Only the row is taken out, with no refresh: the server may still hold the link until the
        // queue is sent, and a refetch could bring it back.
        if (guard)
            withoutRow(ref().container(), {type, id}, linkId);
        co_return;
    }
    if (guard)
        refreshLinkUnitsOfBoth(ref().container(), type, id, otherType, otherId);
}

QCoro::Task<> LinkMutations::setRelationshipFeedback(QString linkId, QString sourceId, QString sourceType,
                                                     QString targetId, QString targetType,
                                                     models::RelationshipVerdict verdict)
{
    const auto guard = lifetime();
    const std::shared_ptr<links::LinkRepository> repository = ref().read(links::linkRepositoryProvider);
    QCoro::Task<> sending = repository->postRelationshipFeedback(linkId, verdict);
    // A failure leaves here as an exception, so nothing is refreshed for a verdict that did not
    // arrive.
    co_await std::move(sending);
    // The order changes here: this method takes id before type, the refresh takes type before id.
    // All are strings, so a swap would still compile.
    if (guard)
        refreshLinkUnitsOfBoth(ref().container(), sourceType, sourceId, targetType, targetId);
}

// The target is taken by value, so its strings live in the coroutine across the wait. Its title
// plays no part in the request.
QCoro::Task<> LinkMutations::sendFeedback(FeedbackTarget target, models::RelationshipVerdict verdict)
{
    QCoro::Task<> sending = setRelationshipFeedback(target.linkId, target.sourceId, target.sourceType, target.targetId,
                                                    target.targetType, verdict);
    co_await std::move(sending);
}

const ts::NotifierUnit<LinkMutations> linkMutationsProvider{QStringLiteral("linkMutationsProvider"), ts::Life::Kept};

} // namespace graph
