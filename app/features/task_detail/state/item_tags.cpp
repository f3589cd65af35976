#include "app/features/task_detail/state/item_tags.h"

#include "app/core/api/api_error.h"
#include "app/models/record.h"

namespace task_detail {

using toolkit::json::Json;

QCoro::Task<QStringList> fetchTaskTagIds(std::shared_ptr<api::HttpClient> client, QString taskId)
{
    // The ids are sent back whole with one more, so the read must begin after the last write:
    // an older read still out would drop what was set since.
    api::RequestOptions options;
    options.extras.insert(api::flags::skipCoalesce, true);
    auto call = api::guardApi(client->get(QStringLiteral("/tags/associations"), std::move(options)));
    const api::ApiResponse reply = co_await std::move(call);
    QStringList ids;
    const Json &body = reply.body();
    const Json *list = body.is_object() ? toolkit::json::member(body, "associations") : nullptr;
    // Read as none, such a reply would have the write drop every tag the task has.
    if (!list || !list->is_array())
        throw models::RecordReadError(QStringLiteral("The reply holds no list of tag associations."));
    const std::string wanted = taskId.toStdString();
    for (const Json &row : *list) {
        if (!row.is_object())
            continue;
        const Json *type = toolkit::json::member(row, "entity_type");
        const Json *entity = toolkit::json::member(row, "entity_id");
        const Json *tag = toolkit::json::member(row, "tag_id");
        if (type && type->is_string() && type->get<std::string>() == "task" && entity && entity->is_string()
            && entity->get<std::string>() == wanted && tag && tag->is_string())
            ids << QString::fromStdString(tag->get<std::string>());
    }
    co_return ids;
}

} // namespace task_detail
