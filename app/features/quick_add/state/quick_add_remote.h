#pragma once
// The mention search the "@" popup asks (GET "/search/mentions"), as the least the search
// feature will offer; the field uses nothing else of it.

#include "app/core/api/http_client.h"
#include "app/models/search.h"

#include <QCoroTask>

namespace quick_add {

// GET "/search/mentions" with "q" and "limit": the results of the reply.
QCoro::Task<QList<models::SearchResult>> searchMentions(std::shared_ptr<api::HttpClient> client,
                                                        QString query, int limit = 8);

} // namespace quick_add
