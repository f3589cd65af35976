#pragma once
// What the editor's "@" searches with: the host hands in the search feature's mention service,
// which the editor cannot reach itself.

#include "app/core/api/http_client.h"
#include "app/models/search.h"

#include <functional>
#include <memory>

namespace editor {

using MentionSearchCall = std::function<QCoro::Task<QList<models::SearchResult>>(
    QString query, std::shared_ptr<api::CancelToken> cancel)>;

} // namespace editor
