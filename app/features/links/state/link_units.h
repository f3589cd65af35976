#pragma once
// The four per-item units of links, each for the pair (entity type, entity id) and released when
// nothing watches it; and the invalidation after an item was saved.

#include "app/features/links/state/link_readers.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <tuple>

namespace links {

// (entity type as the server names the kind, entity id).
using ItemPair = std::tuple<QString, QString>;

// An item's established links. The graph's writes replace the page while they run (a
// provisional row first, rows taken out by link id).
class EntityLinks final : public toolkit::state::AsyncNotifier<EntityLinksPage> {
public:
    void replacePage(EntityLinksPage page) { setData(std::move(page)); }

protected:
    QCoro::Task<EntityLinksPage> build() override;
};

class EntitySuggestions final : public toolkit::state::AsyncNotifier<QList<models::LinkedEntity>> {
public:
    void replaceSuggestions(QList<models::LinkedEntity> suggestions) { setData(std::move(suggestions)); }

protected:
    QCoro::Task<QList<models::LinkedEntity>> build() override;
};

extern const toolkit::state::AsyncNotifierFamily<EntityLinks, ItemPair> entityLinksProvider;
// At most 20, newest first.
extern const toolkit::state::AsyncFamily<QList<models::Backlink>, ItemPair> entityBacklinksProvider;
extern const toolkit::state::AsyncNotifierFamily<EntitySuggestions, ItemPair> entitySuggestionsProvider;
extern const toolkit::state::AsyncFamily<qint64, ItemPair> suggestionsCountProvider;

// Invalidates the item's links, suggestions, backlinks and suggestion count, then whatever the
// graph registered (its data unit), watched or not.
void invalidateEntityLinks(toolkit::state::Container &container, const QString &type, const QString &id);

// What else an item's save invalidates (the graph's data); the graph registers it.
void addLinksInvalidation(std::function<void(toolkit::state::Container &)> invalidate);

} // namespace links
