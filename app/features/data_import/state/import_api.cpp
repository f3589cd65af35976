/*
 * Turns the engine's two requests into HTTP calls and decodes their replies. The lookup of known
 * ids sends the source as a query parameter, while a batch carries it in the body beside the kind
 * and the items.
 */
#include "app/features/data_import/state/import_api.h"

#include "app/core/api/api_error.h"
#include "app/core/api/http_client.h"
#include "app/core/api/http_types.h"

namespace data_import {

using toolkit::json::Json;

QCoro::Task<ImportKnownIds> ImportApi::fetchExternalIds() const
{
    api::RequestOptions options;
    options.queryParameters.append({QStringLiteral("source"), QString::fromLatin1(kImportSource)});
    auto call = api::guardApi(m_client->get(QStringLiteral("/imports/external-ids"), std::move(options)));
    const api::ApiResponse reply = co_await std::move(call);
    co_return decodeKnownIds(reply.body());
}

QCoro::Task<QList<ImportItemResult>> ImportApi::createBatch(models::ImportEntityType type, QList<BatchItem> items,
                                                            QString idempotencyKey) const
{
    Json list = Json::array();
    // Only each item's object is sent; its separate externalId stays behind with the engine, which
    // matches the results against it.
    for (BatchItem &item : items)
        list.push_back(std::move(item.object));
    Json body{{"source", kImportSource},
              {"entity_type", importWireName(type).toStdString()},
              {"items", std::move(list)}};
    api::RequestOptions options;
    // The key comes from the caller, so a batch repeated with the same key is recognisable as a
    // repeat.
    options.headers.set("Idempotency-Key", idempotencyKey);
    options.extras.insert(api::flags::neverOfflineQueue, true);
    auto call = api::guardApi(m_client->post(QStringLiteral("/imports/batch"), std::move(body), std::move(options)));
    const api::ApiResponse reply = co_await std::move(call);
    co_return decodeBatchResults(reply.body());
}

} // namespace data_import
