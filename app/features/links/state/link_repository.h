#pragma once
// The server's reads of an item's links: its established links, its backlinks, its open
// suggestions and their count; and the graph's edges, around an item or, cached, the whole
// workspace's. Each id is one escaped path segment. A transport failure is thrown as
// ApiRequestError; an unreadable reply as the reader's error.

#include "app/core/api/http_client.h"
#include "app/core/repositories/cached_list_repository.h"
#include "app/features/links/state/link_readers.h"
#include "app/models/enums/graph_edge_scope.h"
#include "app/models/enums/relationship_verdict.h"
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

// The cached workspace graph is the one record of the list kind "graph_workspace".
class LinkRepository final : public repositories::CachedListRepository<models::WorkspaceGraph> {
public:
    LinkRepository(std::shared_ptr<api::HttpClient> client, std::shared_ptr<storage::EntityCache> cache,
                   std::shared_ptr<core::sync::ConnectivityService> connectivity)
        : CachedListRepository(QStringLiteral("graph_workspace"), std::move(client), std::move(cache),
                               std::move(connectivity))
    {
    }

    QCoro::Task<EntityLinksPage> getEntityLinks(QString type, QString id) const;
    QCoro::Task<QList<models::Backlink>> getBacklinks(QString type, QString id) const;
    QCoro::Task<QList<models::LinkedEntity>> getSuggestions(QString type, QString id) const;
    QCoro::Task<qint64> getSuggestionsCount(QString type, QString id) const;

    // POST "/links": the stored link. A write the offline queue took throws its queued error.
    QCoro::Task<models::EntityLink> createLink(models::CreateLinkRequest request) const;
    // DELETE "/links/<id>".
    QCoro::Task<> deleteLink(QString linkId) const;
    // POST "/graph/relationships/<id>/feedback" {"verdict"}; never queued offline. Throws when the
    // reply is not a feedback result.
    QCoro::Task<> postRelationshipFeedback(QString linkId, models::RelationshipVerdict verdict) const;

    // GET "/graph/edges": the reply as it came (the workspace without a context).
    QCoro::Task<toolkit::json::JsonText> getGraphEdges(std::optional<QString> contextType,
                                                       std::optional<QString> contextId,
                                                       std::optional<models::GraphEdgeScope> scope) const;
    // The graph around the query's context, with the nearby scope when its density is nearby;
    // read strictly (the reply's rules' messages). Not cached.
    QCoro::Task<models::WorkspaceGraph> fetchGraph(models::GraphQuery query) const;
    // The whole workspace's graph, cached for the signed-in user ("graph_workspace"); made on
    // first use and kept for the repository's life.
    [[nodiscard]] const std::shared_ptr<storage::CacheFirstResource<models::WorkspaceGraph>> &workspaceGraph()
    {
        return listSource();
    }
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<LinkRepository>> linkRepositoryProvider;

} // namespace links
