#pragma once
// The server's reads of an item's links: its established links, its backlinks, its open
// suggestions and their count; and the query of the graph's edges. Each id is one escaped path
// segment. A transport failure is thrown as ApiRequestError; an unreadable reply as the
// reader's error.

#include "app/core/api/http_client.h"
#include "app/features/links/state/link_readers.h"
#include "app/models/graph_scope.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QList>
#include <QPair>

#include <memory>

namespace links {

// The query of GET "/graph/edges": each key only when its value is given; the scope by its
// wire name.
[[nodiscard]] QList<QPair<QString, QString>> graphEdgesQuery(const std::optional<QString> &contextType,
                                                             const std::optional<QString> &contextId,
                                                             const std::optional<QString> &scope);
// What a graph walk asks for: its focus item's kind and id, and "nearby" exactly when the walk
// is nearby.
[[nodiscard]] QList<QPair<QString, QString>> graphQueryOf(const models::GraphScope &scope);

class LinkRepository final {
public:
    explicit LinkRepository(std::shared_ptr<api::HttpClient> client) : m_client(std::move(client)) {}

    QCoro::Task<EntityLinksPage> getEntityLinks(QString type, QString id) const;
    QCoro::Task<QList<models::Backlink>> getBacklinks(QString type, QString id) const;
    QCoro::Task<QList<models::LinkedEntity>> getSuggestions(QString type, QString id) const;
    QCoro::Task<qint64> getSuggestionsCount(QString type, QString id) const;

private:
    std::shared_ptr<api::HttpClient> m_client;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<LinkRepository>> linkRepositoryProvider;

} // namespace links
