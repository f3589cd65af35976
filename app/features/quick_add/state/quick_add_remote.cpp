/*
 * Sends the query and the limit as a GET request, decodes the reply and hands back its result
 * list. Nothing here catches an exception, so one from the request or the decoding reaches the
 * awaiting caller.
 */
#include "app/features/quick_add/state/quick_add_remote.h"

#include "app/core/api/api_error.h"
#include "app/models/record.h"

namespace quick_add {

QCoro::Task<QList<models::SearchResult>> searchMentions(std::shared_ptr<api::HttpClient> client,
                                                        QString query, int limit)
{
    api::RequestOptions options;
    options.queryParameters = {{QStringLiteral("q"), query},
                               {QStringLiteral("limit"), QString::number(limit)}};
    auto call = api::guardApi(client->get(QStringLiteral("/search/mentions"), options));
    const api::ApiResponse reply = co_await std::move(call);
    const models::SearchResponse response = api::decodeReply<models::SearchResponse>(reply.data);
    co_return response.results;
}

} // namespace quick_add
