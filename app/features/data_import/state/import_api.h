#pragma once
// The import's two calls over the shared client: the outside ids the server already holds, and
// one batch of items of a kind. Batches never wait in the offline queue: a run that cannot reach
// the server stops and is started again.

#include "app/features/data_import/state/import_items.h"
#include "app/features/data_import/state/import_replies.h"

#include <QCoroTask>

#include <memory>

namespace api {
class HttpClient;
} // namespace api

namespace data_import {

class ImportApi final {
public:
    explicit ImportApi(std::shared_ptr<api::HttpClient> client) : m_client(std::move(client)) {}

    // Failures as api::ApiRequestError.
    QCoro::Task<ImportKnownIds> fetchExternalIds() const;
    QCoro::Task<QList<ImportItemResult>> createBatch(models::ImportEntityType type, QList<BatchItem> items,
                                                     QString idempotencyKey) const;

private:
    std::shared_ptr<api::HttpClient> m_client;
};

} // namespace data_import
